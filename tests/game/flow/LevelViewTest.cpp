/*
 * Checks how a level view turns rewards registered per area into progress totals. An area must be
 * added before a reward can name it; the tests then read back the sums and the level count.
 */
#include "level/LevelView.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class LevelViewTest : public testing::Test {
protected:
    Platform::Engine engine;
    Game::Level::LevelView& view =
        Platform::GameObject::Create("Level").AddComponent<Game::Level::LevelView>();
};

TEST_F(LevelViewTest, EachLevelNeedsTheRewardsOfItsAreaAndTheAreasBelow) {
    for (int area : {1, 2, 3}) {
        view.AddLvl(area);
    }
    view.AddReward(1, 4);
    view.AddReward(1, 6);
    view.AddReward(2, 5);
    view.AddReward(3, 2);

    EXPECT_EQ(view.MaxProgress(0), 0);
    EXPECT_EQ(view.MaxProgress(1), 10);
    // Level 2 needs 4 + 6 + 5 = 15. A level above the last area, such as 9, needs the full 17.
    EXPECT_EQ(view.MaxProgress(2), 15);
    EXPECT_EQ(view.MaxProgress(3), 17);
    EXPECT_EQ(view.MaxProgress(9), 17);
    EXPECT_EQ(view.MaxLevels(), 4);
}

TEST_F(LevelViewTest, RefusesARepeatedAreaAndARewardForAnUnknownArea) {
    view.AddLvl(1);
    EXPECT_THROW(view.AddLvl(1), std::invalid_argument);
    EXPECT_THROW(view.AddReward(2, 3), std::out_of_range);
    EXPECT_EQ(view.MaxProgress(5), 0);
    EXPECT_EQ(view.MaxLevels(), 2);
}

} // namespace
