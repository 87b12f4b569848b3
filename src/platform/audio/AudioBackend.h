#pragma once

#include <cmath>
#include <string_view>

namespace Platform {

// Mixer volumes are decibels; -80 dB and below is silence.
inline constexpr float SilentDecibels = -80.0f;
inline float DecibelsToGain(float decibels) {
    return decibels <= SilentDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

// One sound to start.
struct AudioPlay {
    const void* source = nullptr; // who plays it: Stop and IsPlaying address its voices by this
    std::string_view clip;
    std::string_view group; // the mixer group it goes through; empty: none
    float volume = 1.0f;    // 0..1
    bool loop = false;
    bool oneShot = false; // false: replaces the source's current sound; true: plays over it
};

// Where sounds go: the headless recorder, or a sound device.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    virtual void Play(const AudioPlay& play) = 0;
    // Stops every sound of the source; true when one was playing.
    virtual bool Stop(const void* source) = 0;
    virtual bool IsPlaying(const void* source) const = 0;
    // A new volume for the sounds the source is playing.
    virtual void SetVolume(const void* source, float volume) = 0;
    virtual void SetGroupVolume(std::string_view group, float decibels) = 0;
    // Once per frame with the frame's unscaled length.
    virtual void Advance(float seconds) = 0;
};

} // namespace Platform
