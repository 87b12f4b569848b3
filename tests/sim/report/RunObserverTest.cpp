// The simulation's observers: told after every stepped frame and once at the end, however the run
// ends.

#include "sim/SimTestSupport.h"

#include "sim/Simulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the frame number of each call, so that a repeated, skipped or late call shows in the list.
// endFrame starts at -1, which no run reports as its frame.
class Counter final : public Sim::RunObserver {
public:
    void AfterFrame(const Sim::Simulation& sim) override { frames.push_back(sim.Frame()); }
    void AtEnd(const Sim::Simulation& sim) override {
        ++ends;
        endFrame = sim.Frame();
    }

    std::vector<int> frames;
    int ends = 0;
    int endFrame = -1;
};

TEST(RunObserver, HearsEveryFrameOnceAndTheEndOnce) {
    Sim::SimOptions options;
    options.contentDir = SimTest::FixtureContent();
    options.frames = 5;
    Sim::Simulation sim(options);
    Counter counter;
    sim.AddObserver(counter);
    // Added a second time on purpose: if the simulation kept both entries, the frames would read
    // 1, 1, 2, 2 and so on.
    sim.AddObserver(counter);
    sim.Start();
    ASSERT_TRUE(sim.Run(nullptr));
    sim.EndRun();
    EXPECT_EQ(counter.frames, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(counter.endFrame, 5);
}

// EndRun is not called here, so the end has to be told by Run itself when it fails.
TEST(RunObserver, HearsTheEndOfARunWhoseContentFails) {
    const SimTest::TempDir dir;
    const std::filesystem::path content = SimTest::CopyContentFailingAtTheHotel(dir);

    Sim::SimOptions options;
    options.contentDir = content;
    options.frames = 600;
    Sim::Simulation sim(options);
    Counter counter;
    sim.AddObserver(counter);
    sim.Start();
    EXPECT_FALSE(sim.Run(nullptr));
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(counter.endFrame, sim.Frame());
    // Shows that the run broke off before the planned 600 frames.
    EXPECT_LT(sim.Frame(), 600);
    // The failed frame is counted by Frame() but not told to observers: a failure in frame 10
    // leaves 9 entries.
    EXPECT_EQ(static_cast<int>(counter.frames.size()), sim.Frame() - 1) << "not after the failed frame";
}

} // namespace
