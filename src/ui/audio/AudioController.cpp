/*
 * Keeps the mixer's sound and music volumes in step with two stored on/off settings. Awake reads
 * the settings and applies them through the same setters that later changes use, and all four
 * setters end in Switch, which updates mixer, store and log together.
 */
#include "ui/audio/AudioController.h"

#include "platform/audio/AudioMixer.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/storage/KeyValueStore.h"

#include <string>

namespace Game::UI {

void AudioController::Fields(Platform::FieldVisitor& f) {
    f("AudioMixer", AudioMixer);
}

void AudioController::Awake() {
    const Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    // The stored number is a mute flag, not a volume, so a missing entry reads as 0 and leaves the
    // sound on. Applying it also writes it back as 0 or 1.
    if (store.GetInt(SoundVolume, 0) != 0) {
        SetSoundOff();
    } else {
        SetSoundOn();
    }
    if (store.GetInt(MusicVolume, 0) != 0) {
        SetMusicOff();
    } else {
        SetMusicOn();
    }
}

void AudioController::SetSoundOn() {
    Switch(SoundVolume, true, "Sound is turned On");
}

void AudioController::SetSoundOff() {
    Switch(SoundVolume, false, "Sound is turned Off");
}

void AudioController::SetMusicOn() {
    Switch(MusicVolume, true, "Music is turned On");
}

void AudioController::SetMusicOff() {
    Switch(MusicVolume, false, "Music is turned Off");
}

float AudioController::GetVolumeParameterValue(std::string_view volumeParameterName) const {
    float value = 0.0f;
    if (AudioMixer != nullptr && AudioMixer->GetFloat(volumeParameterName, value)) {
        return value;
    }
    return 0.0f;
}

void AudioController::SetVolumeParameterValue(std::string_view volumeParameterName, float value) {
    if (AudioMixer == nullptr || !AudioMixer->SetFloat(volumeParameterName, value)) {
        Platform::Log::Warning("AudioController on " + gameObject().Path() + ": the mixer has no parameter " +
                               std::string(volumeParameterName));
    }
}

void AudioController::Switch(std::string_view parameter, bool on, std::string_view logLine) {
    // A missing mixer or parameter only logs a warning here; the choice is still stored, so it can
    // take effect on a later start.
    SetVolumeParameterValue(parameter, on ? OnDecibels : OffDecibels);
    Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    store.SetInt(parameter, on ? 0 : 1);
    Platform::Log::Info(logLine);
    try {
        store.Flush();
    } catch (const Platform::StoreError& error) {
        // The change stays pending in the store and goes out with its next flush.
        Platform::Log::Exception(error);
    }
}

} // namespace Game::UI
