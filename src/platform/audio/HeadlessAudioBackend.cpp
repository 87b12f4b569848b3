/*
 * Simulates playback with two separate stores: the voices that would be sounding now, and a
 * bounded record of what was asked for. Play adds a voice and an event, Stop removes voices and
 * adds an event, and Advance ages the voices and drops the finished ones without recording
 * anything. Group volumes are read when a sound starts, so changing one later leaves earlier
 * events as they were.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include "platform/audio/ToneBank.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace Platform {

void AudioEventRecord::push_back(AudioEvent event) {
    // With nothing to keep, the last branch would index an empty vector and take a remainder by
    // zero.
    if (_keep == 0) {
        return;
    }
    if (_count < _slots.size()) {
        // Reached only after clear(), which resets the counters but leaves the old slots to be
        // overwritten.
        _slots[(_first + _count) % _slots.size()] = std::move(event);
        ++_count;
    } else if (_slots.size() < _keep) {
        // _first is still 0 here, so appending keeps slot order and event order the same.
        _slots.push_back(std::move(event));
        ++_count;
    } else {
        // Full: the oldest slot takes the new event and the start moves on. Keeping 3, events A B
        // C D leave D in slot 0 and _first at 1, so index 2 reads slot (1 + 2) % 3 = 0, which is
        // D.
        _slots[_first] = std::move(event);
        _first = (_first + 1) % _slots.size();
    }
}

void HeadlessAudioBackend::Record(AudioEvent event) {
    _events.push_back(std::move(event));
}

void HeadlessAudioBackend::Play(const AudioPlay& play) {
    if (!play.oneShot) {
        // The replaced voice goes without a Stop event; the record shows only the new Play.
        std::erase_if(_voices, [&](const Voice& v) { return v.source == play.source && !v.oneShot; });
    }
    const float decibels = GroupVolume(play.group);
    _voices.push_back({play.source, std::string(play.clip), std::string(play.group),
                       ToneForClip(play.clip).Duration(), play.loop, play.oneShot, Time::FrameCount()});
    AudioEvent event;
    event.kind = play.oneShot ? AudioEvent::Kind::PlayOneShot : AudioEvent::Kind::Play;
    event.clip = play.clip;
    event.group = play.group;
    event.volume = play.volume;
    event.groupDecibels = decibels;
    event.gain = play.volume * DecibelsToGain(decibels);
    event.loop = play.loop;
    event.frame = Time::FrameCount();
    event.source = play.source;
    Record(std::move(event));
}

bool HeadlessAudioBackend::Stop(const void* source) {
    const auto it =
        std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.source == source; });
    if (it == _voices.end()) {
        return false;
    }
    // The event copies its names from the voice before the erase below invalidates `it`. However
    // many voices the source has, one Stop is recorded, naming the earliest started.
    AudioEvent event;
    event.kind = AudioEvent::Kind::Stop;
    event.clip = it->clip;
    event.group = it->group;
    event.frame = Time::FrameCount();
    event.source = source;
    std::erase_if(_voices, [&](const Voice& v) { return v.source == source; });
    Record(std::move(event));
    return true;
}

bool HeadlessAudioBackend::IsPlaying(const void* source) const {
    return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.source == source; });
}

void HeadlessAudioBackend::SetVolume(const void*, float) {
    // Nothing is heard; the volume of each play is in the record.
}

void HeadlessAudioBackend::SetGroupVolume(std::string_view group, float decibels) {
    for (auto& [name, volume] : _groups) {
        if (name == group) {
            volume = decibels;
            return;
        }
    }
    _groups.emplace_back(std::string(group), decibels);
}

float HeadlessAudioBackend::GroupVolume(std::string_view group) const {
    for (const auto& [name, volume] : _groups) {
        if (name == group) {
            return volume;
        }
    }
    return 0.0f;
}

void HeadlessAudioBackend::Advance(float seconds) {
    const int frame = Time::FrameCount();
    for (Voice& voice : _voices) {
        // A sound started in frame 10 loses no time until the Advance of frame 11, so the frame
        // that started it does not shorten it.
        if (voice.startFrame < frame) {
            voice.remaining -= seconds;
        }
    }
    // Float frame times: a sound whose length is within a rounding error of its end has ended.
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.remaining <= 1e-5; });
}

std::size_t HeadlessAudioBackend::PlayCount(std::string_view clip) const {
    // Counts what the record still holds: events overwritten or cleared are not included.
    return static_cast<std::size_t>(std::count_if(_events.begin(), _events.end(), [&](const AudioEvent& e) {
        return e.kind != AudioEvent::Kind::Stop && e.clip == clip;
    }));
}

} // namespace Platform
