// Cleaners on the fixture hotel, walking on a floor: the state each starts in, their rounds of the
// dirty spots of their own area, the spot a player left half clean, two cleaners on one spot, and
// the hire and the upgrades at their pay-in zone.

#include "level/cleaner/CleanerStates.h"
#include "level/cleaner/CleanerController.h"
#include "level/room/RoomFixture.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "ui/views/LabelDump.h"

#include <gmock/gmock.h>

#include <glm/geometric.hpp>

#include <string>

namespace {

using Game::Level::CleanerCleaningState;
using Game::Level::CleanerController;
using Game::Level::CleanerIdleState;
using Game::Level::CleanerWalkHomeState;
using Game::Level::CleanerWalkToItemState;
using Game::Level::ItemController;
using RoomTest::DefaultHotel;

// One tick at 60 frames a second; multiplying a frame count by it gives seconds.
constexpr double kFrame = 1.0 / 60.0;

// Cleaner n of the fixture hotel with record Cleaner<n> (1 and 2 in area 1, 3 in area 2), at
// home at (x, 0, z): Cleaner<n>/Unit with its agent and its hire effect, Unit/CleanFx (unless
// `effect` is false), Zone one to the side, Hud.
std::string CleanerText(int n, float x, float z, bool effect = true) {
    // The prefix "c1_" for cleaner 1 keeps the ids of several cleaners in one scene apart.
    const std::string c = "c" + std::to_string(n) + "_";
    // The fragment brings its own leading comma, so leaving it out still gives valid JSON. Without
    // it the CleanFx object is still made, but the view has no reference to it.
    const std::string fx = effect ? R"(, "_cleaningParticle": ")" + c + R"(fx")" : "";
    // The object's position is the cleaner's home, and the zone is one unit further along x. The
    // config name is built from the same number, so n must have a record of its own.
    return R"({ "name": "Cleaner)" + std::to_string(n) + R"(", "transform": { "position": [)" +
           std::to_string(x) + ", 0, " + std::to_string(z) + R"(] },
      "components": [ { "type": "CleanerView", "fields": { "_type": "Cleaner", "_hudView": ")" +
           c + R"(hud", "_config": "Cleaner)" + std::to_string(n) + R"(", "_unitView": ")" + c +
           R"(unit", "_itemBuyUpdateView": ")" + c + R"(zone", "_targetItem": "Clean")" + fx + R"( } } ],
      "children": [
        { "name": "Unit", "components": [
            { "type": "CleanerUnitView", "id": ")" +
           c + R"(unit", "fields": { "_navMeshAgent": ")" + c + R"(agent", "_particles": ")" + c +
           R"(hire" } },
            { "type": "NavMeshAgent", "id": ")" +
           c + R"(agent" } ],
          "children": [
            { "name": "Hire", "components": [ { "type": "ParticleSystem", "id": ")" +
           c + R"(hire", "fields": { "PlayOnAwake": false, "Loop": false } } ] },
            { "name": "CleanFx", "active": false, "components": [ { "type": "ParticleSystem", "id": ")" +
           c + R"(fx" } ] } ] },
        { "name": "Zone", "id": ")" +
           c + R"(zone", "transform": { "position": [1, 0, 0] },
          "components": [ { "type": "ItemView", "fields": { "_type": "BuyUpdate" } } ] },
        { "name": "Hud", "id": ")" +
           c + R"(hud", "components": [ { "type": "EntityHudView" } ] } ] })";
}

// The floor under the whole fixture hotel, its top at height 0.
const std::string kFloor = R"({ "name": "Floor", "transform": { "position": [5, -0.5, 10] },
    "components": [ { "type": "Shape", "fields": { "Kind": "Box", "Size": [30, 1, 40], "Walkable": true } } ] })";

