// Hotel 1 of the default content played headless: the player walks with the on-screen stick onto
// the east wing's zone, locked on a fresh save and for sale at level 2, and into the wing once
// it is bought; leaving the hotel ends every area.

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "level/area/AreaController.h"
#include "level/area/AreaPurchasedState.h"
#include "level/area/AreaReadyToPurchaseState.h"
#include "level/area/AreaWaitForLevelState.h"
#include "level/cash/CashModule.h"
#include "level/entity/EntityModule.h"
#include "level/entity/PayIn.h"
#include "level/player/PlayerController.h"
#include "level/reception/ReceptionModule.h"
#include "level/toilet/ToiletModule.h"
#include "level/utility/UtilityModule.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "support/HeadlessGame.h"
#include "support/StickWalk.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/notifications/UINotificationModule.h"
#include "ui/notifications/UINotificationView.h"
#include "ui/sprites/UISpritesModule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace {

using Game::Level::AreaController;
using testing::Contains;

// Runs the whole game without a window on its default content, so that notices, payments, falling
// walls and camera moves come out of real frames and a walking player. Saved values go into the
// store before BootIntoPlay, which loads the hotel from them. Play, Manager, Area and the other
// helpers ask for the current play state on each call, so they work only while one is running and
// speak of the new hotel after a switch. Where a walk would add nothing, tests raise the manager's
// events directly.
class AreasEndToEnd : public testing::Test {
protected:
    AreasEndToEnd() : game({.contentDir = HOTEL_SOURCE_DIR "/content"}) {}

    // Replaces the whole saved model, not just the cash: the hotel becomes 1 and the inventory is
    // emptied. It has to run before the boot to have an effect on the loaded game.
    void SaveCash(int cash) {
        game.Store().SetString("model",
                               R"({"Cash":)" + std::to_string(cash) + R"(,"Hotel":1,"InventoryTypes":[]})");
    }

    // Waits up to 600 frames for a play state that already has its player, then runs 300 more
    // before the test acts. It returns nothing because ASSERT_TRUE can only be used in a void
    // function.
    void BootIntoPlay() {
        game.Boot();
        ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
        game.Step(300);
    }

    Game::States::GamePlayState* Play() const { return game.StateAs<Game::States::GamePlayState>(); }
    Game::GameManager& Manager() const { return *Play()->Manager(); }
    AreaController& Area(int number) const { return *Manager().FindArea(number); }
    template <class S>
    bool IsIn(int number) const {
        return dynamic_cast<S*>(Area(number).CurrentState()) != nullptr;
    }
    glm::vec3 Position() const { return Play()->Player()->View().transform().Position(); }
    std::string PlayerState() const { return Play()->Player()->View().CurrentState(); }
    // Finds the module by its type rather than its place in the list, so a change of module order
    // does not affect the notice tests. It throws when the hotel has none, since there is no
    // reference to return.
    const Game::UI::UINotificationModule& Notifications() const {
        for (const auto& module : Play()->LevelModules()) {
            if (const auto* found = dynamic_cast<const Game::UI::UINotificationModule*>(module.get())) {
                return *found;
            }
        }
        throw std::logic_error("no notification module");
    }

    // Holds the stick toward the target, steering every frame, until the player is within
    // `reach` of it (true) or the frames run out; then lets go and lets the player stop.
    bool WalkTo(glm::vec3 target, float reach = 0.25f, int maxFrames = 900) {
        return Support::WalkWithStick(game, Play()->Player()->View().transform(), target, reach, maxFrames);
    }

    Support::HeadlessGame game;
};

TEST_F(AreasEndToEnd, OnAFreshSaveTheEastWingsZoneShowsItsLevelAndHoldsThePlayer) {
    BootIntoPlay();
    ASSERT_TRUE(IsIn<Game::Level::AreaPurchasedState>(1));
    // The default hotel has four areas, and on a fresh save each one after the first waits for the
    // level equal to its number.
    for (const int n : {2, 3, 4}) {
        ASSERT_TRUE(IsIn<Game::Level::AreaWaitForLevelState>(n)) << n;
        EXPECT_EQ(Area(n).View().HudView()->Info(), "Level " + std::to_string(n));
    }
    const int cash = Manager().Model.Cash;
    const glm::vec3 zone = Area(2).ItemBuyUpdate().Transform().Position();

    ASSERT_TRUE(WalkTo(zone));
    game.Step(2);
    ASSERT_EQ(Notifications().Shown().size(), 1u);
    const Game::UI::UINotificationView& notice = *Notifications().Shown()[0];
    EXPECT_EQ(notice.Text()->GetText(), "Reach Level 2 To Unlock");
    EXPECT_EQ(notice.LvlText()->GetText(), "2");
    EXPECT_EQ(PlayerState(), "PlayerPauseState");
    // The player is still on the zone during these frames. A further notice here would mean that
    // one visit is counted more than once.
    game.Step(30);
    EXPECT_EQ(Notifications().Shown().size(), 1u) << "one notice per visit";
    EXPECT_EQ(Manager().Model.Cash, cash) << "a locked zone takes no cash";

    // Off the zone and onto it again: another notice.
    ASSERT_TRUE(WalkTo(zone + glm::vec3(-2.5f, 0.0f, 0.0f)));
    ASSERT_TRUE(WalkTo(zone));
    game.Step(2);
    // The list still holds the first notice, so the second visit brings it to two.
    EXPECT_EQ(Notifications().Shown().size(), 2u);
    EXPECT_TRUE(IsIn<Game::Level::AreaWaitForLevelState>(2));
}

