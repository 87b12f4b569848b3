#pragma once

#include "platform/engine/Engine.h"
#include "sim/replay/ReplayFile.h"

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Sim::Replay {

// Plays a frame's recorded input first thing in the frame: the clicks by path at once and the
// pointer events into the UI event system's queue, which it handles in the same frame, as it
// handled them when they were recorded.
class ReplayPlayer final : public Platform::EngineSystem {
public:
    int Priority() const override { return INT_MIN; }
    void PreUpdate() override;

    // The events of the frame about to be stepped (null: none); kept by the caller until the
    // frame has run. Those of the host (time scale, screen) are applied here at once.
    void Load(const ReplayFrame* frame);
    // Clicks whose button was not there to click, as "frame 120: HUD/..." (the replay has gone
    // another way; a checksum will tell where).
    const std::vector<std::string>& Missed() const { return _missed; }

private:
    const ReplayFrame* _frame = nullptr;
    std::vector<std::string> _missed;
};

// What a replay run found.
struct ReplayOutcome {
    // 0 every checksum equal, 1 a checksum differs (or saving failed), 2 the file, its content or
    // the data folder cannot be used.
    int status = 0;
    // The lines to report, each complete.
    std::vector<std::string> messages;
    int framesPlayed = 0;
    int checksumsEqual = 0;
    // The first difference: the frame, the first section that differs and both hashes.
    std::optional<int> failedFrame;
    std::string failedSection;
};

struct ReplayRunOptions {
    std::filesystem::path file;
    std::filesystem::path content = "content";
    // Empty: a fresh temporary folder. A folder that is given gets the recorded store (every
    // key it held before is deleted).
    std::filesystem::path data;
    // Writes the dump of the last frame here, when not empty.
    std::filesystem::path dump;
    // Called after the recorded store is restored, before the start scene loads (a test that
    // changes a rule of the game for one run).
    std::function<void()> beforeStartScene;
};

// Plays a replay file back in a headless simulation on the recorded frame times and compares
// every recorded checksum. Never throws for a bad file or content: the outcome says.
ReplayOutcome PlayReplay(const ReplayRunOptions& options);

} // namespace Sim::Replay
