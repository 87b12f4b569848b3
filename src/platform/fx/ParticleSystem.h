#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Transform.h"

namespace Platform {

// A particle effect: it plays for Duration seconds of frame time (over and over when looping)
// while its object is active. Play on awake starts it whenever it becomes active and enabled;
// becoming inactive stops it. The drawing reads IsPlaying, Elapsed and Colour.
class ParticleSystem : public Component {
public:
    // Not playing, it has nothing to do each frame.
    ParticleSystem() { SetUpdateAsleep(true); }

    float Duration = 1.0f;
    bool Loop = true;
    bool PlayOnAwake = true;
    Color Colour{};

    void Fields(FieldVisitor& f) override {
        f("Duration", Duration);
        f("Loop", Loop);
        f("PlayOnAwake", PlayOnAwake);
        f("Colour", Colour);
    }

    // Starts again from the beginning. Does nothing while the system is not active and enabled.
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Seconds played since the last Play.
    float Elapsed() const { return static_cast<float>(_elapsed); }
    int PlayCount() const { return _plays; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool _playing = false;
    double _elapsed = 0.0;
    int _startFrame = 0;
    int _plays = 0;
};

// Pulls the particles of its object's effect toward a target (the guide trail to a new zone).
class ParticleAttractor : public Component {
public:
    Transform* Target = nullptr;

    void Fields(FieldVisitor& f) override { f("Target", Target); }
};

} // namespace Platform
