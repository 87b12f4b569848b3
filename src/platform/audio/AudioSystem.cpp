/*
 * Owns the current backend and keeps pointers to the registered mixers, which it does not own.
 * Group volumes reach the backend when a mixer registers, when a single group changes, and once
 * more for every registered mixer when the backend is replaced, since the new one has not been
 * told them. Each update hands the frame's unscaled time to the backend.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace Platform {

AudioSystem::AudioSystem() : _backend(std::make_unique<HeadlessAudioBackend>()) {
    _mixers.reserve(4);
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Current() {
    return Engine::Current().System<AudioSystem>();
}

void AudioSystem::Update() {
    _backend->Advance(Time::UnscaledDeltaTime());
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
    for (const AudioMixer* mixer : _mixers) {
        PushGroups(*mixer);
    }
}

HeadlessAudioBackend* AudioSystem::Headless() {
    return dynamic_cast<HeadlessAudioBackend*>(_backend.get());
}

float AudioSystem::GroupVolume(std::string_view group) const {
    // Mixers are asked in the order they registered, so the first one that has the group answers.
    for (const AudioMixer* mixer : _mixers) {
        if (const AudioMixerGroup* g = mixer->FindGroup(group)) {
            return g->Volume;
        }
    }
    return 0.0f;
}

void AudioSystem::Register(AudioMixer& mixer) {
    // A mixer is listed once at most; registering it again does not push its volumes again.
    if (std::find(_mixers.begin(), _mixers.end(), &mixer) == _mixers.end()) {
        _mixers.push_back(&mixer);
        PushGroups(mixer);
    }
}

void AudioSystem::Unregister(AudioMixer& mixer) {
    std::erase(_mixers, &mixer);
}

void AudioSystem::PushGroups(const AudioMixer& mixer) {
    for (const AudioMixerGroup& group : mixer.Groups) {
        _backend->SetGroupVolume(group.Name, group.Volume);
    }
}

void AudioSystem::GroupVolumeChanged(std::string_view group, float decibels) {
    _backend->SetGroupVolume(group, decibels);
}

} // namespace Platform
