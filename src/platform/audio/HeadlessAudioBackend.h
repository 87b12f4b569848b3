#pragma once

#include "platform/audio/AudioBackend.h"

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// What the headless backend saw.
struct AudioEvent {
    enum class Kind { Play, PlayOneShot, Stop };
    Kind kind = Kind::Play;
    std::string clip; // for a stop: the clip that was stopped
    std::string group;
    float volume = 1.0f;        // the source's volume
    float groupDecibels = 0.0f; // the group's volume when it started
    float gain = 1.0f;          // volume × the group's gain: what would be heard
    bool loop = false;
    int frame = 0;
    const void* source = nullptr;
};

// Plays nothing and records every play and stop, for tests and the simulator. Sounds last as
// long as their synthesized tone (looping ones until stopped) and age with the frames after the
// one they started in. The record keeps the latest `maxEvents` entries.
class HeadlessAudioBackend final : public AudioBackend {
public:
    explicit HeadlessAudioBackend(std::size_t maxEvents = 10000) : _maxEvents(maxEvents) {}

    std::string_view Name() const override { return "headless"; }
    void Play(const AudioPlay& play) override;
    bool Stop(const void* source) override;
    bool IsPlaying(const void* source) const override;
    void SetVolume(const void* source, float volume) override;
    void SetGroupVolume(std::string_view group, float decibels) override;
    void Advance(float seconds) override;

    const std::deque<AudioEvent>& Events() const { return _events; }
    void ClearEvents() { _events.clear(); }
    // Plays and one-shots of the clip in the record.
    std::size_t PlayCount(std::string_view clip) const;
    std::size_t VoiceCount() const { return _voices.size(); }
    // The group's volume as last set; 0 dB for a group never set.
    float GroupVolume(std::string_view group) const;

private:
    struct Voice {
        const void* source;
        std::string clip;
        std::string group;
        double remaining;
        bool loop;
        bool oneShot;
        int startFrame;
    };
    void Record(AudioEvent event);

    std::vector<Voice> _voices;
    std::vector<std::pair<std::string, float>> _groups;
    std::deque<AudioEvent> _events;
    std::size_t _maxEvents;
};

} // namespace Platform
