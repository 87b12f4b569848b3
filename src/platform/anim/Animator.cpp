#include "platform/anim/Animator.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

std::string Where(const Component& c) {
    return "animator of " + c.gameObject().Path();
}

} // namespace

void Animator::Sync() {
    while (_layers.size() < Layers.size()) {
        AnimatorLayerState state;
        state.Weight = std::clamp(Layers[_layers.size()].Weight, 0.0f, 1.0f);
        _layers.push_back(std::move(state));
    }
    _layers.resize(Layers.size());
    _pending.resize(Layers.size());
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
    Pending& pending = _pending[layer];
    pending.set = true;
    pending.state.assign(state);
    pending.time = fixedTime;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // Every state lasts a nominal second, so normalised and fixed times coincide.
    PlayInFixedTime(state, layer, normalizedTime);
}

void Animator::SetLayerWeight(int layer, float weight) {
    Sync();
    if (CheckLayer(layer)) {
        _layers[layer].Weight = std::clamp(weight, 0.0f, 1.0f);
    }
}

float Animator::GetLayerWeight(int layer) const {
    return LayerState(layer).Weight;
}

void Animator::Update(float deltaTime) {
    Sync();
    const float advance = std::max(0.0f, deltaTime * Speed);
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        AnimatorLayerState& layer = _layers[i];
        Pending& pending = _pending[i];
        if (pending.set) {
            pending.set = false;
            const bool keep = std::isinf(pending.time) && pending.time < 0.0f;
            if (!(keep && layer.State == pending.state)) {
                layer.Time = keep ? 0.0f : std::max(0.0f, pending.time);
            }
            layer.State.swap(pending.state);
            ++layer.Plays;
        }
        if (!layer.State.empty()) {
            layer.Time += advance;
        }
    }
}

AnimatorLayerState Animator::LayerState(int layer) const {
    if (layer >= 0 && static_cast<std::size_t>(layer) < _layers.size()) {
        return _layers[layer];
    }
    AnimatorLayerState state;
    // A designer layer nothing has touched yet plays nothing at its designer weight.
    state.Weight = layer >= 0 && layer < LayerCount() ? std::clamp(Layers[layer].Weight, 0.0f, 1.0f) : 0.0f;
    return state;
}

bool Animator::IsInState(int layer, std::string_view state) const {
    return layer >= 0 && static_cast<std::size_t>(layer) < _layers.size() && _layers[layer].State == state;
}

void Animator::LateUpdate() {
    Update(Time::DeltaTime());
}

} // namespace Platform
