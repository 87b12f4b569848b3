/*
 * Drives the player through its states in a booted level and checks what changes with them:
 * position, animation, sounds, dust, the speech bubble and which spots are still on offer. Input
 * comes from the stick or from AddSpot, Step runs frames, and State() is read afterwards. The
 * fixture's counters and lists (idles, playerOnItem, finished, added) record what was announced,
 * so a test can tell one announcement from two. Saved values such as cash or the walk bonus are
 * written before BootIntoPlay. Tables of cases cover the walking speeds and the kinds of spot.
 */
#include "PlayerFixture.h"

#include "level/player/PlayerIdleState.h"
#include "level/player/PlayerPauseState.h"
#include "level/player/PlayerWalkState.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "ui/hud/HudManager.h"
#include "ui/screens/hotels/HotelsHudMediator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using Game::Level::ItemType;
using PlayerTest::PlayerFixture;
using PlayerTest::Spot;

// Straight ahead of the player as it starts: it faces -Z and the camera rig +Z.
constexpr glm::vec2 Ahead{0.0f, -1.0f};

// Length of the ground-plane part. Height is left out, so a change in y does not count as walking.
float Horizontal(glm::vec3 v) {
    return std::hypot(v.x, v.z);
}

class PlayerStatesTest : public PlayerFixture {
protected:
    std::string Animation() const { return View().Animator()->LayerState(0).State; }
    // Rises when a state is played again, so an unchanged count shows that an animation was not
    // restarted even though its name stayed the same.
    int AnimationPlays() const { return View().Animator()->LayerState(0).Plays; }
    // Dereferences both lookups unchecked: the player view must have a child "Bubble" that carries
    // a Canvas.
    Platform::Canvas& Bubble() const {
        return *View().gameObject().transform().Find("Bubble")->gameObject().GetComponent<Platform::Canvas>();
    }
};

TEST_F(PlayerStatesTest, ReleasingTheStickStillStepsThatFrameThenStopsWithOneIdle) {
    BootIntoPlay();
    EXPECT_EQ(State(), "PlayerIdleState");
    EXPECT_FALSE(View().NavMeshAgent()->Enabled());

    PushStick(Ahead);
    Step();
    ASSERT_EQ(State(), "PlayerWalkState");
    EXPECT_TRUE(View().NavMeshAgent()->Enabled());
    EXPECT_TRUE(View().DustParticle()->IsPlaying());
    EXPECT_EQ(Animation(), "Walk");
    Step(10);
    const glm::vec3 before = Position();
    // Ten frames of 1/60 s at 4 units per second cover about 0.67 units, so 0.5 leaves some slack.
    EXPECT_LT(before.z, -0.5f) << "walked ahead";

    ReleaseStick();
    Step();
    EXPECT_NEAR(before.z - Position().z, 4.0f * Platform::Time::DeltaTime(), 1e-3f)
        << "the releasing frame steps";
    EXPECT_EQ(State(), "PlayerIdleState");
    EXPECT_EQ(idles, 1);
    EXPECT_FALSE(View().NavMeshAgent()->Enabled());
    EXPECT_FALSE(View().DustParticle()->IsPlaying());
    EXPECT_EQ(Animation(), "Idle");

    // Thirty more frames without input must neither move the player nor announce a second idle.
    const glm::vec3 stopped = Position();
    Step(30);
    EXPECT_EQ(Position(), stopped);
    EXPECT_EQ(idles, 1);
}

