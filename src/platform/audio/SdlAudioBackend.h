#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/ToneBank.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Plays the synthesized tones of the clips on the default sound device through SDL. The device
// thread mixes the voices; every change from the game thread happens under the device lock,
// and the mixing itself never allocates. Only the window program uses it: headless runs keep
// the headless backend.
class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the default output device; null, with a logged warning, when SDL cannot start audio.
    static std::unique_ptr<SdlAudioBackend> Open();
    // Only Open() can make one.
    struct OpenKey {
    private:
        friend class SdlAudioBackend;
        OpenKey() = default;
    };
    explicit SdlAudioBackend(OpenKey) {}
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return "sdl"; }
    void Play(const AudioPlay& play) override;
    bool Stop(const void* source) override;
    bool IsPlaying(const void* source) const override;
    void SetVolume(const void* source, float volume) override;
    void SetGroupVolume(std::string_view group, float decibels) override;
    void Advance(float) override {}

    // A paused device plays nothing and keeps every sound where it was (the game is paused).
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }

    int SampleRate() const { return _rate; }
    int Channels() const { return _channels; }
    // Sample frames the device has asked for so far.
    std::uint64_t FramesMixed() const { return _framesMixed.load(std::memory_order_relaxed); }
    // Mixes the next `frames` sample frames (interleaved floats, Channels() per frame) into
    // `out`, as the device callback does; the voices advance.
    void Render(float* out, int frames);

    static constexpr int MaxVoices = 32;

private:
    struct Voice {
        bool active = false;
        const void* source = nullptr;
        Tone tone;
        double time = 0.0;
        bool loop = false;
        bool oneShot = false;
        float volume = 1.0f;
        int group = -1;
    };
    struct Group {
        std::string name;
        float gain = 1.0f;
    };

    static void Callback(void* self, std::uint8_t* stream, int length);
    void Mix(float* out, int frames);
    int GroupIndex(std::string_view group);
    void Lock() const;
    void Unlock() const;

    std::uint32_t _device = 0;
    bool _paused = false;
    // Keeps ALSA's own error lines off stderr while the device is open.
    std::shared_ptr<void> _quiet;
    int _rate = 0;
    int _channels = 0;
    std::array<Voice, MaxVoices> _voices{};
    std::vector<Group> _groups;
    std::atomic<std::uint64_t> _framesMixed{0};
};

} // namespace Platform
