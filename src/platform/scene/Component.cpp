/*
 * Turns a component's flags into lifecycle hook calls and tells the running engine about enabling,
 * starting and sleeping. The Run methods set their flag before calling out, so a hook that
 * re-enters finds the new state and cannot run twice. Hooks go through Detail::Guarded.
 */
#include "platform/scene/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Guard.h"
#include "platform/scene/Transform.h"

namespace Platform {

Transform& Component::transform() const {
    return _gameObject->transform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // The new flag is already stored here, so RunEnable will respect it whenever it is next
    // called.
    if (_gameObject == nullptr || !_gameObject->IsLive() || !_gameObject->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        RunAwake();
        // Awake may have called SetEnabled(false); RunEnable checks _enabled again and then skips
        // OnEnable.
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::SetUpdateAsleep(bool asleep) {
    if (_updateAsleep == asleep) {
        return;
    }
    _updateAsleep = asleep;
    if (Engine* engine = Engine::TryCurrent()) {
        engine->SleepChanged(*this, HookUpdate);
    }
}

void Component::SetLateUpdateAsleep(bool asleep) {
    if (_lateUpdateAsleep == asleep) {
        return;
    }
    _lateUpdateAsleep = asleep;
    if (Engine* engine = Engine::TryCurrent()) {
        engine->SleepChanged(*this, HookLateUpdate);
    }
}

void Component::RunAwake() {
    if (_awake || _destroyed) {
        return;
    }
    _awake = true;
    Detail::Guarded([this] { Awake(); });
}

void Component::RunEnable() {
    if (_enableCalled || _destroyed || !_enabled) {
        return;
    }
    _enableCalled = true;
    if (Engine* engine = Engine::TryCurrent()) {
        engine->Enabled(*this);
    }
    Detail::Guarded([this] { OnEnable(); });
}

void Component::RunDisable() {
    if (!_enableCalled) {
        return;
    }
    _enableCalled = false;
    if (Engine* engine = Engine::TryCurrent()) {
        engine->Disabled(*this);
    }
    Detail::Guarded([this] { OnDisable(); });
}

void Component::RunStart() {
    if (_started) {
        return;
    }
    _started = true;
    // A class without Start still counts as started, and the engine is told either way.
    if ((_hooks & HookStart) != 0) {
        Detail::Guarded([this] { Start(); });
    }
    if (Engine* engine = Engine::TryCurrent()) {
        engine->Started(*this);
    }
}

void Component::RunDestroy() {
    if (_destroyed) {
        return;
    }
    // OnDisable comes before OnDestroy. Setting _destroyed afterwards stops RunAwake and RunEnable
    // from bringing the component back.
    RunDisable();
    _destroyed = true;
    if (_awake) {
        Detail::Guarded([this] { OnDestroy(); });
    }
}

} // namespace Platform
