#include "platform/audio/SdlAudioBackend.h"

#include "platform/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <dlfcn.h>

namespace Platform {

namespace {

// ALSA's library reports every step of a failed device lookup on stderr through its error
// handler ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'" and half a dozen more),
// whether or not its caller goes on without sound. SDL loads the library at run time; the same
// loaded copy is reached here and its handler set to one that keeps quiet, so that a missing
// device is the one warning of ours. Where the library is not installed there is nothing to do.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaQuiet {
public:
    AlsaQuiet() {
        _library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (_library != nullptr) {
            _set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(_library, "snd_lib_error_set_handler"));
        }
        if (_set != nullptr) {
            _set(&QuietAlsa);
        }
    }
    ~AlsaQuiet() {
        if (_set != nullptr) {
            _set(nullptr); // ALSA's own handler again
        }
        if (_library != nullptr) {
            dlclose(_library);
        }
    }
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;

private:
    void* _library = nullptr;
    SetAlsaErrorHandler _set = nullptr;
};

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    // Quiet for as long as SDL's audio may use ALSA: while opening, and with the open device
    // (a device that goes away later reports through the same handler).
    auto quiet = std::make_shared<AlsaQuiet>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio is off: SDL cannot start audio (") + SDL_GetError() + ")");
        return nullptr;
    }
    auto backend = std::make_unique<SdlAudioBackend>(OpenKey{});
    backend->_groups.reserve(16);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // The format stays float (SDL converts if the device wants another); rate and channels may
    // follow the device.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        Log::Warning(std::string("audio is off: no sound device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->_device = device;
    backend->_quiet = std::move(quiet);
    backend->_rate = have.freq;
    backend->_channels = std::max<int>(1, have.channels);
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device); // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::SetPaused(bool paused) {
    if (_device != 0 && paused != _paused) {
        SDL_PauseAudioDevice(_device, paused ? 1 : 0);
        _paused = paused;
    }
}

void SdlAudioBackend::Lock() const {
    SDL_LockAudioDevice(_device);
}

void SdlAudioBackend::Unlock() const {
    SDL_UnlockAudioDevice(_device);
}

int SdlAudioBackend::GroupIndex(std::string_view group) {
    if (group.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < _groups.size(); ++i) {
        if (_groups[i].name == group) {
            return static_cast<int>(i);
        }
    }
    _groups.push_back({std::string(group), 1.0f});
    return static_cast<int>(_groups.size() - 1);
}

void SdlAudioBackend::Play(const AudioPlay& play) {
    const Tone tone = ToneForClip(play.clip);
    Lock();
    const int group = GroupIndex(play.group);
    Voice* slot = nullptr;
    for (Voice& v : _voices) {
        if (v.active && v.source == play.source && !v.oneShot && !play.oneShot) {
            slot = &v; // a new play replaces the source's current sound
            break;
        }
    }
    for (Voice& v : _voices) {
        if (slot == nullptr && !v.active) {
            slot = &v;
        }
    }
    if (slot == nullptr) {
        // All voices busy: the oldest sound that does not loop makes room.
        for (Voice& v : _voices) {
            if (!v.loop && (slot == nullptr || v.time > slot->time)) {
                slot = &v;
            }
        }
    }
    if (slot != nullptr) {
        *slot =
            Voice{true, play.source, tone, 0.0, play.loop, play.oneShot, std::clamp(play.volume, 0.0f, 1.0f),
                  group};
    }
    Unlock();
}

bool SdlAudioBackend::Stop(const void* source) {
    bool stopped = false;
    Lock();
    for (Voice& v : _voices) {
        if (v.active && v.source == source) {
            v.active = false;
            stopped = true;
        }
    }
    Unlock();
    return stopped;
}

bool SdlAudioBackend::IsPlaying(const void* source) const {
    Lock();
    const bool playing = std::any_of(_voices.begin(), _voices.end(),
                                     [&](const Voice& v) { return v.active && v.source == source; });
    Unlock();
    return playing;
}

void SdlAudioBackend::SetVolume(const void* source, float volume) {
    Lock();
    for (Voice& v : _voices) {
        if (v.active && v.source == source) {
            v.volume = std::clamp(volume, 0.0f, 1.0f);
        }
    }
    Unlock();
}

void SdlAudioBackend::SetGroupVolume(std::string_view group, float decibels) {
    Lock();
    const int index = GroupIndex(group);
    if (index >= 0) {
        _groups[index].gain = DecibelsToGain(decibels);
    }
    Unlock();
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int length) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const int frames = length / static_cast<int>(sizeof(float)) / backend->_channels;
    float* out = reinterpret_cast<float*>(stream);
    backend->Mix(out, frames);
}

void SdlAudioBackend::Render(float* out, int frames) {
    Lock();
    Mix(out, frames);
    Unlock();
}

void SdlAudioBackend::Mix(float* out, int frames) {
    const int channels = _channels;
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    const double step = 1.0 / _rate;
    for (Voice& v : _voices) {
        if (!v.active) {
            continue;
        }
        const float gain = v.volume * (v.group >= 0 ? _groups[v.group].gain : 1.0f);
        const double length = v.tone.Duration();
        for (int f = 0; f < frames; ++f) {
            if (v.time >= length) {
                if (!v.loop || length <= 0.0) {
                    v.active = false;
                    break;
                }
                v.time = std::fmod(v.time, length);
            }
            const float sample = gain * ToneSample(v.tone, v.time);
            for (int c = 0; c < channels; ++c) {
                out[f * channels + c] += sample;
            }
            v.time += step;
        }
    }
    for (int i = 0; i < frames * channels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    _framesMixed.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

} // namespace Platform
