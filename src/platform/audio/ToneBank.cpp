/*
 * Makes sounds from clip names alone: one function turns a name into a Tone, the other computes
 * the value of a Tone at a given moment. Words found in the name choose the kind of sound, and
 * bits of the name's hash choose the notes of melodies and of names that match no word. Sampling
 * keeps nothing between calls, so the caller holds the playback time and may use any sample rate.
 */
#include "platform/audio/ToneBank.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

std::uint32_t Hash(std::string_view text) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (const char c : text) {
        // The cast keeps bytes above 127 from being sign-extended, so the hash is the same whether
        // char is signed or not.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

bool Mentions(std::string_view clip, std::string_view word) {
    const auto it = std::search(clip.begin(), clip.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != clip.end();
}

bool MentionsAny(std::string_view clip, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return Mentions(clip, w); });
}

// A note of the pentatonic scale on A (220 Hz), `step` steps up.
float Pentatonic(std::uint32_t step) {
    static constexpr int Offsets[] = {0, 2, 4, 7, 9};
    // Five steps make an octave: step 7 is one octave plus Offsets[2], 12 + 4 = 16 semitones,
    // about 554 Hz.
    const int semitones = 12 * static_cast<int>(step / 5) + Offsets[step % 5];
    return 220.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

} // namespace

Tone ToneForClip(std::string_view clip) {
    const std::uint32_t h = Hash(clip);
    Tone tone;
    // The order of the tests matters, as the first match wins: "coin_error" gets the coin sound,
    // not the failure one.
    if (MentionsAny(clip, {"music", "theme"})) {
        tone.wave = Waveform::Triangle;
        tone.noteCount = 8;
        tone.noteLength = 0.3f;
        tone.amplitude = 0.15f;
        for (int i = 0; i < tone.noteCount; ++i) {
            // Three hash bits for each note give steps 2 to 9. The last shift is 21, well within
            // the 32 bits.
            tone.notes[i] = Pentatonic(((h >> (i * 3)) & 7u) + 2u);
        }
    } else if (MentionsAny(clip, {"step", "walk", "foot"})) {
        tone.wave = Waveform::Noise;
        tone.noteLength = 0.04f;
        tone.amplitude = 0.2f;
        // Noise ignores the pitch, so this value does not change the sound.
        tone.notes[0] = 1.0f;
    } else if (MentionsAny(clip, {"cash", "coin", "money", "collect"})) {
        tone.wave = Waveform::Square;
        tone.noteCount = 2;
        tone.noteLength = 0.06f;
        tone.amplitude = 0.12f;
        tone.notes[0] = Pentatonic(10);
        tone.notes[1] = Pentatonic(13);
    } else if (MentionsAny(clip, {"low", "defeat", "fail", "error"})) {
        tone.wave = Waveform::Square;
        tone.noteCount = 2;
        tone.noteLength = 0.12f;
        tone.amplitude = 0.12f;
        tone.notes[0] = Pentatonic(4);
        tone.notes[1] = Pentatonic(1);
    } else {
        // Different bits of the hash set each property. For h = 13: bit 0 is set, so a sine; (13
        // >> 1) % 3 = 0, so one note; (13 >> 3) % 4 = 1, so 0.12 s; 13 >> 5 = 0, so step 5, 440
        // Hz.
        tone.wave = (h & 1u) != 0 ? Waveform::Sine : Waveform::Triangle;
        tone.noteCount = 1 + static_cast<int>((h >> 1) % 3u);
        tone.noteLength = 0.08f + 0.04f * static_cast<float>((h >> 3) % 4u);
        tone.amplitude = 0.25f;
        for (int i = 0; i < tone.noteCount; ++i) {
            tone.notes[i] = Pentatonic(((h >> (5 + i * 4)) % 10u) + 5u);
        }
    }
    return tone;
}

float ToneSample(const Tone& tone, double t) {
    const double length = tone.noteLength;
    // Written as a negated comparison so that a NaN time also gives silence.
    if (!(t >= 0.0) || length <= 0.0 || tone.noteCount <= 0 || t >= length * tone.noteCount) {
        return 0.0f;
    }
    // The min keeps the index on the last note should the division round up at the very end.
    const int note = std::min(static_cast<int>(t / length), tone.noteCount - 1);
    const double local = t - note * length;
    constexpr double Attack = 0.005;
    const double fade = 1.0 - local / length;
    // Each note rises from zero over 5 ms and falls back to zero at its end, which avoids clicks
    // where notes meet. Halfway through a 0.12 s note the fade is 0.5 and the envelope 0.25.
    const double envelope = std::min(1.0, local / Attack) * fade * fade;
    // Counted in cycles from the start of the note; the waveforms below use its fraction.
    const double phase = local * tone.notes[note];
    double wave = 0.0;
    switch (tone.wave) {
    case Waveform::Sine:
        wave = std::sin(2.0 * std::numbers::pi * phase);
        break;
    case Waveform::Triangle:
        // Runs from 1 at the start of a cycle through 0 at a quarter to -1 at the half, and back.
        wave = 4.0 * std::abs(phase - std::floor(phase) - 0.5) - 1.0;
        break;
    case Waveform::Square:
        wave = phase - std::floor(phase) < 0.5 ? 1.0 : -1.0;
        break;
    case Waveform::Noise: {
        // A fixed pseudo-random value per 1/22050 s: the same click every time.
        auto n = static_cast<std::uint32_t>(local * 22050.0);
        n = (n ^ 61u) ^ (n >> 16);
        n *= 9u;
        n ^= n >> 4;
        n *= 0x27d4eb2du;
        n ^= n >> 15;
        // The low 16 bits, 0 to 65535, map onto -1 to 1.
        wave = static_cast<double>(n & 0xffffu) / 32767.5 - 1.0;
        break;
    }
    }
    return static_cast<float>(tone.amplitude * envelope * wave);
}

} // namespace Platform