struct WalkCase {
    const char* name;
    glm::vec2 stick;
    int speedValue; // the store's walk bonus
    float speed;    // expected, units per second
    float turn;     // expected turn in the first frame, degrees
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerWalkTest : public PlayerFixture, public testing::WithParamInterface<WalkCase> {};

// The first walking frame from a stand facing -Z: the speed falls off with the angle still to
// turn, and the turn follows how far the stick is pushed. The turn factor is push² × dt × 10.
TEST_P(PlayerWalkTest, TheFirstStepFollowsTheStickAndTheHeading) {
    const WalkCase& c = GetParam();
    // Stored before booting, so that the level starts with the bonus.
    game.Store().SetInt("SpeedValue", c.speedValue);
    BootIntoPlay();
    PushStick(c.stick);
    Step();
    ASSERT_EQ(State(), "PlayerWalkState");
    // Read after the frame that enters the walk. The next Step is therefore the first one
    // measured, and it still starts from the original heading.
    const glm::vec3 start = Position();
    const float yaw = Yaw();

    Step();
    const float dt = Platform::Time::DeltaTime();
    EXPECT_NEAR(Horizontal(Position() - start), c.speed * dt, 1e-4f);
    // The table gives turns for a frame of 1/60 s, and dt × 60 scales them to the frame time in
    // use. At full push the factor is 1 × 1/60 × 10 = 1/6, so 45 degrees off the heading turns by
    // 7.5 degrees.
    EXPECT_NEAR(Game::Level::PlayerWalkState::DeltaAngle(yaw, Yaw()), c.turn * dt * 60.0f, 0.05f);
}

// The square root of one half: a stick with this value on both axes has length 1 and counts as
// fully pushed.
constexpr float Diagonal = 0.70710678f;

// Expected speeds start from 4 units per second. A stored bonus of 2 makes 6, half a push makes 2,
// and 45 degrees off the heading also makes 2. At 90 degrees or more the player turns on the spot.
// A turn to the left is positive and one to the right negative, so the right-angle case expects
// -15 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerWalkTest,
    testing::Values(WalkCase{"StraightAhead", Ahead, 0, 4.0f, 0.0f},
                    WalkCase{"StraightAheadWithTheStoredBonus", Ahead, 2, 6.0f, 0.0f},
                    WalkCase{"HalfPushed", Ahead * 0.5f, 0, 2.0f, 0.0f},
                    // 45 degrees to the left of the heading: half speed, a sixth of the angle turned.
                    WalkCase{"FortyFiveDegreesOff", {-Diagonal, -Diagonal}, 0, 2.0f, 45.0f / 6.0f},
                    WalkCase{"AtRightAngles", {1.0f, 0.0f}, 0, 0.0f, -90.0f / 6.0f},
                    WalkCase{"StraightAgainstTheHeading", {0.0f, 1.0f}, 0, 0.0f, 180.0f / 6.0f}),
    [](const testing::TestParamInfo<WalkCase>& c) { return std::string(c.param.name); });

