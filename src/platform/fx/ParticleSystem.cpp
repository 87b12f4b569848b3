#include "platform/fx/ParticleSystem.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Platform {

void ParticleSystem::Play() {
    if (!gameObject().IsLive() || !IsActiveAndEnabled()) {
        return;
    }
    _playing = true;
    _elapsed = 0.0;
    _startFrame = Time::FrameCount();
    ++_plays;
    SetUpdateAsleep(false);
}

void ParticleSystem::Stop() {
    _playing = false;
    SetUpdateAsleep(true);
}

void ParticleSystem::OnEnable() {
    if (PlayOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
}

void ParticleSystem::Update() {
    if (!_playing || _startFrame >= Time::FrameCount()) {
        return; // a play started during this frame counts from the next one
    }
    _elapsed += Time::DeltaTime();
    // Float frame times: an end within a rounding error has been reached.
    if (!Loop && _elapsed + 1e-5 >= Duration) {
        Stop();
    }
}

} // namespace Platform
