#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A group of sounds with one volume, in dB, which an exposed parameter may drive.
struct AudioMixerGroup {
    std::string Name;      // what audio sources name as their output
    std::string Parameter; // the exposed parameter's name; empty: not exposed
    float Volume = 0.0f;   // dB

    void Fields(FieldVisitor& f) {
        f("Name", Name);
        f("Parameter", Parameter);
        f("Volume", Volume);
    }
};

// The mixer: named groups whose volumes apply to every source routed through them, set by
// exposed float parameters. It takes part in the mix while it is awake (live and active once).
class AudioMixer : public Component {
public:
    ~AudioMixer() override;

    std::vector<AudioMixerGroup> Groups;

    void Fields(FieldVisitor& f) override { f("Groups", Groups); }

    // Sets an exposed parameter (dB, kept within -80..20). False, with the mixer unchanged,
    // for a name no group exposes or a value that is not a number.
    bool SetFloat(std::string_view parameter, float value);
    // False when no group exposes the name; `value` is then left as it was.
    bool GetFloat(std::string_view parameter, float& value) const;
    const AudioMixerGroup* FindGroup(std::string_view name) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Leave();
    bool _registered = false;
};

} // namespace Platform