// Starts a hotel with the cleaners a test asks for and reads them from outside: their current
// state by its class, the spot they are after and their distance from home. Saved data has to be
// stored before StartHotel, because the first states are chosen during the start.
class CleanerStatesTest : public RoomTest::RoomFixture {
protected:
    // The default rooms (room 0 with a spot at (0, 0, 2) and room 1 with spots at (0, 0, 12) and
    // (1, 0, 12) in area 1, room 2 with a spot at (0, 0, 22) in area 2) on the floor, with these
    // cleaners.
    void StartHotel(const std::string& cleaners) {
        // The callback runs during the start, before the rooms are made, so the floor is already
        // walkable when a cleaner sets off at once. The floor spans x -10 to 20 and z -10 to 30,
        // which takes in all homes and spots used here.
        Start(DefaultHotel() + ", " + kFloor + ", " + cleaners, "", [] { Platform::Navigation::Rebuild(); });
    }

    // Finds a cleaner by the number in its config record, not by its place in the module's list.
    // An unknown number throws, so a wrong scene ends the test with a message.
    CleanerController& Cleaner(int number) const {
        for (const auto& cleaner : module->Cleaners()) {
            if (cleaner->View().Config().Number == number) {
                return *cleaner;
            }
        }
        throw std::logic_error("no cleaner " + std::to_string(number));
    }
    // Null when the cleaner is in another state or in none, so it serves both as a test and as
    // access to the state.
    template <class S>
    S* StateOf(int number) const {
        return dynamic_cast<S*>(Cleaner(number).CurrentState());
    }
    // typeid on the dereferenced pointer gives the class of the actual state, not of its base; the
    // tests compare the result with plain class names.
    std::string CleanerState(int number) const {
        const Game::Level::CleanerState* state = Cleaner(number).CurrentState();
        return state != nullptr ? std::string(::Core::ShortTypeName(typeid(*state))) : "none";
    }
    // The spot the cleaner walks to or cleans; null in its other states.
    const ItemController* Target(int number) const {
        if (const auto* walk = StateOf<CleanerWalkToItemState>(number)) {
            return &walk->Item();
        }
        if (const auto* cleaning = StateOf<CleanerCleaningState>(number)) {
            return &cleaning->Item();
        }
        return nullptr;
    }
    // k counts the room's items from 0 in the room's own order; neither index is checked.
    ItemController& Spot(int room, int k) const { return *Room(room).Items()[static_cast<std::size_t>(k)]; }
    // Asks for activity in the hierarchy, so an effect that is switched on under a hidden
    // character counts as not showing. A cleaner without the effect gives false.
    bool CleaningEffectShows(int number) const {
        const Platform::ParticleSystem* effect = Cleaner(number).View().CleaningParticle();
        return effect != nullptr && effect->gameObject().ActiveInHierarchy();
    }
    float HomeDistance(int number) const {
        const CleanerController& cleaner = Cleaner(number);
        return glm::distance(cleaner.UnitView().Position(), cleaner.InitialPosition());
    }

    // Steps frames until the predicate holds; the frames it took, or -1 when it still fails after
    // `maxFrames`.
    template <class Pred>
    int FramesUntil(Pred pred, int maxFrames = 1200) {
        // The predicate is asked before the first tick, so 0 means that it held already. Tests
        // that assert more than 0 thereby also require that the state was not yet reached. The
        // default limit of 1200 frames is 20 seconds.
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (pred()) {
                return frame;
            }
            Tick(kFrame);
        }
        // One last look after the final tick, which the loop has not examined.
        return pred() ? maxFrames : -1;
    }
    // Counts the spot's reports of being finished.
    void CountFinished(ItemController& spot) {
        // Adds up the reports from all cleaners on the spot, so two cleaners can bring the count
        // to 2.
        spot.ITEM_FINISHED.Add(::Core::Delegate<void(ItemController*)>::BindLambda(
            this, [this](ItemController*) { ++finished; }));
    }
    // Pays portion by portion through the zone, as a player standing on it would. The limit of
    // 1000 portions ends the loop if the hire never goes through.
    void HireWithPlentyOfCash(int number) {
        manager->Model.Cash = 1'000'000;
        for (int i = 0; i < 1'000 && !Cleaner(number).Model().IsPurchased; ++i) {
            Cleaner(number).ItemBuyUpdate().FirePlayerOnItem();
        }
    }

    int finished = 0;
};

// The saved data a cleaner starts from and the class name of the state it must choose. The name
// field becomes the readable suffix of the test.
struct InitCase {
    const char* name;
    int cleaner;
    bool bought;
    bool areaTwoBought;
    int progress;
    const char* state;
};

