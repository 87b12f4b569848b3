/*
 * Holds group volumes in decibels and passes changes on to the audio system while the mixer is
 * registered with it. Awake registers; OnDestroy or the destructor leaves, whichever comes first.
 * A parameter set while unregistered is still stored in its groups.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr float LoudestDecibels = 20.0f;
}

AudioMixer::~AudioMixer() {
    Leave();
}

void AudioMixer::Awake() {
    AudioSystem::Current().Register(*this);
    _registered = true;
}

void AudioMixer::OnDestroy() {
    Leave();
}

// Clearing the flag makes a second call do nothing, and the lookups allow for an engine or audio
// system that is already gone.
void AudioMixer::Leave() {
    if (!_registered) {
        return;
    }
    _registered = false;
    if (Engine* engine = Engine::TryCurrent()) {
        if (AudioSystem* audio = engine->FindSystem<AudioSystem>()) {
            audio->Unregister(*this);
        }
    }
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    // Comes before the clamp, which would let NaN through and turn an infinity into a limit.
    if (!std::isfinite(value)) {
        Log::Warning("audio mixer: " + std::string(parameter) +
                     " cannot be set to a value that is not a number");
        return false;
    }
    value = std::clamp(value, SilentDecibels, LoudestDecibels);
    bool found = false;
    for (AudioMixerGroup& group : Groups) {
        // Groups may share a parameter, so the loop goes on past a match; GetFloat reads the
        // first.
        if (!group.Parameter.empty() && group.Parameter == parameter) {
            group.Volume = value;
            found = true;
            if (_registered) {
                AudioSystem::Current().GroupVolumeChanged(group.Name, value);
            }
        }
    }
    return found;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    for (const AudioMixerGroup& group : Groups) {
        if (!group.Parameter.empty() && group.Parameter == parameter) {
            value = group.Volume;
            return true;
        }
    }
    return false;
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const AudioMixerGroup& group : Groups) {
        if (group.Name == name) {
            return &group;
        }
    }
    return nullptr;
}

} // namespace Platform
