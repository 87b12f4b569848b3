/*
 * Plays named states on layers without doing work on every frame. A play request waits in _pending
 * and wakes LateUpdate, whose Update(0) applies it and puts the component back to sleep. In
 * between, a layer's time is computed on demand from its anchor: the time stored last plus the
 * clock run since, scaled by the speed. Whatever changes the speed or stops the clock must
 * therefore anchor first. Sync keeps the run-time lists as long as the designer's Layers.
 */
#include "platform/anim/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

std::string Where(const Component& c) {
    return "animator of " + c.gameObject().Path();
}

} // namespace

void Animator::Sync() {
    // Only new entries take the designer's weight; a layer that already exists keeps the weight
    // set at run time.
    while (_layers.size() < Layers.size()) {
        Layer layer;
        layer.weight = std::clamp(Layers[_layers.size()].Weight, 0.0f, 1.0f);
        _layers.push_back(std::move(layer));
    }
    _layers.resize(Layers.size());
    _pending.resize(Layers.size());
}

double Animator::Clock() {
    const Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->LateUpdateClock() : 0.0;
}

float Animator::TimeAt(const Layer& layer, double clock) const {
    if (!_running || layer.state.empty()) {
        return layer.anchorTime;
    }
    // Anchored at 1.5 s on clock 10 with speed 2, clock 10.25 gives 1.5 + 0.5 = 2 s. A negative
    // speed gives a negative advance, which is dropped, so the time holds.
    const double advance = (clock - layer.anchorClock) * static_cast<double>(_speed);
    return advance > 0.0 ? layer.anchorTime + static_cast<float>(advance) : layer.anchorTime;
}

void Animator::Anchor(double clock) {
    for (Layer& layer : _layers) {
        layer.anchorTime = TimeAt(layer, clock);
        layer.anchorClock = clock;
    }
}

// Moves the clocks but not the times, so the span spent stopped is not counted. On a running
// animator this would lose the time since the last anchor, hence the early return.
void Animator::Resume() {
    if (_running) {
        return;
    }
    const double clock = Clock();
    for (Layer& layer : _layers) {
        layer.anchorClock = clock;
    }
    _running = true;
}

void Animator::SetSpeed(float speed) {
    // Must come before the new speed is stored, or the time already run would be rescaled by it: 2
    // s run at speed 1 would turn into 6 s at speed 3.
    Anchor(Clock());
    _speed = speed;
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < Layers.size(); ++i) {
        if (Layers[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string_view Animator::GetLayerName(int layer) const {
    return layer >= 0 && layer < LayerCount() ? std::string_view(Layers[layer].Name) : std::string_view();
}

bool Animator::HasState(int layer, std::string_view state) const {
    if (layer < 0 || layer >= LayerCount()) {
        return false;
    }
    const auto& states = Layers[layer].States;
    return std::find(states.begin(), states.end(), state) != states.end();
}

bool Animator::CheckLayer(int layer) const {
    if (layer >= 0 && layer < LayerCount()) {
        return true;
    }
    Log::Warning(Where(*this) + ": layer " + std::to_string(layer) + " does not exist");
    return false;
}

void Animator::PlayInFixedTime(std::string_view state, int layer, float fixedTime) {
    Sync();
    if (layer < 0) {
        for (int i = 0; i < LayerCount() && layer < 0; ++i) {
            if (HasState(i, state)) {
                layer = i;
            }
        }
        if (layer < 0) {
            Log::Warning(Where(*this) + ": no layer has the state \"" + std::string(state) + "\"");
            return;
        }
    } else if (!CheckLayer(layer)) {
        return;
    } else if (!HasState(layer, state)) {
        Log::Warning(Where(*this) + ": state \"" + std::string(state) + "\" not found on layer " +
                     std::to_string(layer));
        return;
    }
    // One slot per layer: a second play before the next update replaces the first.
    Pending& pending = _pending[layer];
    pending.set = true;
    pending.state.assign(state);
    pending.time = fixedTime;
    SetLateUpdateAsleep(false);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // Every state lasts a nominal second, so normalised and fixed times coincide.
    PlayInFixedTime(state, layer, normalizedTime);
}

void Animator::SetLayerWeight(int layer, float weight) {
    Sync();
    if (CheckLayer(layer)) {
        _layers[layer].weight = std::clamp(weight, 0.0f, 1.0f);
        SetLateUpdateAsleep(false);
    }
}

float Animator::GetLayerWeight(int layer) const {
    return LayerState(layer).Weight;
}

void Animator::Update(float deltaTime) {
    Sync();
    Anchor(Clock());
    const float advance = std::max(0.0f, deltaTime * _speed);
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        Layer& layer = _layers[i];
        Pending& pending = _pending[i];
        if (pending.set) {
            pending.set = false;
            // KeepTime on the state already playing leaves the anchor alone; on another state it
            // starts at 0. Other negative times are clamped to 0 too.
            const bool keep = std::isinf(pending.time) && pending.time < 0.0f;
            if (!(keep && layer.state == pending.state)) {
                layer.anchorTime = keep ? 0.0f : std::max(0.0f, pending.time);
            }
            // Swapping leaves the old name's buffer in the slot for a later play to reuse.
            layer.state.swap(pending.state);
            ++layer.plays;
        }
        if (!layer.state.empty()) {
            layer.anchorTime += advance;
        }
    }
    SetLateUpdateAsleep(true);
}

AnimatorLayerState Animator::LayerState(int layer) const {
    AnimatorLayerState state;
    if (layer >= 0 && static_cast<std::size_t>(layer) < _layers.size()) {
        const Layer& at = _layers[layer];
        state.State = at.state;
        state.Time = TimeAt(at, Clock());
        state.Weight = at.weight;
        state.Plays = at.plays;
        return state;
    }
    // A designer layer nothing has touched yet plays nothing at its designer weight.
    state.Weight = layer >= 0 && layer < LayerCount() ? std::clamp(Layers[layer].Weight, 0.0f, 1.0f) : 0.0f;
    return state;
}

bool Animator::IsInState(int layer, std::string_view state) const {
    return layer >= 0 && static_cast<std::size_t>(layer) < _layers.size() && _layers[layer].state == state;
}

void Animator::OnEnable() {
    // Enabling before Start has run leaves the time stopped; Start then does the resuming.
    if (_started) {
        Resume();
    }
}

void Animator::Start() {
    _started = true;
    Resume();
}

// The frame's advance is added when the engine's LateUpdate clock moves on after this pass.
void Animator::LateUpdate() {
    Update(0.0f);
}

void Animator::OnDisable() {
    if (_running) {
        // TimeAt ignores the clock once _running is false, so the time run so far has to be stored
        // first.
        Anchor(Clock());
        _running = false;
    }
}

} // namespace Platform
