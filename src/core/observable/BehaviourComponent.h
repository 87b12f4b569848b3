#pragma once

#include "platform/scene/Component.h"

namespace Core {

// A scene component with a safe start and a single release: OnStart() runs when the engine
// starts the component, OnReleaseResources() at most once, when it is destroyed. The engine's
// OnEnable and OnDisable are its enable and disable hooks.
class BehaviourComponent : public Platform::Component {
protected:
    void Start() final { OnStart(); }
    void OnDestroy() override;

    virtual void OnStart() {}
    virtual void OnReleaseResources() {}

private:
    bool _released = false;
};

} // namespace Core
