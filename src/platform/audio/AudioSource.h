#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <string>
#include <string_view>

namespace Platform {

class AudioBackend;

// Plays a clip (by name) through a mixer group. Clip, loop, volume and output apply when a
// sound starts; SetVolume also reaches the sound that is playing. A source plays while it is
// active and enabled: disabling it stops its sounds.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    std::string Clip;
    bool Loop = false;
    float Volume = 1.0f; // 0..1
    bool PlayOnAwake = true;
    std::string Output; // the mixer group's name

    void Fields(FieldVisitor& f) override {
        f("Clip", Clip);
        f("Loop", Loop);
        f("Volume", Volume);
        f("PlayOnAwake", PlayOnAwake);
        f("Output", Output);
    }

    // Starts Clip from the beginning, replacing what this source plays (one-shots go on).
    // Nothing happens without a clip; a disabled source logs a warning instead.
    void Play();
    // Plays a clip over whatever the source plays, at Volume × volumeScale.
    void PlayOneShot(std::string_view clip, float volumeScale = 1.0f);
    // Stops every sound of this source.
    void Stop();
    // Whether a sound of this source (its clip or a one-shot) is still playing.
    bool IsPlaying() const;
    void SetVolume(float volume);

protected:
    // Play on awake: the clip starts whenever the source becomes active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay() const;
    // The running engine's audio backend; with `create` false, null when audio never started.
    static AudioBackend* Backend(bool create);
};

} // namespace Platform
