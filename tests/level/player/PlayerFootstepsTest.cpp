/*
 * Walks the player at a fixed frame time and checks how many frames lie between the "Footstep"
 * clips in the audio log. The case's frame time goes to the fixture through the constructor, and
 * its gap bounds are read in the test body. The log is cleared after the frame that enters the
 * walk, so the first gap counts from that frame and later gaps run from one footstep to the next.
 */
#include "PlayerFixture.h"

#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct FootstepCase {
    const char* name;
    double frameTime;
    int shortestGap; // frames between footsteps
    int longestGap;
};

void PrintTo(const FootstepCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerFootstepsTest : public PlayerTest::PlayerFixture,
                            public testing::WithParamInterface<FootstepCase> {
protected:
    PlayerFootstepsTest() : PlayerFixture(GetParam().frameTime) {}
};

// The step timer must pass the half second between footsteps, not just reach it.
TEST_P(PlayerFootstepsTest, AFootstepEachTimeTheWalkHasGoneOnForMoreThanHalfASecond) {
    const FootstepCase& c = GetParam();
    BootIntoPlay();
    PushStick({0.0f, -1.0f});
    Step();
    ASSERT_EQ(View().CurrentState(), "PlayerWalkState");
    const int start = Platform::Time::FrameCount();
    Audio().ClearEvents();
    Step(200);

    std::vector<int> frames;
    for (const Platform::AudioEvent& event : Audio().Events()) {
        if (event.kind == Platform::AudioEvent::Kind::Play && event.clip == "Footstep") {
            frames.push_back(event.frame);
        }
    }
    // An ASSERT, because front() below is undefined on an empty list. Even at the longest gap of
    // 33 frames, 200 frames have room for six footsteps (6 × 33 = 198).
    ASSERT_GE(frames.size(), 5u);
    EXPECT_GE(frames.front() - start, c.shortestGap);
    EXPECT_LE(frames.front() - start, c.longestGap);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const int gap = frames[i] - frames[i - 1];
        EXPECT_GE(gap, c.shortestGap) << "footstep " << i;
        EXPECT_LE(gap, c.longestGap) << "footstep " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerFootstepsTest,
                         testing::Values(
                             // 30 frames come within a rounding error of half a second.
                             FootstepCase{"SixtyFramesASecond", 1.0 / 60.0, 30, 31},
                             // 32 frames make exactly half a second, which is not yet more.
                             FootstepCase{"SixtyFourFramesASecond", 1.0 / 64.0, 33, 33}),
                         [](const testing::TestParamInfo<FootstepCase>& c) {
                             return std::string(c.param.name);
                         });

} // namespace