TEST(PlayerWalkAngles, DeltaAngleIsTheSignedSmallestTurn) {
    using Game::Level::PlayerWalkState;
    // The result is the second angle minus the first, wrapped to lie above -180 and up to 180.
    // From 180 to 0 gives +180, not -180; from 10 to 350 the raw 340 becomes -20; from 0 to -181
    // it becomes 179.
    EXPECT_FLOAT_EQ(PlayerWalkState::DeltaAngle(180.0f, 0.0f), 180.0f);
    EXPECT_FLOAT_EQ(PlayerWalkState::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(PlayerWalkState::DeltaAngle(350.0f, 370.0f), 20.0f);
    EXPECT_FLOAT_EQ(PlayerWalkState::DeltaAngle(0.0f, -181.0f), 179.0f);
}

TEST_F(PlayerStatesTest, WalkingOffAHalfCleanedSpotPutsItBackWithWhatIsLeft) {
    BootIntoPlay();
    // The last two arguments are the spot's reach and its duration in seconds. The offer is acted
    // on inside the call: the state has changed before a frame is stepped.
    Spot& spot = AddSpot(ItemType::Clean, {0, 0, 0}, 0.5f, 2.0f);
    ASSERT_EQ(State(), "PlayerCleaningState");
    EXPECT_FALSE(IsOffered(spot)) << "taken while the player works it";
    EXPECT_EQ(Animation(), "Clean");
    EXPECT_TRUE(View().UnitParticle()->gameObject().ActiveSelf());
    EXPECT_EQ(Audio().PlayCount("Clean"), 1u);

    Step(60);
    // Sixty frames of 1/60 s take one second off the two.
    EXPECT_NEAR(spot.item.Model().Duration, 1.0f, 1e-3f);

    PushStick(Ahead);
    Step();
    EXPECT_EQ(State(), "PlayerWalkState");
    // About 0.983: the second that was left, less the one frame in which the stick was pushed. The
    // exact value is kept to show later that nothing counts while the player is away.
    const float left = spot.item.Model().Duration;
    EXPECT_NEAR(left, 1.0f - Platform::Time::DeltaTime(), 1e-3f) << "the frame of setting off still cleans";
    EXPECT_TRUE(IsOffered(spot));
    EXPECT_EQ(added.back(), &spot.item) << "offered again for a cleaner to take";
    EXPECT_FALSE(View().UnitParticle()->gameObject().ActiveSelf());
    EXPECT_FALSE(View().CleanAudioSource()->IsPlaying());

    // Twenty frames of walking cover about 1.3 units, well past the reach of 0.5, so the idle that
    // follows finds no spot.
    Step(20);
    ReleaseStick();
    Step();
    ASSERT_EQ(State(), "PlayerIdleState") << "out of the spot's reach";
    Step(30);
    EXPECT_EQ(spot.item.Model().Duration, left);
    EXPECT_THAT(finished, testing::IsEmpty());

    // Back on the spot, the cleaning goes on from what was left.
    spot.object.transform().SetPosition(Position());
    // A frame of walking and a release make the player enter idle again, and entering idle within
    // a spot's reach leads on to its work. The few hundredths of a unit walked here stay inside
    // the reach of 0.5.
    PushStick(Ahead);
    Step();
    ReleaseStick();
    Step();
    ASSERT_EQ(State(), "PlayerCleaningState");
    // Rounded up, because a remainder shorter than a frame still takes a whole frame. The spot
    // must be unfinished after one frame fewer and finished after exactly this many.
    const int frames = static_cast<int>(std::ceil(spot.item.Model().Duration / Platform::Time::DeltaTime()));
    Step(frames - 1);
    EXPECT_THAT(finished, testing::IsEmpty());
    Step();
    EXPECT_THAT(finished, testing::ElementsAre(&spot.item));
    EXPECT_EQ(State(), "PlayerIdleState");
    EXPECT_FALSE(IsOffered(spot));
}

TEST_F(PlayerStatesTest, TouchingTheStickInTheFrameThatFinishesASpotFinishesItOnceAndWalksNextFrame) {
    BootIntoPlay();
    Spot& spot = AddSpot(ItemType::Clean, {0, 0, 0}, 1.0f, 2.0f);
    ASSERT_EQ(State(), "PlayerCleaningState");
    // Less than one frame's time, so the next Step both finishes the spot and sees the stick
    // pushed.
    spot.item.Model().Duration = 0.001f;

    PushStick(Ahead);
    Step();
    EXPECT_THAT(finished, testing::ElementsAre(&spot.item));
    EXPECT_EQ(State(), "PlayerIdleState");
    // Finishing passes through idle once. The walk starts a frame later, although the stick was
    // already pushed.
    EXPECT_EQ(idles, 1);
    EXPECT_FALSE(IsOffered(spot)) << "a finished spot is not offered again";

    Step();
    EXPECT_EQ(State(), "PlayerWalkState");
    EXPECT_EQ(finished.size(), 1u);
}

// One kind of spot placed at a distance from a standing player, with the state the player must be
// in straight after the offer.
struct OfferCase {
    const char* name;
    ItemType type;
    float distance; // from the player, with a reach of 1
    const char* state;
};

void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerOfferTest : public PlayerFixture, public testing::WithParamInterface<OfferCase> {};

TEST_P(PlayerOfferTest, ASpotOfferedWhileStandingInItsReachIsTakenWithoutMoving) {
    const OfferCase& c = GetParam();
    BootIntoPlay();
    const glm::vec3 stand = Position();
    Spot& spot = AddSpot(c.type, stand + glm::vec3(c.distance, 0.0f, 0.0f), 1.0f, 2.0f);
    EXPECT_EQ(State(), c.state);
    // Any state other than idle means the player took the spot, and a taken spot must be off the
    // offer. One left alone must still be on it.
    const bool taken = State() != "PlayerIdleState";
    EXPECT_EQ(IsOffered(spot), !taken);
    Step(5);
    EXPECT_EQ(Position(), stand);
    EXPECT_EQ(idles, 0) << "the player was idle already";
}

// Four kinds of spot have a player state of their own; the others leave the player idle and stay
// on offer. The last row sets the distance equal to the reach of 1, which does not count as
// inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerOfferTest,
    testing::Values(OfferCase{"Clean", ItemType::Clean, 0.5f, "PlayerCleaningState"},
                    OfferCase{"BuyUpdate", ItemType::BuyUpdate, 0.5f, "PlayerOnItemState"},
                    OfferCase{"ReceptionDesk", ItemType::ReceptionDesk, 0.5f, "PlayerReceptionState"},
                    OfferCase{"ShowHud", ItemType::ShowHud, 0.5f, "PlayerElevatorState"},
                    OfferCase{"CashPile", ItemType::CashPile, 0.5f, "PlayerIdleState"},
                    OfferCase{"DropInventory", ItemType::DropInventory, 0.5f, "PlayerIdleState"},
                    OfferCase{"GetInventory", ItemType::GetInventory, 0.5f, "PlayerIdleState"},
                    OfferCase{"None", ItemType::None, 0.5f, "PlayerIdleState"},
                    OfferCase{"AtExactlyItsReach", ItemType::Clean, 1.0f, "PlayerIdleState"}),
    [](const testing::TestParamInfo<OfferCase>& c) { return std::string(c.param.name); });

