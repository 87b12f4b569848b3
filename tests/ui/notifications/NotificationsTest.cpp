// The locked-zone notices on the default content's overlay: what they say, where they start, how
// long they rise, the pool they come from, and what becomes of them when the hotel is left.

#include "game/manager/GameManager.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/HeadlessGame.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/notifications/NotificationsDump.h"
#include "ui/notifications/UINotificationModule.h"
#include "ui/notifications/UINotificationModuleView.h"
#include "ui/notifications/UINotificationView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Game::UI::UINotificationModule;
using Game::UI::UINotificationView;

// Frames of 1/60 s; a notice rises for 2.5 s = 150 frames.
constexpr int RiseFrames = 150;

// Plays the real content without a window and fires notices through the GameManager, as a locked
// zone would need them. Tests call BootIntoPlay first, since Manager, Module and Shown need a
// running play state.
class NotificationsTest : public testing::Test {
protected:
    NotificationsTest() : game({.contentDir = HOTEL_SOURCE_DIR "/content"}) {}

    void BootIntoPlay() {
        // ASSERT_TRUE leaves by a plain return, so this helper has to return void.
        game.Boot();
        // Play() is null until the play state is the current one, so it is tested before the
        // player is asked for. The wait ends after 600 frames, or 10 s of game time.
        ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
        game.Step();
    }
    Game::States::GamePlayState* Play() const { return game.StateAs<Game::States::GamePlayState>(); }
    Game::GameManager& Manager() const { return *Play()->Manager(); }
    // Searches the current level's modules by type. The reference belongs to the current play, so
    // it has to be fetched again after a change of hotel.
    const UINotificationModule& Module() const {
        for (const auto& module : Play()->LevelModules()) {
            if (const auto* found = dynamic_cast<const UINotificationModule*>(module.get())) {
                return *found;
            }
        }
        throw std::logic_error("no notification module");
    }
    // Reached through the GameView and not through the play state, so the pool can also be looked
    // at while no hotel is being played.
    Game::UI::ComponentPoolFactory& Pool() const {
        return *game.Get<Game::UI::GameView>().GetComponent<Game::UI::UINotificationModuleView>()->Pool();
    }
    // The module's live list, not a copy: it shrinks as notices finish. Tests that need a notice
    // later keep its pointer.
    const std::vector<UINotificationView*>& Shown() const { return Module().Shown(); }

    Support::HeadlessGame game;
};

