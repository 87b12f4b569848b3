#pragma once

#include "platform/scene/Component.h"

#include <string_view>

namespace Platform {
class AudioMixer;
class FieldVisitor;
} // namespace Platform

namespace Game::UI {

// Mutes and unmutes the sound and music groups of the mixer and remembers the choice in the
// settings store: 1 under "SoundVolume" / "MusicVolume" means off, 0 or no entry means on.
class AudioController : public Platform::Component {
public:
    static constexpr std::string_view SoundVolume = "SoundVolume";
    static constexpr std::string_view MusicVolume = "MusicVolume";
    static constexpr float OnDecibels = 0.0f;
    static constexpr float OffDecibels = -80.0f;

    Platform::AudioMixer* AudioMixer = nullptr;

    void SetSoundOn();
    void SetSoundOff();
    void SetMusicOn();
    void SetMusicOff();

    // The mixer's current value of the parameter, or 0 when the mixer has none.
    float GetVolumeParameterValue(std::string_view volumeParameterName) const;
    void SetVolumeParameterValue(std::string_view volumeParameterName, float value);

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void Awake() override;

private:
    // Sets the group's volume, stores the switch and writes the store to disk, so that the
    // choice survives the app being closed before the next save of the game.
    void Switch(std::string_view parameter, bool on, std::string_view logLine);
};

} // namespace Game::UI