TEST_F(PlayerStatesTest, AnEarlierCashPileSpotInReachHidesALaterPayInZone) {
    BootIntoPlay();
    // The order of these two calls is the point of the test. The first spot in reach ends the
    // search even if its kind starts no state, so the zone behind it is not tried and hears
    // nothing of the player.
    const Spot& pile = AddSpot(ItemType::CashPile, {0, 0, 0}, 1.0f, 0.0f);
    const Spot& zone = AddSpot(ItemType::BuyUpdate, {0, 0, 0}, 1.0f, 1.0f);
    Step(10);
    EXPECT_EQ(State(), "PlayerIdleState");
    EXPECT_EQ(playerOnItem, 0);
    EXPECT_TRUE(IsOffered(pile));
    EXPECT_TRUE(IsOffered(zone));
}

TEST_F(PlayerStatesTest, WithNoCashAPayInZoneShowsTheDefeatAndTheLowCashLineOnlyWhileTheBubbleIsDown) {
    // Saved before booting, so the level opens with an empty purse.
    SaveCash(0);
    BootIntoPlay();
    Spot& zone = AddSpot(ItemType::BuyUpdate, {0, 0, 0}, 1.0f, 1.0f);
    ASSERT_EQ(State(), "PlayerOnItemState");
    EXPECT_EQ(Animation(), "Defeat");
    EXPECT_TRUE(Bubble().gameObject().ActiveSelf());
    EXPECT_EQ(View()
                  .gameObject()
                  .transform()
                  .Find("Bubble/Text")
                  ->gameObject()
                  .GetComponent<Platform::Text>()
                  ->GetText(),
              "Not enough cash");
    EXPECT_EQ(Audio().PlayCount("LowCash"), 1u);
    EXPECT_EQ(Audio().PlayCount("OnItem"), 0u);
    EXPECT_TRUE(View().UnitParticle()->gameObject().ActiveSelf());
    // Baseline for the checks below: the defeat pose has been played once for this bubble, and
    // further plays are counted from here.
    const int plays = AnimationPlays();

    Step(30);
    EXPECT_EQ(playerOnItem, 30) << "the zone hears of the player every frame";
    EXPECT_EQ(AnimationPlays(), plays) << "not restarted while the bubble shows";
    EXPECT_EQ(Audio().PlayCount("LowCash"), 1u);
    EXPECT_EQ(zone.item.Model().Duration, 1.0f) << "the player's presence never finishes a zone";

    // Hiding the bubble by hand stands for its running out. With cash still at zero, the next
    // frame shows it again and repeats the sound and the pose once.
    Bubble().gameObject().SetActive(false);
    Step();
    EXPECT_EQ(playerOnItem, 31);
    EXPECT_TRUE(Bubble().gameObject().ActiveSelf());
    EXPECT_EQ(Audio().PlayCount("LowCash"), 2u);
    EXPECT_EQ(AnimationPlays(), plays + 1);

    // Setting off with the bubble down: the zone still hears of it, but the walk keeps its pose.
    Bubble().gameObject().SetActive(false);
    PushStick(Ahead);
    Step();
    EXPECT_EQ(State(), "PlayerWalkState");
    EXPECT_EQ(playerOnItem, 32);
    EXPECT_EQ(Animation(), "Walk");
    EXPECT_EQ(Audio().PlayCount("LowCash"), 2u);
    EXPECT_TRUE(IsOffered(zone));
    EXPECT_FALSE(View().UnitParticle()->gameObject().ActiveSelf());
}

