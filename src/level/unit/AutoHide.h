#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Game::Level {

// Switches its object off `Seconds` after it was switched on: a speech bubble shows its line for
// a moment, and a pooled character taken again does not come back with the old line up.
class AutoHide : public Platform::Component {
public:
    float Seconds = 2.5f;

    float Shown() const { return _shown; }

    void Fields(Platform::FieldVisitor& f) override { f("Seconds", Seconds); }

protected:
    void OnEnable() override { _shown = 0.0f; }
    void Update() override;

private:
    float _shown = 0.0f;
};

} // namespace Game::Level