TEST_F(NotificationsTest, ANoticeSaysTheLevelAndStartsOneAndAHalfUnitsAboveTheZone) {
    BootIntoPlay();
    const glm::vec3 zone(7.0f, 0.0f, -3.0f);
    Manager().FireNotificationNeedLvl(zone, 4);
    ASSERT_EQ(Shown().size(), 1u);
    // This reference is still used after the notice has finished, which works because the object
    // goes back to the pool instead of being destroyed.
    const UINotificationView& notice = *Shown()[0];
    EXPECT_EQ(notice.Text()->GetText(), "Reach Level 4 To Unlock");
    EXPECT_EQ(notice.LvlText()->GetText(), "4");
    const Platform::Camera& camera = *game.Get<Game::UI::GameView>().CameraController->Camera();
    // The expected start comes from the game's own camera, so the test does not depend on where
    // the content places it.
    const glm::vec3 start = camera.WorldToScreenPoint(zone + glm::vec3(0.0f, 1.5f, 0.0f));
    const Platform::Transform& rect = notice.RectTransform()->transform();
    EXPECT_NEAR(rect.Position().x, start.x, 1e-3f);
    EXPECT_NEAR(rect.Position().y, start.y, 1e-3f);
    EXPECT_EQ(rect.LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(Game::UI::NotificationsDump(Module()).dump(),
              R"([{"text":"Reach Level 4 To Unlock","lvlText":"4"}])");

    // 75 frames are half the rise. More than 90 units by then, with at most 150 in all, shows that
    // the movement slows down.
    game.Step(RiseFrames / 2);
    EXPECT_GT(rect.Position().y, start.y + 90.0f) << "it rises quickly first";
    EXPECT_EQ(rect.LocalScale(), glm::vec3(1.0f)) << "the pop-in takes a quarter second";
    EXPECT_FLOAT_EQ(rect.Position().x, start.x);
    // Brings the total to 153 frames, three past the end of the rise. The final height is checked
    // as a range, from 100 to 150 units above the start.
    game.Step(RiseFrames / 2 + 3);
    EXPECT_LE(rect.Position().y, start.y + 150.0f + 1e-3f);
    EXPECT_GE(rect.Position().y, start.y + 100.0f - 1e-3f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(notice.gameObject().ActiveSelf()) << "back in the pool";
    EXPECT_EQ(Game::UI::NotificationsDump(Module()).dump(), "[]");
}

TEST_F(NotificationsTest, TwoNoticesRiseTogetherEachForItsOwnTime) {
    BootIntoPlay();
    Manager().FireNotificationNeedLvl(glm::vec3(0.0f), 2);
    game.Step(60);
    Manager().FireNotificationNeedLvl(glm::vec3(0.0f), 3);
    UINotificationView* first = Shown().at(0);
    UINotificationView* second = Shown().at(1);
    ASSERT_NE(first, second);
    // 85 more frames: the first notice is at 145 of its 150 and the second at 85, so both are
    // still up.
    game.Step(RiseFrames - 60 - 5);
    EXPECT_EQ(Shown().size(), 2u);
    // The first is now at 155 and done, the second only at 95. The last 60 frames take the second
    // to 155.
    game.Step(10);
    EXPECT_THAT(Shown(), testing::ElementsAre(second));
    EXPECT_FALSE(first->gameObject().ActiveSelf());
    game.Step(60);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(NotificationsTest, ThePoolOfThreeGrowsForAFourthNoticeAndKeepsIt) {
    BootIntoPlay();
    ASSERT_EQ(Pool().Idle().size(), 3u);
    // Levels 2 to 5 make four notices, one more than the pool has idle.
    for (int lvl = 2; lvl <= 5; ++lvl) {
        Manager().FireNotificationNeedLvl(glm::vec3(0.0f), lvl);
    }
    EXPECT_EQ(Shown().size(), 4u);
    EXPECT_EQ(Pool().CountInstances(), 4);
    EXPECT_TRUE(Pool().Idle().empty());
    game.Step(RiseFrames + 5);
    EXPECT_TRUE(Shown().empty());
    // CountInstances counts the notices in use, not those the pool holds: it is 0 here while four
    // lie idle.
    EXPECT_EQ(Pool().CountInstances(), 0);
    EXPECT_EQ(Pool().Idle().size(), 4u);
}

TEST_F(NotificationsTest, NoticesStillRisingWhenTheHotelIsLeftAreStoppedAndReusedClean) {
    BootIntoPlay();
    Manager().FireNotificationNeedLvl(glm::vec3(0.0f), 2);
    Manager().FireNotificationNeedLvl(glm::vec3(0.0f), 3);
    // Half a second into the rise, so both notices are still moving when the hotel is left.
    game.Step(30);
    UINotificationView* old = Shown().at(0);
    const float oldY = old->RectTransform()->transform().Position().y;

    // The checks below come before the next step, so leaving the hotel must stop the notices and
    // return them during the switch itself.
    game.Get<Game::States::GameStateManager>().SwitchToState(
        std::make_unique<Game::States::GameLoadLevelState>());
    EXPECT_EQ(Pool().CountInstances(), 0);
    EXPECT_FALSE(old->gameObject().ActiveSelf());
    EXPECT_FALSE(old->IsRising());
    // Long enough for a whole rise; a notice that was still being moved would have changed its
    // height.
    game.Step(RiseFrames);
    EXPECT_FLOAT_EQ(old->RectTransform()->transform().Position().y, oldY) << "stopped where it was";

    ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
    EXPECT_TRUE(Shown().empty()) << "the next hotel's module starts with none";
    Manager().FireNotificationNeedLvl(glm::vec3(0.0f), 5);
    ASSERT_EQ(Shown().size(), 1u);
    const UINotificationView& reused = *Shown()[0];
    EXPECT_EQ(reused.Text()->GetText(), "Reach Level 5 To Unlock");
    // The notice stopped earlier had been rising for 30 frames, past its pop-in. Starting at half
    // size again shows that nothing of the old run is left over.
    EXPECT_EQ(reused.RectTransform()->transform().LocalScale(), glm::vec3(0.5f));
    game.Step(RiseFrames + 5);
    EXPECT_TRUE(Shown().empty());
}

} // namespace
