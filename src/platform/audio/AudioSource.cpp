/*
 * Turns a component's settings into requests to the engine's audio backend, which tells sounds
 * apart by the component's address. Both play methods pass the same checks on clip and state, then
 * fill an AudioPlay and send it. Stopping, querying and changing the volume only look for a
 * backend that already exists and leave it at that when there is none. Enabling may start the
 * clip; disabling ends all sounds of the source.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace Platform {

AudioSource::~AudioSource() {
    // The backend knows sounds by their source: none may outlive it.
    if (AudioBackend* backend = Backend(false)) {
        backend->Stop(this);
    }
}

AudioBackend* AudioSource::Backend(bool create) {
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) {
        return nullptr;
    }
    // Only the two play methods pass true, so stopping, querying or destroying a source does not
    // start audio by itself.
    if (create) {
        return &engine->System<AudioSystem>().Backend();
    }
    AudioSystem* audio = engine->FindSystem<AudioSystem>();
    return audio != nullptr ? &audio->Backend() : nullptr;
}

bool AudioSource::CanPlay() const {
    // The engine test lets both play methods use Backend(true) without a null check.
    if (gameObject().IsLive() && IsActiveAndEnabled() && Engine::TryCurrent() != nullptr) {
        return true;
    }
    Log::Warning("cannot play a disabled audio source: " + gameObject().Path());
    return false;
}

void AudioSource::Play() {
    if (Clip.empty() || !CanPlay()) {
        return;
    }
    AudioPlay play;
    play.source = this;
    play.clip = Clip;
    play.group = Output;
    play.volume = std::clamp(Volume, 0.0f, 1.0f);
    play.loop = Loop;
    play.oneShot = false;
    Backend(true)->Play(play);
}

void AudioSource::PlayOneShot(std::string_view clip, float volumeScale) {
    if (clip.empty() || !CanPlay()) {
        return;
    }
    AudioPlay play;
    play.source = this;
    play.clip = clip;
    play.group = Output;
    // The product is clamped, not its factors: Volume 0.5 with scale 1.5 gives 0.75, with scale 3
    // it is cut to 1.
    play.volume = std::clamp(Volume * volumeScale, 0.0f, 1.0f);
    play.oneShot = true;
    Backend(true)->Play(play);
}

void AudioSource::Stop() {
    if (AudioBackend* backend = Backend(false)) {
        backend->Stop(this);
    }
}

bool AudioSource::IsPlaying() const {
    const AudioBackend* backend = Backend(false);
    return backend != nullptr && backend->IsPlaying(this);
}

void AudioSource::SetVolume(float volume) {
    // Stored even when there is no backend, so the next play picks it up.
    Volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* backend = Backend(false)) {
        backend->SetVolume(this, Volume);
    }
}

void AudioSource::OnEnable() {
    if (PlayOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace Platform
