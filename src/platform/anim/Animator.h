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
//
// An animator that only plays on costs nothing a frame: a layer keeps the time it had when it
// was last anchored and the engine's LateUpdate clock then, and its time is read from them. Its
// LateUpdate runs only once a play or a weight change woke it, and sleeps again once the plays
// are applied. Time stands still while the animator is not started, enabled and active, as it
// did when every frame was added to it.
class Animator : public Component {
public:
    // Passed as the start time: keep the time if the layer already plays that state, else 0.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    std::vector<AnimatorLayer> Layers;

    Animator() { SetLateUpdateAsleep(true); }

    void Fields(FieldVisitor& f) override {
        f("Layers", Layers);
        f("Speed", _speed);
    }

    // How fast every layer's time runs; a negative speed holds it.
    float Speed() const { return _speed; }
    // From now on; the time run so far is kept.
    void SetSpeed(float speed);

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

    // Applies pending plays, then advances every layer by `deltaTime` × Speed (on top of what
    // the frames advance).
    void Update(float deltaTime);

    // What the layer plays; an empty state for a layer that does not exist.
    AnimatorLayerState LayerState(int layer) const;
    bool IsInState(int layer, std::string_view state) const;

protected:
    using Component::Update;
    void Awake() override { Sync(); }
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Layer {
        std::string state;        // empty until the first play
        float anchorTime = 0.0f;  // seconds into the state at anchorClock
        double anchorClock = 0.0; // the engine's LateUpdate clock when anchored
        float weight = 1.0f;
        int plays = 0;
    };
    struct Pending {
        bool set = false;
        std::string state;
        float time = 0.0f;
    };

    // Sizes the run-time layers to the designer's list (which may be filled after creation).
    void Sync();
    bool CheckLayer(int layer) const;
    static double Clock();
    float TimeAt(const Layer& layer, double clock) const;
    // Every layer's time as of `clock` becomes its anchor.
    void Anchor(double clock);
    void Resume();

    float _speed = 1.0f;
    bool _started = false;
    // Started, enabled and active: the frames advance the layers.
    bool _running = false;
    std::vector<Layer> _layers;
    std::vector<Pending> _pending;
};

} // namespace Platform