class CleanerInitializeTest : public CleanerStatesTest, public testing::WithParamInterface<InitCase> {};

TEST_P(CleanerInitializeTest, TheSavedDataChoosesTheFirstState) {
    const InitCase& c = GetParam();
    const std::string id = "Hotel1Cleaner" + std::to_string(c.cleaner);
    // The flags are stored only when set, so the other cases also cover a save without the key.
    if (c.bought) {
        Store().SetInt("IsPurchased" + id, 1);
    }
    if (c.areaTwoBought) {
        Store().SetInt("IsPurchasedHotel1Area2", 1);
    }
    SaveProgress(c.progress);
    StartHotel(CleanerText(c.cleaner, 4, 0));

    const CleanerController& cleaner = Cleaner(c.cleaner);
    EXPECT_EQ(CleanerState(c.cleaner), c.state);
    EXPECT_EQ(cleaner.View().gameObject().Name(), id);
    const std::string state = c.state;
    // The remaining checks derive from the state's name: the character is visible only when idle,
    // and the label and the zone are there only while the cleaner is for hire.
    EXPECT_EQ(cleaner.UnitView().gameObject().ActiveSelf(), state == "CleanerIdleState")
        << "the character shows once hired";
    EXPECT_EQ(cleaner.View().HudView()->gameObject().ActiveSelf(), state == "CleanerReadyToPurchaseState")
        << "the label shows the price while for hire; hired at level 0 the upgrade waits for progress 3";
    EXPECT_EQ(IsOfferedItem(cleaner.ItemBuyUpdate()), state == "CleanerReadyToPurchaseState");
    EXPECT_EQ(cleaner.InitialPosition(), glm::vec3(4.0f, 0.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CleanerInitializeTest,
    testing::Values(InitCase{"Hired", 1, true, false, 0, "CleanerIdleState"},
                    InitCase{"ForHireAtTarget", 1, false, false, 2, "CleanerReadyToPurchaseState"},
                    InitCase{"HiddenBelowTarget", 1, false, false, 1, "CleanerHiddenState"},
                    InitCase{"HiredInAnAreaNotBought", 3, true, false, 5, "CleanerHiddenState"},
                    InitCase{"HiredInABoughtArea", 3, true, true, 0, "CleanerIdleState"}),
    [](const testing::TestParamInfo<InitCase>& param) { return param.param.name; });

TEST_F(CleanerStatesTest, CleansTheFirstRegisteredSpotForItsDurationAndTurnsToTheNextOnItsWayHome) {
    // Cleaner 1, room 0 and room 1 are in area 1. Both rooms start used, so three spots are dirty:
    // one in room 0 and two in room 1.
    Store().SetInt("IsPurchasedHotel1Cleaner1", 1);
    Store().SetInt("IsPurchasedHotel1Room1", 1);
    Store().SetInt("IsUsedHotel1Room0", 1);
    Store().SetInt("IsUsedHotel1Room1", 1);
    StartHotel(CleanerText(1, 4, 0));

    ASSERT_EQ(Target(1), &Spot(0, 0)) << "room 0's spot was offered first; the cleaner sets off at once";
    EXPECT_TRUE(IsOfferedItem(Spot(0, 0))) << "the spot stays on offer until the cleaner gets there";
    EXPECT_EQ(Cleaner(1).UnitView().NavMeshAgent()->Speed, 4.0f) << "the speed of level 0";

    ASSERT_GT(FramesUntil([&] { return StateOf<CleanerCleaningState>(1) != nullptr; }), 0);
    // The spot may be off by the agent's stopping distance, so the position is compared within
    // 0.05.
    EXPECT_LE(glm::distance(Cleaner(1).UnitView().Position(), Spot(0, 0).Transform().Position()), 0.05f);
    EXPECT_FALSE(IsOfferedItem(Spot(0, 0))) << "taken off the offer on arrival";
    EXPECT_EQ(Cleaner(1).UnitView().CurrentType(), Game::Level::AnimationType::Clean);
    EXPECT_TRUE(CleaningEffectShows(1));

    // Counts the frames spent cleaning: 2 s are 120 frames, and the check below allows one frame
    // either way for the tick on which the timer runs out.
    const int cleaning = FramesUntil([&] { return StateOf<CleanerCleaningState>(1) == nullptr; });
    EXPECT_NEAR(cleaning * kFrame, 2.0, kFrame + 1e-4) << "room 0's cleaning time at level 0";
    EXPECT_LE(Spot(0, 0).Model().Duration, 0.0f);
    EXPECT_EQ(RoomState(0), "RoomAvailableState");
    EXPECT_FALSE(CleaningEffectShows(1));
    // The walk home is not finished first. The next spot is taken in the same frame in which the
    // predicate saw the cleaning end.
    EXPECT_EQ(Target(1), &Spot(1, 0)) << "on its way home it turns to room 1 at once";

    // Walking home is a state of its own, so idle is reached only after the whole round and the
    // way back.
    ASSERT_GT(FramesUntil([&] { return StateOf<CleanerIdleState>(1) != nullptr; }), 0);
    EXPECT_EQ(RoomState(1), "RoomAvailableState") << "both spots of room 1 cleaned, one after the other";
    EXPECT_LE(HomeDistance(1), 0.05f);
    // A turn of 180 degrees about y. The cleaner came home from another direction, so arriving
    // must set it.
    EXPECT_NEAR(Cleaner(1).UnitView().transform().EulerAngles().y, 180.0f, 1e-3f) << "facing the hall";
    EXPECT_EQ(Cleaner(1).UnitView().CurrentType(), Game::Level::AnimationType::Idle);
}

TEST_F(CleanerStatesTest, ASpotOfAnotherAreaIsLeftAloneEvenWhenOfferedFirst) {
    Store().SetInt("IsPurchasedHotel1Cleaner1", 1);
    Store().SetInt("IsPurchasedHotel1Area2", 1);
    Store().SetInt("IsPurchasedHotel1Room2", 1);
    Store().SetInt("IsUsedHotel1Room2", 1);
    StartHotel(CleanerText(1, 4, 0));
    // The predicate never holds, so this simply runs one second; the -1 it returns is of no
    // interest.
    FramesUntil([] { return false; }, 60);
    EXPECT_EQ(CleanerState(1), "CleanerIdleState");
    EXPECT_TRUE(IsOfferedItem(Spot(2, 0)));
    // Still the full 2 seconds: nobody has worked on the spot. It is checked again at the end,
    // after the cleaner has finished a round in its own area.
    EXPECT_EQ(Spot(2, 0).Model().Duration, 2.0f);

    // Makes room 0 dirty by hand while the cleaner is idle. The offer itself must wake it, since
    // no frame passes before the next check.
    Room(0).SwitchToState(std::make_unique<Game::Level::RoomUsedState>());
    EXPECT_EQ(Target(1), &Spot(0, 0)) << "its own area's spot, offered after the other";
    ASSERT_GT(FramesUntil([&] { return RoomState(0) == "RoomAvailableState"; }), 0);
    ASSERT_GT(FramesUntil([&] { return StateOf<CleanerIdleState>(1) != nullptr; }), 0);
    EXPECT_EQ(RoomState(2), "RoomUsedState");
    EXPECT_EQ(Spot(2, 0).Model().Duration, 2.0f);
}

TEST_F(CleanerStatesTest, ASpotThePlayerLeftHalfCleanTakesOnlyTheRest) {
    Store().SetInt("IsUsedHotel1Room0", 1);
    SaveProgress(2);
    // Without the cleaning effect, which lets the same test cover a view whose effect reference is
    // missing.
    StartHotel(CleanerText(1, 4, 0, false));
    ASSERT_EQ(CleanerState(1), "CleanerReadyToPurchaseState");
    // The player steps on the spot, cleans 1.5 of its 2 seconds meanwhile the cleaner is hired,
    // and walks off: the spot is offered again with what is left.
    manager->RemoveItem(&Spot(0, 0));
    HireWithPlentyOfCash(1);
    ASSERT_EQ(CleanerState(1), "CleanerIdleState") << "nothing on offer when it was hired";
    // 2.0 - 1.5 leaves 0.5 s, which is 30 frames. The cleaner must go on from the spot's own
    // remaining time and not start the duration again.
    Spot(0, 0).Model().Duration -= 1.5f;
    manager->AddItem(&Spot(0, 0));
    ASSERT_EQ(Target(1), &Spot(0, 0)) << "taken over the moment it is offered again";

    ASSERT_GT(FramesUntil([&] { return StateOf<CleanerCleaningState>(1) != nullptr; }), 0);
    EXPECT_FALSE(CleaningEffectShows(1)) << "a cleaner without the effect cleans all the same";
    const int cleaning = FramesUntil([&] { return StateOf<CleanerCleaningState>(1) == nullptr; });
    EXPECT_NEAR(cleaning * kFrame, 0.5, kFrame + 1e-4);
    EXPECT_EQ(RoomState(0), "RoomAvailableState");
    // No other spot is dirty, so it is on its way home and not yet idle.
    EXPECT_EQ(CleanerState(1), "CleanerWalkHomeState");
}

struct TwoCleanersCase {
    const char* name;
    float secondHomeZ; // cleaner 2's home, at x 0
    bool secondHelps;  // it arrives while the first still cleans
};

class TwoCleanersTest : public CleanerStatesTest, public testing::WithParamInterface<TwoCleanersCase> {};

TEST_P(TwoCleanersTest, BothWalkToTheOneSpotAndTheRoomIsCleanedOnce) {
    const TwoCleanersCase& c = GetParam();
    Store().SetInt("IsPurchasedHotel1Cleaner1", 1);
    Store().SetInt("IsPurchasedHotel1Cleaner2", 1);
    Store().SetInt("IsUsedHotel1Room0", 1);
    // Cleaner 1 lives 1 unit from the spot at (0, 0, 2). Cleaner 2 has 4 units to walk from z -2
    // and 26 from z 28. At speed 4 that is roughly 0.25 s against 1 s or 6.5 s, while the cleaning
    // takes 2 s, so the second arrives during the work or well after it.
    StartHotel(CleanerText(1, 1, 2) + ", " + CleanerText(2, 0, c.secondHomeZ));
    CountFinished(Spot(0, 0));
    EXPECT_EQ(Target(1), &Spot(0, 0));
    EXPECT_EQ(Target(2), &Spot(0, 0)) << "the spot is on offer until one of them gets there";

    int availableEntries = 0;
    bool wasAvailable = false;
    bool bothCleaned = false;
    int frames = 0;
    // The predicate also keeps the books, which works because FramesUntil calls it once a frame.
    // It counts the changes to available rather than the frames spent there, so cleaning the room
    // a second time would show as 2. The limit of 2400 frames is 40 seconds, for the long walk
    // there and back.
    const int done = FramesUntil(
        [&] {
            const bool available = RoomState(0) == "RoomAvailableState";
            availableEntries += available && !wasAvailable ? 1 : 0;
            wasAvailable = available;
            bothCleaned = bothCleaned || (StateOf<CleanerCleaningState>(1) != nullptr &&
                                          StateOf<CleanerCleaningState>(2) != nullptr);
            // Only cleaner 1's time is measured, as it is the first to arrive in both cases.
            frames += StateOf<CleanerCleaningState>(1) != nullptr ? 1 : 0;
            return StateOf<CleanerIdleState>(1) != nullptr && StateOf<CleanerIdleState>(2) != nullptr;
        },
        2400);
    ASSERT_GT(done, 0);
    EXPECT_EQ(availableEntries, 1);
    // The late cleaner finds the time already used up and still reports, which is why the count is
    // 2 in both cases.
    EXPECT_EQ(finished, 2) << "each cleaner reports the spot; the room heeds the first";
    EXPECT_EQ(bothCleaned, c.secondHelps);
    if (c.secondHelps) {
        // Both count down the same remaining time. Alone for about 0.75 s, the first leaves 1.25
        // s, which two finish in about 0.63 s, so it cleans for some 1.4 s.
        EXPECT_LT(frames * kFrame, 2.0 - 0.1) << "two at work finish the spot sooner";
    } else {
        EXPECT_NEAR(frames * kFrame, 2.0, kFrame + 1e-4);
    }
    EXPECT_FALSE(IsOfferedItem(Spot(0, 0)));
    EXPECT_LE(HomeDistance(1), 0.05f);
    EXPECT_LE(HomeDistance(2), 0.05f);
}

// The two homes lie on either side of the 2 s of cleaning; a change to the speed or the cleaning
// time may need other distances.
INSTANTIATE_TEST_SUITE_P(Cases, TwoCleanersTest,
                         testing::Values(TwoCleanersCase{"SecondArrivesWhileTheFirstCleans", -2.0f, true},
                                         TwoCleanersCase{"SecondArrivesAfterTheEnd", 28.0f, false}),
                         [](const testing::TestParamInfo<TwoCleanersCase>& param) {
                             return param.param.name;
                         });

TEST_F(CleanerStatesTest, HiredWhileASpotWaitsItSetsOffAtOnce) {
    Store().SetInt("IsUsedHotel1Room0", 1);
    StartHotel(CleanerText(1, 4, 0));
    EXPECT_EQ(CleanerState(1), "CleanerHiddenState");
    EXPECT_FALSE(Cleaner(1).UnitView().gameObject().ActiveSelf());

    // Progress 2 is the cleaner's target, so the hidden cleaner must react to the report and open
    // its zone without a restart.
    manager->FireProgressChanged(2);
    ASSERT_EQ(CleanerState(1), "CleanerReadyToPurchaseState");
    EXPECT_TRUE(IsOfferedItem(Cleaner(1).ItemBuyUpdate()));
    EXPECT_EQ(Cleaner(1).ItemBuyUpdate().Model().Duration, 1.0f);
    EXPECT_EQ(Game::UI::LabelDump(Cleaner(1).View().HudView())["info"], "Cleaner");

    // A portion is 5 and the price 50. The 45 in cash pay for nine portions: the first leaves 45
    // to pay and the eight below leave 5, with no cash over.
    manager->Model.Cash = 45;
    Cleaner(1).ItemBuyUpdate().FirePlayerOnItem();
    EXPECT_EQ(Cleaner(1).Model().PricePurchase, 45) << "one portion at hotel level 1";
    EXPECT_EQ(CleanerState(1), "CleanerReadyToPurchaseState");
    for (int i = 0; i < 8; ++i) {
        Cleaner(1).ItemBuyUpdate().FirePlayerOnItem();
    }
    EXPECT_EQ(Cleaner(1).Model().PricePurchase, 5);
    EXPECT_EQ(manager->Model.Cash, 0);
    Cleaner(1).ItemBuyUpdate().FirePlayerOnItem();
    EXPECT_EQ(CleanerState(1), "CleanerReadyToPurchaseState") << "no cash, nothing moves";

    // More than the 5 still due: only the rest is taken, 100 - 5 = 95, and the hire is completed.
    manager->Model.Cash = 100;
    Cleaner(1).ItemBuyUpdate().FirePlayerOnItem();
    EXPECT_EQ(manager->Model.Cash, 95);
    EXPECT_TRUE(Cleaner(1).Model().IsPurchased);
    EXPECT_EQ(OnDisk()["IsPurchasedHotel1Cleaner1"], "1");
    EXPECT_EQ(Target(1), &Spot(0, 0)) << "hired, it walks to the waiting spot at once";
    EXPECT_TRUE(Cleaner(1).UnitView().gameObject().ActiveSelf());
    // The search starts at the character, and the Hire object is its first child with a particle
    // system. Exactly one play, although the state has changed several times.
    EXPECT_EQ(
        Cleaner(1).UnitView().gameObject().GetComponentInChildren<Platform::ParticleSystem>()->PlayCount(), 1)
        << "the hire effect plays on the character";
    EXPECT_FALSE(IsOfferedItem(Cleaner(1).ItemBuyUpdate())) << "its upgrade waits for progress 3";
    EXPECT_FALSE(Cleaner(1).View().HudView()->gameObject().ActiveSelf());
}

TEST_F(CleanerStatesTest, UpgradesOpenWithProgressAnywhereOnItsRoundAndSpeedUpItsNextWalk) {
    Store().SetInt("IsPurchasedHotel1Cleaner1", 1);
    Store().SetInt("IsPurchasedHotel1Room1", 1);
    Store().SetInt("IsUsedHotel1Room1", 1);
    StartHotel(CleanerText(1, 4, 0));
    // Room 0 is clean, so the first dirty spot is in room 1, and the cleaner is walking when the
    // progress changes.
    ASSERT_EQ(Target(1), &Spot(1, 0));
    EXPECT_FALSE(IsOfferedItem(Cleaner(1).ItemBuyUpdate()));

    // Reported while the cleaner is in its walking state: the upgrade must open there too, and not
    // only when it is idle at home.
    manager->FireProgressChanged(3);
    SaveProgress(3);
    EXPECT_TRUE(IsOfferedItem(Cleaner(1).ItemBuyUpdate())) << "open while the cleaner walks";
    EXPECT_TRUE(Cleaner(1).View().HudView()->gameObject().ActiveSelf());
    EXPECT_EQ(Game::UI::LabelDump(Cleaner(1).View().HudView())["info"], "Speed");

    // The upgrade costs 20, paid in at most four portions of 5, so 980 remains. The loop stops as
    // soon as the level has risen.
    manager->Model.Cash = 1'000;
    for (int i = 0; i < 4 && Cleaner(1).Model().Lvl == 0; ++i) {
        Cleaner(1).ItemBuyUpdate().FirePlayerOnItem();
    }
    EXPECT_EQ(Cleaner(1).Model().Lvl, 1);
    EXPECT_EQ(manager->Model.Cash, 980);
    EXPECT_EQ(OnDisk()["LvlHotel1Cleaner1"], "1");
    EXPECT_EQ(Cleaner(1).Model().Speed, 6.0f);
    EXPECT_TRUE(Cleaner(1).Model().IsMaxed);
    EXPECT_FALSE(IsOfferedItem(Cleaner(1).ItemBuyUpdate())) << "the last level: no further upgrade";
    EXPECT_FALSE(Cleaner(1).View().HudView()->gameObject().ActiveSelf());
    // One more step on the zone after the last level, although the zone is no longer offered: the
    // payment itself must also refuse.
    Cleaner(1).ItemBuyUpdate().FirePlayerOnItem();
    EXPECT_EQ(manager->Model.Cash, 980) << "a maxed cleaner takes no cash";

    // The model already says 6, but the agent gets its speed when a walk begins, so the current
    // one goes on at 4.
    EXPECT_EQ(Cleaner(1).UnitView().NavMeshAgent()->Speed, 4.0f) << "the walk under way keeps its speed";
    // Target gives the spot while walking and while cleaning alike, so the walking state is asked
    // for as well to catch the start of the second walk.
    ASSERT_GT(FramesUntil([&] { return Target(1) == &Spot(1, 1) && StateOf<CleanerWalkToItemState>(1); }), 0);
    EXPECT_EQ(Cleaner(1).UnitView().NavMeshAgent()->Speed, 6.0f) << "the next walk is faster";
    ASSERT_GT(FramesUntil([&] { return StateOf<CleanerIdleState>(1) != nullptr; }), 0);
    EXPECT_EQ(RoomState(1), "RoomAvailableState");
}

// The cleaning state ticks no more once the hotel is left: under the sanitizer a tick that
// reached it after the module freed it would fail.
TEST_F(CleanerStatesTest, LeavingTheHotelMidCleanStopsTheCleaner) {
    Store().SetInt("IsPurchasedHotel1Cleaner1", 1);
    Store().SetInt("IsUsedHotel1Room0", 1);
    StartHotel(CleanerText(1, 4, 0));
    // Waits until the cleaning has begun, so the state that counts down each frame is the active
    // one when the hotel is left.
    ASSERT_GT(FramesUntil([&] { return StateOf<CleanerCleaningState>(1) != nullptr; }), 0);
    Stop();
    // A few frames after the stop, in which a tick still registered by the cleaning state would be
    // called.
    Tick(kFrame, 5);
    // There is no value to compare: getting here without a crash or a sanitizer report is the
    // result.
    SUCCEED();
}

} // namespace
