// The toilet blocks on the fixture hotel: where a guest goes after its stay, the line of a block,
// the fee and the visits of a cabin, the paper it needs and the player stopping next to it.

#include "level/toilet/ToiletFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Game::Level::ItemController;
using Game::Level::ItemToiletController;
using Game::Level::UnitController;
using Game::Level::UnitIdleState;
using Game::Level::UnitInToiletCabineState;
using Game::Level::UnitWalkState;
using Game::Level::UnitWalkToCabineState;
using Game::Level::UnitWalkToRemoveState;

// Sends guests and the player to toilet blocks and checks both the live state and the saved values
// after each step. Most tests fill the store with Buy or SaveVisits and then call StartHotel,
// because the cabin states expected right after the start rest on what was saved. EndStays then
// sends the guests off, and Arrive and Tick carry them into a cabin and through a visit. Guests
// are served in the order they were made, so the expectations depend on that order.
class Toilets : public ToiletTest::ToiletFixture {
protected:
    // Names the state by its dynamic type. The null check has to come first, because typeid on a
    // dereferenced null pointer throws.
    std::string ToiletState(int number) const {
        const Game::Level::ToiletState* state = Toilet(number).CurrentState();
        return state != nullptr ? std::string(::Core::ShortTypeName(typeid(*state))) : "none";
    }
};

TEST_F(Toilets, AGuestTakesAFreeCabinWhileOthersWaitAndTheLineMovesUpWhenOneFrees) {
    Buy({1});
    StartHotel();
    ASSERT_EQ(ToiletState(1), "ToiletPurchasedState");
    // Someone already waits at the front of the line.
    UnitController& waiting = Guest();
    // Out of the room map, idle and on the first line place, this guest takes no part in the rush
    // of EndStays; only a freed cabin can move it.
    manager->CustomerRoomMap.Remove(&waiting);
    waiting.SwitchToState(std::make_unique<UnitIdleState>());
    Toilet(1).Line().SetCustomer(Toilet(1).Line().PlaceUnitMap()[0].first, &waiting);

    UnitController& first = Guest();
    UnitController& second = Guest();
    UnitController& third = Guest();
    UnitController& fourth = Guest();
    // Four guests meet two cabins and one open line place: first and second get the cabins, third
    // gets place 1 because place 0 is held, and fourth goes home.
    EndStays();
    EXPECT_EQ(WalksTo(first), &Cabin(1, 0)) << "a free cabin, whoever waits";
    EXPECT_EQ(WalksTo(second), &Cabin(1, 1));
    EXPECT_FALSE(IsFree(1, 0));
    EXPECT_FALSE(IsFree(1, 1));
    EXPECT_TRUE(IsIn<UnitIdleState>(waiting)) << "the line is served only when a cabin frees";
    EXPECT_EQ(InLine(1, 0), &waiting);
    EXPECT_EQ(InLine(1, 1), &third);
    EXPECT_TRUE(IsIn<UnitWalkState>(third));
    EXPECT_TRUE(IsIn<UnitWalkToRemoveState>(fourth)) << "the line is full";
    EXPECT_EQ(Toilet(1).Model().Cash, 0) << "nobody has paid yet";

    // third reaches its line place before a cabin frees, so the walk state found on it later is a
    // new walk to the front, not the rest of the first one.
    Arrive(third);
    Arrive(first);
    ASSERT_TRUE(IsIn<UnitInToiletCabineState>(first));
    Tick(Toilet(1).Model().StayDuration);
    EXPECT_TRUE(IsIn<UnitWalkToRemoveState>(first));
    EXPECT_EQ(Toilet(1).Model().Cash, 5) << "the fee of one visit";
    EXPECT_EQ(Store().GetInt("CashHotel1WC1", 0), 5);
    // In the frame the cabin frees: the front guest walks to it and the others move up.
    EXPECT_EQ(WalksTo(waiting), &Cabin(1, 0));
    EXPECT_FALSE(IsFree(1, 0));
    EXPECT_EQ(InLine(1, 0), &third);
    EXPECT_EQ(InLine(1, 1), nullptr);
    ASSERT_TRUE(IsIn<UnitWalkState>(third));
    EXPECT_EQ(dynamic_cast<const UnitWalkState&>(*third.CurrentState()).EndPosition(),
              Toilet(1).Line().PlaceUnitMap()[0].first->Position());
}