TEST_F(AreasEndToEnd, AtLevelTwoTheWalkBuysTheEastWingAndLeadsIntoIt) {
    game.Store().SetInt("HotelLvl1", 2);
    SaveCash(1000);
    BootIntoPlay();
    ASSERT_TRUE(IsIn<Game::Level::AreaReadyToPurchaseState>(2));
    EXPECT_TRUE(IsIn<Game::Level::AreaWaitForLevelState>(3));

    int purchases = 0;
    Manager().AREA_PURCHASED.Add(::Core::Delegate<void(AreaController*)>::BindLambda(
        &purchases, [&purchases](AreaController* area) { purchases += area->Number() == 2 ? 1 : 100; }));
    Platform::GameObject& lobbyWall = *Area(1).View().gameObject().Find("Walls/ToEastWing");
    Platform::GameObject& wingWall = *Area(2).View().gameObject().Find("Walls/ToLobby");
    // Checks that both sides stand before the purchase; otherwise finding them gone later would
    // prove nothing.
    ASSERT_TRUE(lobbyWall.ActiveSelf());
    ASSERT_TRUE(wingWall.ActiveSelf());

    ASSERT_TRUE(WalkTo(Area(2).ItemBuyUpdate().Transform().Position()));
    // Paying takes several frames once the player stands on the zone, so the test waits up to 120
    // of them for the purchase.
    ASSERT_TRUE(game.StepUntil([this] { return Area(2).Model().IsPurchased; }, 120));
    EXPECT_EQ(purchases, 1);
    EXPECT_FALSE(lobbyWall.ActiveSelf());
    EXPECT_FALSE(wingWall.ActiveSelf());
    EXPECT_TRUE(IsIn<Game::Level::AreaPurchasedState>(2));
    // The wing costs 400 in the default content, which leaves 600 of the 1000 saved.
    EXPECT_EQ(Manager().Model.Cash, 600);
    EXPECT_EQ(game.Store().GetInt("IsPurchasedHotel1Area2"), 1);
    EXPECT_THAT(game.Analytics().Events(), Contains("IsPurchasedHotel1Area2"));
    // The record of a part payment must not outlive the purchase.
    EXPECT_FALSE(game.Store().HasKey("PricePaidHotel1Area2"));
    // The player is still at the paid zone, so these frames would take more cash if it went on
    // charging.
    game.Step(10);
    EXPECT_EQ(Manager().Model.Cash, 600) << "the bought zone takes nothing more";

    // East, through where the walls stood (x 7.85 and 8.15), into the wing.
    ASSERT_TRUE(WalkTo(glm::vec3(9.5f, 0.0f, -3.0f), 0.3f));
    EXPECT_GT(Position().x, 9.0f);
}

TEST_F(AreasEndToEnd, WhileAreaTwoIsNotBoughtTheWallsKeepThePlayerInTheLobby) {
    BootIntoPlay();
    // The same target that the purchase test reaches. Here the walk has to run out of its 400
    // frames.
    EXPECT_FALSE(WalkTo(glm::vec3(9.5f, 0.0f, -3.0f), 0.3f, 400));
    // A failed walk alone could also mean that the player was slow or stuck elsewhere. The
    // position shows that the first wall, at x 7.85, was not passed.
    EXPECT_LT(Position().x, 7.85f);
}

TEST_F(AreasEndToEnd, LeavingTheHotelEndsItsAreasAndNothingOfThemReactsInTheNext) {
    game.Store().SetInt("HotelLvl1", 2);
    BootIntoPlay();
    // Kept as a reference because Manager() returns the next hotel's manager once the switch is
    // done.
    Game::GameManager& first = Manager();
    ASSERT_EQ(first.AreasMap.Count(), 4);

    game.Get<Game::States::GameStateManager>().SwitchToState(
        std::make_unique<Game::States::GameLoadLevelState>());
    // Checked straight after the switch and before another frame runs, because this manager
    // belongs to the hotel being left.
    EXPECT_TRUE(first.AreasMap.IsEmpty());
    EXPECT_TRUE(first.Rooms.empty());
    EXPECT_TRUE(first.Creations.empty());
    EXPECT_TRUE(first.Entities.empty());
    EXPECT_TRUE(first.Items().empty());

    ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
    game.Step();
    Game::GameManager& next = Manager();
    ASSERT_NE(&next, &first);
    // From here on the events go to the new manager. They are the same kinds that the old areas
    // and the old notification module listened to.
    next.Model.SaveLvl(3);
    next.FireLevelChanged(3);
    next.FireAreaPurchased(next.FindArea(1));
    next.FireNotificationNeedLvl(glm::vec3(0.0f), 4);
    // A second notice would mean that a listener from the hotel left behind had answered too.
    EXPECT_EQ(Notifications().Shown().size(), 1u) << "only the new hotel's module shows it";
    // Lets some frames pass so that a late reaction of something already ended would still come up
    // within the test.
    game.Step(10);
}

