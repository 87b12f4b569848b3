#pragma once

#include "platform/audio/AudioBackend.h"

#include <cstddef>
#include <iterator>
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

// The latest events, oldest first. Its slots are reused once it holds as many as it keeps, so a
// long run does not touch the heap for each sound.
class AudioEventRecord {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = AudioEvent;
        using difference_type = std::ptrdiff_t;
        using pointer = const AudioEvent*;
        using reference = const AudioEvent&;

        Iterator() = default;
        Iterator(const AudioEventRecord* record, std::size_t index) : _record(record), _index(index) {}
        reference operator*() const { return (*_record)[_index]; }
        pointer operator->() const { return &(*_record)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_index;
            return before;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        const AudioEventRecord* _record = nullptr;
        std::size_t _index = 0;
    };

    // Room for all of them is taken at once (the pages are touched only as events come).
    explicit AudioEventRecord(std::size_t keep) : _keep(keep) { _slots.reserve(keep); }

    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    const AudioEvent& operator[](std::size_t index) const { return _slots[(_first + index) % _slots.size()]; }
    const AudioEvent& front() const { return (*this)[0]; }
    const AudioEvent& back() const { return (*this)[_count - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, _count); }

    // Drops the oldest event when full.
    void push_back(AudioEvent event);
    void clear() {
        _first = 0;
        _count = 0;
    }

private:
    std::vector<AudioEvent> _slots;
    std::size_t _first = 0; // above 0 only once every kept slot exists
    std::size_t _count = 0;
    std::size_t _keep;
};

// Plays nothing and records every play and stop, for tests and the simulator. Sounds last as
// long as their synthesized tone (looping ones until stopped) and age with the frames after the
// one they started in. The record keeps the latest `maxEvents` entries: by default a quarter of an
// hour of play or so, so a long run reaches its full size early (each entry is about 100 bytes,
// and its pages become resident only as it fills).
class HeadlessAudioBackend final : public AudioBackend {
public:
    explicit HeadlessAudioBackend(std::size_t maxEvents = 1024) : _events(maxEvents) { _voices.reserve(64); }

    std::string_view Name() const override { return "headless"; }
    void Play(const AudioPlay& play) override;
    bool Stop(const void* source) override;
    bool IsPlaying(const void* source) const override;
    void SetVolume(const void* source, float volume) override;
    void SetGroupVolume(std::string_view group, float decibels) override;
    void Advance(float seconds) override;

    const AudioEventRecord& Events() const { return _events; }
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
    AudioEventRecord _events;
};

} // namespace Platform
