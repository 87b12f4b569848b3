#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A layer as the designer sets it up: its name, the states it can play and its weight.
struct AnimatorLayer {
    std::string Name;
    std::vector<std::string> States;
    float Weight = 1.0f;

    void Fields(FieldVisitor& f) {
        f("Name", Name);
        f("States", States);
        f("Weight", Weight);
    }
};

// What one layer plays at the moment: read by tests and by the drawing.
struct AnimatorLayerState {
    std::string State; // empty until the first play
    float Time = 0.0f; // seconds into the state
    float Weight = 1.0f;
    int Plays = 0; // plays applied so far

    // States carry no clips; each lasts a nominal second, so this equals Time.
    float NormalizedTime() const { return Time; }
};

// Plays named states on layers. A play is pending until the animator next updates (at the end
// of the frame, or at once with Update(0)). Unknown layers and states are logged as warnings and
// ignored, as an engine would.
class Animator : public Component {
public:
    // Passed as the start time: keep the time if the layer already plays that state, else 0.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    std::vector<AnimatorLayer> Layers;
    float Speed = 1.0f;

    void Fields(FieldVisitor& f) override {
        f("Layers", Layers);
        f("Speed", Speed);
    }

    int LayerCount() const { return static_cast<int>(Layers.size()); }
    // -1 when no layer has that name.
    int GetLayerIndex(std::string_view name) const;
    std::string_view GetLayerName(int layer) const;
    bool HasState(int layer, std::string_view state) const;

    // Plays `state` on `layer` (-1: the first layer that has it) from `normalizedTime`.
    void Play(std::string_view state, int layer = -1, float normalizedTime = KeepTime);
    // The same with the start given in seconds.
    void PlayInFixedTime(std::string_view state, int layer = -1, float fixedTime = KeepTime);
    // Weights are clamped to 0..1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Applies pending plays, then advances every layer by `deltaTime` × Speed.
    void Update(float deltaTime);

    // What the layer plays; an empty state for a layer that does not exist.
    AnimatorLayerState LayerState(int layer) const;
    bool IsInState(int layer, std::string_view state) const;

protected:
    using Component::Update;
    void Awake() override { Sync(); }
    void LateUpdate() override;

private:
    struct Pending {
        bool set = false;
        std::string state;
        float time = 0.0f;
    };

    // Sizes the run-time layers to the designer's list (which may be filled after creation).
    void Sync();
    bool CheckLayer(int layer) const;

    std::vector<AnimatorLayerState> _layers;
    std::vector<Pending> _pending;
};

} // namespace Platform