struct ChoiceCase {
    const char* name;
    std::vector<int> bought;
    int area;
    int toilet; // the block whose cabins and line take the guests; 0: none, all go home
};

class ToiletChoice : public Toilets, public testing::WithParamInterface<ChoiceCase> {};

// Five guests of the area leave their room together: two cabins and two line places of the first
// bought block of their area take four, the fifth goes home; no other block gets anyone.
TEST_P(ToiletChoice, OnlyTheFirstBoughtBlockOfTheGuestsAreaTakesThem) {
    Buy(GetParam().bought);
    StartHotel();
    std::vector<UnitController*> five;
    // The order of creation decides who gets what: five[0] and five[1] the cabins, five[2] and
    // five[3] the line, and five[4] is left over.
    for (int i = 0; i < 5; ++i) {
        five.push_back(&Guest(GetParam().area));
    }
    EndStays();
    int home = 0;
    for (const UnitController* guest : five) {
        home += IsIn<UnitWalkToRemoveState>(*guest) ? 1 : 0;
    }
    const int served = GetParam().toilet;
    EXPECT_EQ(home, served == 0 ? 5 : 1);
    // Block 3 is bought in no case. A block that takes nobody must still report both cabins free,
    // its second line place empty and no cash.
    for (const int number : {1, 2, 3}) {
        SCOPED_TRACE("toilet " + std::to_string(number));
        const bool takes = number == served;
        EXPECT_EQ(IsFree(number, 0), !takes);
        EXPECT_EQ(IsFree(number, 1), !takes);
        EXPECT_EQ(InLine(number, 1) != nullptr, takes);
        EXPECT_EQ(Toilet(number).Model().Cash, 0);
    }
    if (served != 0) {
        EXPECT_EQ(WalksTo(*five[0]), &Cabin(served, 0));
        EXPECT_EQ(InLine(served, 0), five[2]);
    }
}