TEST_F(PlayerStatesTest, WithCashAPayInZonePlaysTheWorkAnimationAndSound) {
    SaveCash(5);
    BootIntoPlay();
    AddSpot(ItemType::BuyUpdate, {0, 0, 0}, 1.0f, 1.0f);
    // Checked before any Step: with cash in hand, the work pose and its sound start in the same
    // call that offers the zone.
    EXPECT_EQ(Animation(), "OnItem");
    EXPECT_EQ(Audio().PlayCount("OnItem"), 1u);
    EXPECT_FALSE(Bubble().gameObject().ActiveSelf());
    Step(3);
    EXPECT_EQ(playerOnItem, 3);
    EXPECT_EQ(Audio().PlayCount("LowCash"), 0u);
}

TEST_F(PlayerStatesTest, TheElevatorSpotOpensTheHotelChoiceAndHoldsThePlayerUntilTheStick) {
    BootIntoPlay();
    // A duration of zero: the spot has run out from the start, which must not make the player
    // finish it.
    Spot& spot = AddSpot(ItemType::ShowHud, {0, 0, 0}, 1.0f, 0.0f);
    ASSERT_EQ(State(), "PlayerElevatorState");
    const auto& screens = game.Get<Game::UI::Hud::HudManager>().AdditionalHuds();
    // The screen is looked for by its type among the open additional screens, so its place in the
    // list does not matter.
    EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [](const auto& screen) {
        return dynamic_cast<Game::UI::HotelsHudMediator*>(screen.get()) != nullptr;
    }));

    Step(60);
    EXPECT_EQ(State(), "PlayerElevatorState") << "a run-out elevator spot finishes nothing";
    EXPECT_THAT(finished, testing::IsEmpty());

    PushStick(Ahead);
    Step();
    EXPECT_EQ(State(), "PlayerWalkState");
    // A spot left with time on it goes back on offer, as the half-cleaned one does. This one has a
    // duration of zero and does not.
    EXPECT_FALSE(IsOffered(spot)) << "nothing left to do on it";
}

TEST_F(PlayerStatesTest, APausedPlayerTakesNoSpotsUntilTheStickFreesIt) {
    BootIntoPlay();
    // The pause is entered directly, without input. The spot offered afterwards lies at the
    // player's feet, so the state alone is what keeps it from being taken.
    Player().SwitchToState(std::make_unique<Game::Level::PlayerPauseState>());
    const Spot& spot = AddSpot(ItemType::Clean, {0, 0, 0}, 1.0f, 2.0f);
    Step(5);
    EXPECT_EQ(State(), "PlayerPauseState");
    EXPECT_TRUE(IsOffered(spot));

    // Entering idle on the spot goes straight on to cleaning; the view names the state that stays.
    Player().SwitchToState(std::make_unique<Game::Level::PlayerIdleState>());
    // Idle is announced once, although it gives way to cleaning within the same call.
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(State(), "PlayerCleaningState");

    // Pausing out of the cleaning and then walking leaves the idle count at 1.
    Player().SwitchToState(std::make_unique<Game::Level::PlayerPauseState>());
    PushStick(Ahead);
    Step();
    EXPECT_EQ(State(), "PlayerWalkState");
    EXPECT_EQ(idles, 1) << "a pause announces no stop";
}

TEST_F(PlayerStatesTest, TheCameraTurnsToThePlaceThePlayerIsNear) {
    BootIntoPlay();
    places.push_back(std::make_unique<PlayerTest::Place>(glm::vec3(2.0f, 0.0f, 0.0f), 1));
    // The manager gets a plain pointer while places keeps ownership, so the place must stay in
    // places for as long as the level runs.
    Manager().Entities.push_back(places.back().get());
    const Game::UI::CameraController& camera = *GameView().CameraController;

    Step(31); // at least one half-second tick
    EXPECT_EQ(camera.Sign(), 1);

    // The look-around runs on a half-second tick, so a new position shows up only after another 31
    // frames (about 0.52 s).
    places.back()->Transform().SetPosition({3.0f, 0.0f, 0.0f});
    Step(31);
    EXPECT_EQ(camera.Sign(), 0) << "exactly the radius away is not near";

    // Back at the distance that gave 1 before, so that the pause is the only reason left for the
    // sign to stay 0.
    places.back()->Transform().SetPosition({2.0f, 0.0f, 0.0f});
    Player().SwitchToState(std::make_unique<Game::Level::PlayerPauseState>());
    Step(31);
    EXPECT_EQ(camera.Sign(), 0) << "a paused player does not look around";
}

} // namespace
