/*
 * Drives a simulation the way a window host would, records it, and checks that the recording
 * replays to the same state. A helper writes the recording; the test then reads it once as data
 * and plays it through PlayReplay. An edited copy with the pause taken out must fail, which shows
 * that the checksums notice a host event that went missing.
 */
#include "sim/SimTestSupport.h"

#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "sim/Simulation.h"
#include "sim/replay/ContentHash.h"
#include "sim/replay/Recorder.h"
#include "sim/replay/ReplayFile.h"
#include "sim/replay/ReplayPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sim::Replay::ReplayEvent;

const std::filesystem::path Content = std::filesystem::path(HOTEL_SOURCE_DIR) / "content";

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// A window's session: frame times of the wall clock, Escape's pause and a resize between frames.
void RecordWindowLikeSession(const std::filesystem::path& file) {
    Sim::SimOptions options;
    options.contentDir = Content;
    options.frames = 0;
    Sim::Simulation sim(options);
    Sim::Replay::Recorder* recorder = nullptr;
    // The recorder is fetched from the engine and begun before the start scene, so the header is
    // set by the time Start runs. The pointer is kept for the frame loop.
    sim.BeforeStartScene([&] {
        recorder = &sim.Engine().System<Sim::Replay::Recorder>();
        Sim::Replay::ReplayHeader header;
        header.contentHash = Sim::Replay::HashContentFolder(Content);
        recorder->Begin(file, header);
    });
    sim.Start();
    ASSERT_NE(recorder, nullptr);
    recorder->Started();
    for (int i = 0; i < 240; ++i) {
        if (i == 100) {
            Platform::Time::SetTimeScale(0.0f);
        } else if (i == 130) {
            Platform::Time::SetTimeScale(1.0f);
        } else if (i == 150) {
            Platform::Screen::SetResolution(720, 1280);
        }
        // Frames with i = 0, 3, 6 up to 237 last longer than 1/60 s. The recorder gets the same dt
        // as StepFor, and gets it before the step.
        const double dt = i % 3 == 0 ? 0.0213 : 1.0 / 60.0;
        recorder->SetNextFrameTime(dt);
        ASSERT_TRUE(sim.StepFor(dt));
    }
    recorder->Finish();
}

TEST(Recorder, TheHostsFrameTimesPauseAndResizeAreRecordedAndReplayTheSame) {
    const SimTest::TempDir dir;
    const std::filesystem::path file = dir / "r.jsonl";
    RecordWindowLikeSession(file);

    Sim::Replay::ReplayFileData data = Sim::Replay::ReadReplay(file);
    EXPECT_EQ(data.end, 240);
    std::vector<std::pair<int, ReplayEvent::Kind>> host;
    int withDt = 0;
    for (const auto& frame : data.frames) {
        withDt += frame.dt ? 1 : 0;
        for (const ReplayEvent& event : frame.events) {
            host.emplace_back(frame.frame, event.kind);
        }
    }
    // The loop counts from 0 but frames count from 1, so a change made at i = 100 is recorded with
    // frame 101, the first one stepped under it.
    EXPECT_EQ(host, (std::vector<std::pair<int, ReplayEvent::Kind>>{{101, ReplayEvent::Kind::TimeScale},
                                                                    {131, ReplayEvent::Kind::TimeScale},
                                                                    {151, ReplayEvent::Kind::Screen}}));
    EXPECT_EQ(withDt, 80) << "every third frame was longer";

    Sim::Replay::ReplayRunOptions options;
    options.file = file;
    options.content = Content;
    const Sim::Replay::ReplayOutcome outcome = Sim::Replay::PlayReplay(options);
    EXPECT_EQ(outcome.status, 0) << Joined(outcome.messages);
    // A checksum falls on every 60th frame, with frame 0 included: 0, 60, 120, 180 and 240.
    EXPECT_EQ(outcome.checksumsEqual, 5);

    // Without the pause the clock runs on where it stood still: the first checksum after it differs.
    std::string text = SimTest::ReadText(file);
    const std::string pause = R"({"timeScale":0.0})";
    const std::size_t at = text.find(pause);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 2000);
    text.replace(at, pause.size(), R"({"timeScale":1.0})");
    SimTest::WriteText(dir / "unpaused.jsonl", text);
    options.file = dir / "unpaused.jsonl";
    const Sim::Replay::ReplayOutcome unpaused = Sim::Replay::PlayReplay(options);
    EXPECT_EQ(unpaused.status, 1);
    // The pause covers frames 101 to 130, so the checksums of frames 0 and 60 still match and
    // frame 120 is the first to fall inside it.
    EXPECT_EQ(unpaused.failedFrame, 120);
    EXPECT_EQ(unpaused.checksumsEqual, 2);
}

} // namespace
