// The lobby fountain of hotel 1 on the default content, played headless: bought by a walk onto
// its zone, the look the player is given of it, and the guide trail toward it.

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "level/creation/CreationController.h"
#include "level/creation/CreationStates.h"
#include "level/player/PlayerController.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/HeadlessGame.h"
#include "support/StickWalk.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using Game::Level::CreationController;

class CreationsEndToEnd : public testing::Test {
protected:
    CreationsEndToEnd() : game({.contentDir = HOTEL_SOURCE_DIR "/content"}) {}

    // The saves go in before Boot, because the game starts from them. The wait ends when both the
    // play state and the player exist, within 600 steps, and 300 further steps let the start
    // settle before a test looks. A failed wait leaves only this helper, not the calling test.
    void BootIntoPlay(int progress, int cash) {
        game.Store().SetInt("HotelProgress1", progress);
        game.Store().SetString("model",
                               R"({"Cash":)" + std::to_string(cash) + R"(,"Hotel":1,"InventoryTypes":[]})");
        game.Boot();
        ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
        game.Step(300);
    }

    // Null while the game is in another state; the accessors below dereference it, so they may be
    // used only once BootIntoPlay has succeeded.
    Game::States::GamePlayState* Play() const { return game.StateAs<Game::States::GamePlayState>(); }
    Game::GameManager& Manager() const { return *Play()->Manager(); }
    CreationController& Fountain() const {
        for (CreationController* creation : Manager().Creations) {
            if (creation->Model().ID == "Hotel1Creation1") {
                return *creation;
            }
        }
        throw std::logic_error("no fountain");
    }
    const Game::Level::PlayerView& Player() const { return Play()->Player()->View(); }
    const Game::UI::CameraController& Rig() const { return *game.Get<Game::UI::GameView>().CameraController; }

    Support::HeadlessGame game;
};

TEST_F(CreationsEndToEnd, WalkingOntoTheFountainsZoneBuysItAndShowsItWithThePlayerHeld) {
    BootIntoPlay(14, 1000);
    ASSERT_NE(dynamic_cast<Game::Level::CreationReadyToPurchaseState*>(Fountain().CurrentState()), nullptr);
    struct Grant {
        glm::vec3 from;
        int progress;
    };
    // The handler writes into this list by reference, so the list has to outlive every purchase
    // made while it is subscribed.
    std::vector<Grant> grants;
    Manager().ADD_GAME_PROGRESS.Add(
        ::Core::Delegate<void(glm::vec3, int)>::BindLambda(&grants, [&grants](glm::vec3 from, int progress) {
            grants.push_back({from, progress});
        }));

    ASSERT_TRUE(Support::WalkWithStick(game, Player().transform(),
                                       Fountain().ItemBuyUpdate().Transform().Position(), 0.25f, 900));
    // Paying takes a number of steps while the player stands on the zone, so the test waits up to
    // 240 of them and checks as soon as the purchase is done.
    ASSERT_TRUE(game.StepUntil([this] { return Fountain().Model().IsPurchased; }, 240));
    EXPECT_NE(dynamic_cast<Game::Level::CreationPurchasedState*>(Fountain().CurrentState()), nullptr);
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].progress, 4);
    EXPECT_LT(glm::distance(grants[0].from, Player().transform().Position()), 0.01f)
        << "the icons fly from the player";
    EXPECT_EQ(Player().CurrentState(), "PlayerPauseState");
    EXPECT_EQ(Rig().Target(), &Fountain().Transform()) << "the camera shows the fountain";
    // The fountain costs 250 here: 1000 less 250 leaves 750.
    EXPECT_EQ(Manager().Model.Cash, 750);
    EXPECT_EQ(game.Store().GetInt("IsPurchasedHotel1Creation1"), 1);

    // The player is held where the purchase happened, so 30 more steps would show a second grant
    // or a further payment if the bought zone still took cash.
    game.Step(30);
    EXPECT_TRUE(Rig().IsZoomedIn());
    EXPECT_EQ(Player().CurrentState(), "PlayerPauseState") << "held until the stick is touched";
    EXPECT_EQ(grants.size(), 1u);
    EXPECT_EQ(Manager().Model.Cash, 750);
}

class GuideTrail : public CreationsEndToEnd, public testing::WithParamInterface<int> {};

TEST_P(GuideTrail, LeadsToTheFountainForSaleWhileTheHotelIsYoung) {
    const int progress = GetParam();
    BootIntoPlay(progress, 0);
    // Puts the fountain on sale directly, so that the two rows differ only in saved progress; with
    // no cash the player cannot buy it and end the sale.
    Fountain().SwitchToState(std::make_unique<Game::Level::CreationReadyToPurchaseState>());
    const Platform::ParticleSystem* trail = Player().PathwayParticle();
    ASSERT_NE(trail, nullptr);
    // The limit is inclusive: at 18 the trail shows and leads to the fountain's label, at 19 it
    // stays off and its destination is not checked.
    EXPECT_EQ(trail->gameObject().ActiveSelf(), progress <= 18);
    if (progress <= 18) {
        EXPECT_EQ(Player().ParticleAttractorDestination()->Target, &Fountain().View().HudView()->transform());
    }
}

INSTANTIATE_TEST_SUITE_P(Progress, GuideTrail, testing::Values(18, 19),
                         [](const testing::TestParamInfo<int>& param) {
                             return "At" + std::to_string(param.param);
                         });

} // namespace