TEST_F(AreasEndToEnd, ReachingLevelTwoOpensTheWingShowsItsLabelAndHoldsThePlayer) {
    BootIntoPlay();
    Manager().Model.SaveLvl(2);
    // Raised by hand, because saving the level does not open the wing by itself.
    Manager().FireLevelChanged(2);
    ASSERT_TRUE(IsIn<Game::Level::AreaReadyToPurchaseState>(2));
    EXPECT_EQ(PlayerState(), "PlayerPauseState");
    const auto& rig = *game.Get<Game::UI::GameView>().CameraController;
    // The camera turns to the label at once, while the player is paused, but the zoom takes time
    // and is checked 30 frames later.
    EXPECT_EQ(rig.Target(), &Area(2).View().HudView()->transform());
    game.Step(30);
    EXPECT_TRUE(rig.IsZoomedIn());
    // With the 30 frames above, the camera has 90 in all to show the label and return to the
    // player.
    game.Step(60);
    EXPECT_EQ(rig.Target(), &Play()->Player()->View().transform()) << "and back to the player";
    EXPECT_EQ(Area(2).View().HudView()->Info(), "New Area");
    EXPECT_TRUE(IsIn<Game::Level::AreaWaitForLevelState>(3));
}

TEST_F(AreasEndToEnd, TheGuideTrailLeadsToANewZoneWhileTheHotelIsYoung) {
    BootIntoPlay();
    const Game::Level::PlayerView& view = Play()->Player()->View();
    ASSERT_NE(view.PathwayParticle(), nullptr);
    Platform::Transform& label = Area(2).View().HudView()->transform();
    game.Store().SetInt("HotelProgress1", 18);
    // Only the saved progress changes between the two calls, so the trail reads it from the store.
    // At 18 it is shown and aimed at the given target; at 19 it is switched off even though a
    // target is passed.
    Game::Level::PayIn::UpdateGuideTrail(Manager(), &label);
    EXPECT_TRUE(view.PathwayParticle()->gameObject().ActiveSelf());
    EXPECT_EQ(view.ParticleAttractorDestination()->Target, &label);
    game.Store().SetInt("HotelProgress1", 19);
    Game::Level::PayIn::UpdateGuideTrail(Manager(), &label);
    EXPECT_FALSE(view.PathwayParticle()->gameObject().ActiveSelf());
}

TEST_F(AreasEndToEnd, ThePlayStateMakesTheModulesWhoseViewsTheScenesCarryInTheirOrder) {
    BootIntoPlay();
    const auto& modules = Play()->LevelModules();
    // Stops the test if the count is wrong, since the checks below index the list from 0 to 6.
    ASSERT_EQ(modules.size(), 7u);
    // Each cast is tied to a fixed index, so two modules changing places fails the test just as a
    // missing one does.
    EXPECT_NE(dynamic_cast<const Game::Level::ReceptionModule*>(modules[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Game::Level::EntityModule*>(modules[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Game::Level::ToiletModule*>(modules[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Game::Level::UtilityModule*>(modules[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Game::Level::CashModule*>(modules[4].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Game::UI::UISpritesModule*>(modules[5].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Game::UI::UINotificationModule*>(modules[6].get()), nullptr);
}

// Uses its own game because the class above always loads the default content, and this case needs
// a hotel whose scene has no module views.
TEST(LevelModules, AHotelWithoutModuleViewsRunsWithoutModules) {
    Support::HeadlessGame game({.contentDir = HOTEL_SOURCE_DIR "/tests/fixtures/player"});
    game.Boot();
    ASSERT_TRUE(game.StepUntil(
        [&] {
            const auto* play = game.StateAs<Game::States::GamePlayState>();
            // While the game is still loading there is no play state, so the pointer has to be
            // tested before the player is asked for.
            return play != nullptr && play->Player() != nullptr;
        },
        600));
    EXPECT_TRUE(game.StateAs<Game::States::GamePlayState>()->LevelModules().empty());
    // No entity module runs here to register areas, so the map stays empty, and the hotel still
    // reaches play with a player.
    EXPECT_TRUE(game.StateAs<Game::States::GamePlayState>()->Manager()->AreasMap.IsEmpty());
}

} // namespace