// The first two rows show that blocks 1 and 2 both serve area 1. The third buys the same two but
// takes its guests from area 2, so all five go home past free cabins.
INSTANTIATE_TEST_SUITE_P(Cases, ToiletChoice,
                         testing::Values(ChoiceCase{"TheFirstOfTwoBought", {1, 2}, 1, 1},
                                         ChoiceCase{"TheSecondWhenTheFirstIsNotBought", {2}, 1, 2},
                                         ChoiceCase{"NoneBoughtInTheArea", {1, 2}, 2, 0}),
                         [](const testing::TestParamInfo<ChoiceCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(Toilets, VisitsAreSavedPerCabinAndACabinOutOfPaperWaitsForARoll) {
    Buy({1});
    // Five visits use up a cabin's paper: cabin 0 starts one visit short of that, cabin 1 with
    // none left.
    SaveVisits(1, 0, 4);
    SaveVisits(1, 1, 5);
    std::vector<ItemController*> added;
    StartHotel();
    // The listener is added after the start, so the cabin offered on loading is not in the list;
    // it holds only what runs out later, in that order.
    manager->ITEM_ADDED.Add(::Core::Delegate<void(ItemController*)>::BindLambda(
        &added, [&added](ItemController* item) { added.push_back(item); }));
    ItemToiletController& last = Cabin(1, 0);
    ItemToiletController& empty = Cabin(1, 1);

    // Loaded at the most visits: it shows it needs paper and is offered for a delivery at once.
    EXPECT_TRUE(IsFree(1, 0));
    EXPECT_EQ(Look(1, 0), "available");
    EXPECT_FALSE(IsOfferedItem(last));
    EXPECT_FALSE(IsFree(1, 1));
    EXPECT_EQ(Look(1, 1), "used");
    EXPECT_TRUE(IsOfferedItem(empty));
    EXPECT_FLOAT_EQ(empty.Model().Duration, 0.3f);
    EXPECT_FLOAT_EQ(empty.Model().DurationNominal, 0.3f);

    UnitController& first = Guest();
    UnitController& second = Guest();
    EndStays();
    EXPECT_EQ(WalksTo(first), &last);
    EXPECT_EQ(InLine(1, 0), &second) << "the cabin without paper takes nobody";

    // The roll lands: the cabin starts again from 0, leaves the offer and takes the front guest.
    Deliver(empty);
    EXPECT_EQ(empty.VisitsCount, 0);
    EXPECT_EQ(SavedVisits(1, 1), 0);
    EXPECT_EQ(Look(1, 1), "available");
    EXPECT_FALSE(IsOfferedItem(empty));
    EXPECT_EQ(WalksTo(second), &empty);
    EXPECT_FALSE(IsFree(1, 1)) << "taken at once";
    EXPECT_EQ(InLine(1, 0), nullptr);

    // The last visit on the first cabin's paper: it is offered and announced.
    Arrive(first);
    Tick(3.0);
    EXPECT_EQ(SavedVisits(1, 0), 5);
    EXPECT_EQ(SavedVisits(1, 1), 0) << "each cabin keeps its own count";
    EXPECT_FALSE(IsFree(1, 0));
    EXPECT_EQ(Look(1, 0), "used");
    EXPECT_TRUE(IsOfferedItem(last));
    EXPECT_THAT(added, testing::ElementsAre(&last));

    // A refilled cabin that runs out again is announced again.
    empty.VisitsCount = 4;
    // With the count set to 4 by hand, one visit is enough to reach 5; second has been heading
    // here since the delivery.
    Arrive(second);
    Tick(3.0);
    EXPECT_EQ(SavedVisits(1, 1), 5);
    EXPECT_THAT(added, testing::ElementsAre(&last, &empty));
    EXPECT_EQ(Toilet(1).Model().Cash, 10);
    EXPECT_EQ(Store().GetInt("CashHotel1WC1", 0), 10);
}

TEST_F(Toilets, ACustomerOpensTheDoorNearTheCabinAndClosesItInside) {
    Buy({1});
    StartHotel();
    UnitController& guest = Guest();
    guest.View().SetPosition({0.0f, 0.0f, -20.0f});
    EndStays();
    const Game::Level::ItemToiletCabineView& view = Cabin(1, 0).View();
    const auto door = [this] { return Toilet(1).DumpView()["cabins"][0]["door"].get<std::string>(); };
    Tick(1.0 / 60.0);
    EXPECT_EQ(door(), "closed") << "far from the cabin";
    const glm::vec3 seat = view.CustomerPosition();
    EXPECT_EQ(dynamic_cast<const UnitWalkState&>(*guest.CurrentState()).EndPosition(),
              glm::vec3(seat.x, 0.0f, seat.z))
        << "on the floor below the customer point";
    // Moving the guest by hand skips the walk: 1.5 from the seat is near enough for the door to
    // open on the next frame, before the guest arrives.
    guest.View().SetPosition(glm::vec3(seat.x, 0.0f, seat.z - 1.5f));
    Tick(1.0 / 60.0);
    EXPECT_EQ(door(), "open");
    Arrive(guest);
    ASSERT_TRUE(IsIn<UnitInToiletCabineState>(guest));
    EXPECT_EQ(door(), "closed");
    const glm::quat facing = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared; near 1 means the same facing.
    EXPECT_GT(std::abs(glm::dot(guest.View().transform().Rotation(), facing)), 0.9999f)
        << "the cabin's angle";
    EXPECT_TRUE(view.ToiletParticle()->gameObject().ActiveSelf());
    Tick(3.0);
    EXPECT_EQ(door(), "open") << "as the customer leaves";
    EXPECT_FALSE(view.ToiletParticle()->gameObject().ActiveSelf());
    Tick(2.1);
    EXPECT_EQ(door(), "closed") << "a moment later";
}

TEST_F(Toilets, ThePlayerStoppingAtACabinOutOfPaperAsksForARollAndAtAFreeOneNot) {
    Buy({1});
    SaveVisits(1, 1, 5);
    StartHotel(true);
    std::vector<ItemToiletController*> asked;
    manager->ON_PLAYER_TRY_DROP_INVENTORY.Add(::Core::Delegate<void(ItemToiletController*)>::BindLambda(
        &asked, [&asked](ItemToiletController* cabin) { asked.push_back(cabin); }));
    const auto stopAt = [&](glm::vec3 position) {
        playerObject.transform().SetPosition(position);
        playerController->FireIdle();
    };
    stopAt(Cabin(1, 0).View().Position());
    EXPECT_THAT(asked, testing::IsEmpty()) << "a cabin with paper";
    // Reach is measured on the floor: offsets of 0.3 and 0.3 give about 0.42, which counts even 2
    // units up. The next stop, at 0.5 and 0.1, gives about 0.51 and is too far.
    stopAt(Cabin(1, 1).View().Position() + glm::vec3(0.3f, 2.0f, 0.3f));
    EXPECT_THAT(asked, testing::ElementsAre(&Cabin(1, 1)))
        << "within reach over the floor, whatever the height";
    stopAt(Cabin(1, 1).View().Position() + glm::vec3(0.5f, 0.0f, 0.1f));
    EXPECT_EQ(asked.size(), 1u) << "out of reach";
}

TEST_F(Toilets, AHiddenBlockIsForSaleOnceItsProgressIsReachedAndBoughtOnItsZone) {
    StartHotel();
    EXPECT_EQ(ToiletState(1), "ToiletHiddenState");
    EXPECT_FALSE(Active("Hotel1WC1/Furnished"));
    SaveProgress(5);
    manager->FireProgressChanged(5);
    ASSERT_EQ(ToiletState(1), "ToiletReadyToPurchaseState");
    EXPECT_EQ(ToiletState(3), "ToiletHiddenState") << "its area is not bought";
    EXPECT_TRUE(IsOfferedItem(Toilet(1).ItemBuyUpdate()));
    // Counting starts only now, so the list holds just what the purchase adds: a single entry of
    // 2.
    CountProgress();
    manager->Model.Cash = 1000;
    // How many events a purchase takes is left open; the limit of 100 turns one that does not
    // complete into a failed check instead of an endless loop.
    for (int i = 0; i < 100 && ToiletState(1) != "ToiletPurchasedState"; ++i) {
        Toilet(1).ItemBuyUpdate().FirePlayerOnItem();
    }
    EXPECT_EQ(ToiletState(1), "ToiletPurchasedState");
    EXPECT_EQ(Store().GetInt("IsPurchasedHotel1WC1", 0), 1);
    EXPECT_FALSE(IsOfferedItem(Toilet(1).ItemBuyUpdate()));
    EXPECT_TRUE(Active("Hotel1WC1/Furnished"));
    EXPECT_FALSE(Active("Hotel1WC1/Hud"));
    EXPECT_THAT(progressAdded, testing::ElementsAre(2));
    EXPECT_EQ(Look(1, 0), "available");
}

TEST_F(Toilets, EndingTheHotelWithGuestsOnTheWayToACabinAndInsideLeavesNothingBehind) {
    Buy({1, 2});
    SaveVisits(2, 0, 5);
    StartHotel();
    ItemToiletController& empty = Cabin(2, 0);
    ASSERT_TRUE(IsOfferedItem(empty));
    UnitController& inside = Guest();
    UnitController& walking = Guest();
    EndStays();
    Arrive(inside);
    ASSERT_TRUE(IsIn<UnitInToiletCabineState>(inside));
    ASSERT_EQ(WalksTo(walking), &Cabin(1, 1));

    StopToilets();
    EXPECT_THAT(manager->Toilets, testing::IsEmpty());
    EXPECT_FALSE(IsOfferedItem(empty)) << "no delivery is sent to a block that has ended";
    // A roll still on its way lands on a cabin that hears nothing any more.
    Deliver(empty);
    // Each tick is long enough to end a visit, so a guest still being followed would have left and
    // paid its fee by now.
    Tick(3.0);
    Tick(3.0);
    EXPECT_EQ(Store().GetInt("CashHotel1WC1", 0), 0) << "no fee of the ended hotel";
    // No visit was completed, so this cabin has no saved count and reads -1. The other keeps its
    // 5, since the late roll did not reset it.
    EXPECT_EQ(SavedVisits(1, 0), -1);
    EXPECT_EQ(SavedVisits(2, 0), 5);
}

} // namespace
