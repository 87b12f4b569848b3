#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

class AudioMixer;
class HeadlessAudioBackend;

// The engine's audio: the backend that sounds go to (headless unless the window program picks
// a device) and the live mixers whose group volumes apply to every sound routed through them.
class AudioSystem final : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio of the running engine.
    static AudioSystem& Current();

    int Priority() const override { return 400; }
    void Update() override;

    // Replaces the backend (null: a fresh headless one). Sounds of the old backend end with it;
    // the mixers' group volumes are handed to the new one. Pick it before anything plays.
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *_backend; }
    const AudioBackend& Backend() const { return *_backend; }
    // The backend if it is the headless one, else null.
    HeadlessAudioBackend* Headless();

    // The volume in dB of a group of a live mixer; 0 when no mixer has it.
    float GroupVolume(std::string_view group) const;

private:
    friend class AudioMixer;
    void Register(AudioMixer& mixer);
    void Unregister(AudioMixer& mixer);
    void GroupVolumeChanged(std::string_view group, float decibels);
    void PushGroups(const AudioMixer& mixer);

    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioMixer*> _mixers;
};

} // namespace Platform
