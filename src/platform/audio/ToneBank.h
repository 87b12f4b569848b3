#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Platform {

enum class Waveform : std::uint8_t { Sine, Triangle, Square, Noise };

// The synthesized sound that stands in for a clip: up to eight notes of equal length, each
// with a short attack and a fading tail.
struct Tone {
    Waveform wave = Waveform::Sine;
    std::array<float, 8> notes{}; // Hz
    int noteCount = 1;
    float noteLength = 0.2f; // seconds
    float amplitude = 0.3f;

    float Duration() const { return static_cast<float>(noteCount) * noteLength; }
};

// The tone of a clip name: the same name always gives the same tone. Names that mention music
// give a slow melody, footsteps a click, cash a bright rising blip, a failure a falling one;
// any other name a short tune picked from a hash of the name.
Tone ToneForClip(std::string_view clip);

// One sample (-1..1) of the tone `t` seconds after its start; 0 outside the tone.
float ToneSample(const Tone& tone, double t);

} // namespace Platform
