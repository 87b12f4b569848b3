// The reception on the fixture hotel: the flow signal fills the line, desks reserve rooms and
// count down, the hand-over sends the front customer to its room and pays the entrance fee, the
// guest sleeps and walks out, and receptionists serve desks on their own.

#include "level/reception/ReceptionFixture.h"

#include <gmock/gmock.h>

namespace {

using Game::Level::UnitController;
using Game::Level::UnitInRoomState;
using Game::Level::UnitReceptionState;
using Game::Level::UnitWalkState;
using Game::Level::UnitWalkToRemoveState;
using Game::Level::UnitWalkToRoomState;
using ReceptionTest::ReceptionFixture;

constexpr double Frame = 1.0 / 60.0;

class ReceptionModuleTest : public ReceptionFixture {};

TEST_F(ReceptionModuleTest, NothingHappensBeforeTheFlowSignalThenEveryLinePlaceGetsACustomerAtOnce) {
    StartHotel();
    Tick(Frame, 10);
    EXPECT_TRUE(reception->Customers().empty());
    EXPECT_FALSE(Desk(0).inService);
    EXPECT_EQ(Desk(0).room, nullptr);
    EXPECT_TRUE(Room(0).IsAvailable);
    // The manager knows the reception from its start, before the flow signal.
    EXPECT_EQ(manager->Reception, &Reception());

    CallFlow();
    // No tick lies between the signal and this check: the line is filled inside the call.
    ASSERT_EQ(reception->Customers().size(), 3u);
    for (int place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        UnitController* unit = InLine(place);
        ASSERT_TRUE(IsIn<UnitWalkState>(unit));
        EXPECT_EQ(unit->View().Position(), glm::vec3(0, 0, -20)) << "from the spawn point";
        // The cast is sound because IsIn was asserted just above. The reception stands at z = -10
        // and the places follow at steps of one, so place 2 ends at -13.
        EXPECT_EQ(static_cast<const UnitWalkState*>(unit->CurrentState())->EndPosition(),
                  glm::vec3(0, 0, -11 - place));
    }
    // Added together, because the test does not fix which look a customer gets.
    EXPECT_EQ(InUse("Blue") + InUse("Green"), 3);
    EXPECT_TRUE(Desk(0).inService);
    EXPECT_FALSE(Desk(1).inService) << "with no receptionist only desk 0 is in service";
}

TEST_F(ReceptionModuleTest, ADeskReservesARoomAndStartsCountingBeforeTheCustomerArrives) {
    StartHotel();
    CallFlow();
    // The signal puts the desk in service, but a room is reserved only by a tick.
    Tick(Frame);
    EXPECT_EQ(Desk(0).room, &Room(0)) << "the first available room";
    EXPECT_FALSE(Room(0).IsAvailable);
    EXPECT_EQ(Desk(0).spot->Model().Duration, 2.0f);
    EXPECT_EQ(Desk(0).spot->Model().DurationNominal, 2.0f);
    EXPECT_TRUE(IsOfferedItem(*Desk(0).spot)) << "the player can serve it";
    EXPECT_TRUE(IsIn<UnitWalkState>(InLine(0))) << "the customer is still on its way";
    Tick(Frame, 5);
    EXPECT_EQ(Desk(0).spot->Model().Duration, 2.0f) << "only the player or a receptionist counts it down";
    // Room 0 is reserved and room 1 is not bought, so no room is left to find.
    EXPECT_EQ(manager->FindAvailableRoom(), nullptr);
}

TEST_F(ReceptionModuleTest, AWaitingDeskReservesARoomOnTheTickAfterItsLastSpotIsClean) {
    // Stored before the start, so room 0 loads as used and the desk has nothing to reserve.
    Store().SetInt("IsUsedHotel1Room0", 1);
    StartHotel();
    CallFlow();
    Tick(Frame);
    ASSERT_EQ(RoomState(0), "RoomUsedState");
    EXPECT_EQ(Desk(0).room, nullptr) << "no free room: the desk waits";
    EXPECT_FALSE(IsOfferedItem(*Desk(0).spot));

    // Room 0 has a single spot, so this one cleaning makes it available again.
    Clean(*Room(0).Items()[0]);
    EXPECT_TRUE(Room(0).IsAvailable);
    EXPECT_EQ(Desk(0).room, nullptr) << "reserved on the tick, not in the cleaning's call";
    Tick(Frame);
    EXPECT_EQ(Desk(0).room, &Room(0));
    EXPECT_FALSE(Room(0).IsAvailable);
    EXPECT_EQ(Desk(0).spot->Model().Duration, 2.0f);
    EXPECT_TRUE(IsOfferedItem(*Desk(0).spot));
}

TEST_F(ReceptionModuleTest, ADeskLeftMidCountKeepsItsRoomAndItsRemainingTime) {
    StartHotel();
    CallFlow();
    Tick(Frame);
    // The player stands on the desk for 0.75 s and walks off: the spot comes back with what is left.
    manager->RemoveItem(Desk(0).spot);
    // Takes 0.75 from the full 2 seconds. The ten ticks that follow must neither restore the count
    // nor run it down further, so exactly 1.25 remains.
    Desk(0).spot->Model().Duration -= 0.75f;
    manager->AddItem(Desk(0).spot);
    Tick(Frame, 10);
    EXPECT_EQ(Desk(0).room, &Room(0));
    EXPECT_FLOAT_EQ(Desk(0).spot->Model().Duration, 1.25f);
    EXPECT_TRUE(IsOfferedItem(*Desk(0).spot));
    EXPECT_EQ(Reception().Model().Cash, 0);
}

TEST_F(ReceptionModuleTest, TheHandOverSendsTheFrontCustomerToItsRoomAndPaysTheEntranceFee) {
    StartHotel();
    CallFlow();
    Tick(Frame);
    // Taken before serving, because the hand-over moves the line up and InLine(0) then names
    // another customer.
    UnitController* front = InLine(0);
    UnitController* second = InLine(1);
    UnitController* third = InLine(2);

    Serve(0);
    EXPECT_TRUE(IsIn<UnitWalkToRoomState>(front));
    // TryGetValue gives a pointer to the stored room, or null for a customer without one.
    EXPECT_EQ(*manager->CustomerRoomMap.TryGetValue(front), &Room(0));
    EXPECT_EQ(front->Area, 1);
    EXPECT_EQ(InLine(0), second);
    EXPECT_EQ(InLine(1), third);
    ASSERT_NE(InLine(2), nullptr) << "the emptied last place is filled at once";
    EXPECT_EQ(InLine(2)->View().Position(), glm::vec3(0, 0, -20));
    EXPECT_EQ(static_cast<const UnitWalkState*>(second->CurrentState())->EndPosition(), glm::vec3(0, 0, -11));
    // Three in the line and one on the way to its room.
    EXPECT_EQ(reception->Customers().size(), 4u);
    EXPECT_EQ(Reception().Model().Cash, 5) << "the room's entrance fee";
    EXPECT_EQ(OnDisk()["CashHotel1Reception0"], "5");
    EXPECT_EQ(Desk(0).room, nullptr);
    Tick(Frame);
    EXPECT_EQ(Desk(0).room, nullptr) << "room 1 is not bought and room 0 is taken";
}

TEST_F(ReceptionModuleTest, TheGuestSleepsForTheStayAndLeavesBeforeTheRoomTurnsUsedInTheSameFrame) {
    StartHotel();
    CallFlow();
    Tick(Frame);
    UnitController* guest = InLine(0);
    Serve(0);
    // A room upgraded after the hand-over: the reception got the old fee, the room gets the new.
    manager->Model.Cash = 1'000;
    for (int i = 0; i < 10 && Room(0).Model().Lvl == 0; ++i) {
        Room(0).ItemBuyUpdate().FirePlayerOnItem();
    }
    ASSERT_EQ(Room(0).Model().Lvl, 1);

    Arrive(*guest);
    ASSERT_TRUE(IsIn<UnitInRoomState>(guest));
    EXPECT_EQ(RoomState(0), "RoomOccupiedState");

    // The room's stay end tells its model; by then the guest must already be on its way out.
    struct StayEndWatch : Core::IObserver {
        const UnitController* guest = nullptr;
        // Matches no real cash amount until the fee is filled in below.
        int paidAt = -1;
        bool guestLeftFirst = false;
        void OnObjectChanged(Core::IObservable& observable) override {
            // Valid because the watch is added to a room's model and to nothing else.
            const auto& model = static_cast<const Game::Domain::RoomModel&>(observable);
            if (model.Cash == paidAt) {
                guestLeftFirst = IsIn<UnitWalkToRemoveState>(guest);
            }
        }
    } watch;
    watch.guest = guest;
    // Read after the upgrade, so it is the new fee. The room has earned nothing yet, and its cash
    // therefore equals the fee exactly when the stay is paid.
    watch.paidAt = Room(0).Model().StayFee;
    Room(0).Model().AddObserver(&watch);

    manager->Model.Cash = 0;
    // Waits a little over six seconds at most. Stopping in the very frame in which the guest turns
    // to leave is what lets the next checks compare guest and room within one frame.
    for (int i = 0; i < 6 * 60 + 5 && !IsIn<UnitWalkToRemoveState>(guest); ++i) {
        Tick(Frame);
    }
    ASSERT_TRUE(IsIn<UnitWalkToRemoveState>(guest));
    EXPECT_EQ(RoomState(0), "RoomUsedState") << "both stays end in the same frame";
    EXPECT_EQ(guest->Area, -1);
    EXPECT_EQ(manager->CustomerRoomMap.TryGetValue(guest), nullptr);
    // The reception still holds the 5 paid at the hand-over, and the upgrade in between does not
    // change it. The room holds the 14 of its own stay fee.
    EXPECT_EQ(Reception().Model().Cash, 5);
    EXPECT_EQ(Room(0).Model().Cash, 14);
    // The watch is a local object that the model knows by pointer, so it is taken off again before
    // it goes out of scope.
    Room(0).Model().RemoveObserver(&watch);
    EXPECT_TRUE(watch.guestLeftFirst) << "the guest's handler runs before the room's";

    const int inUse = InUse("Blue") + InUse("Green");
    // Reaching the exit removes the guest: the customers drop from four to the three in the line,
    // and one view fewer is in use.
    Arrive(*guest);
    EXPECT_EQ(reception->Customers().size(), 3u);
    EXPECT_EQ(InUse("Blue") + InUse("Green"), inUse - 1) << "its view went back to its pool";
}

TEST_F(ReceptionModuleTest, TwoDesksAndOneFreeRoomGiveItToDeskZero) {
    // Level 2 gives both desks a receptionist, so both are in service and compete for the one free
    // room.
    SaveReceptionLvl(2);
    StartHotel();
    CallFlow();
    EXPECT_EQ(Reception().Model().ReceptionistCount, 2) << "clamped to the desks and written back";
    EXPECT_EQ(Reception().Model().ItemsToShow, 2);
    ASSERT_EQ(reception->Receptionists().size(), 2u);
    EXPECT_EQ(InUse("Staff"), 2);
    EXPECT_TRUE(IsIn<UnitReceptionState>(reception->Receptionists()[1].get()));
    Tick(Frame);
    EXPECT_EQ(Desk(0).room, &Room(0));
    // Desk 1 waits without a room, since room 1 is not bought.
    EXPECT_EQ(Desk(1).room, nullptr);
    EXPECT_FALSE(IsOfferedItem(*Desk(0).spot)) << "a receptionist's desk is never offered";
}

TEST_F(ReceptionModuleTest, AReceptionistServesItsDeskOnItsOwn) {
    SaveReceptionLvl(1);
    StartHotel();
    CallFlow();
    ASSERT_EQ(reception->Receptionists().size(), 1u);
    // The receptionist is placed at its desk straight away and does not walk there.
    EXPECT_EQ(reception->Receptionists()[0]->View().Position(), Desk(0).spot->Transform().Position());
    EXPECT_FALSE(Desk(1).inService);
    UnitController* front = InLine(0);
    // The first tick reserves the room and sets the count to 2 seconds; two ticks of one second
    // then run it out. Nobody calls Serve here.
    Tick(Frame);
    Tick(1.0, 2);
    EXPECT_TRUE(IsIn<UnitWalkToRoomState>(front));
    EXPECT_EQ(Reception().Model().Cash, 5);
}

TEST_F(ReceptionModuleTest, UpgradingTheReceptionHiresAReceptionistAtDeskZero) {
    StartHotel();
    CallFlow();
    Tick(Frame);
    ASSERT_TRUE(IsOfferedItem(*Desk(0).spot));
    manager->Model.Cash = 1'000;
    // Pays into the zone until the level rises, with at most ten tries.
    for (int i = 0; i < 10 && Reception().Model().Lvl == 0; ++i) {
        Reception().ItemBuyUpdate().FirePlayerOnItem();
    }
    ASSERT_EQ(Reception().Model().Lvl, 1);
    EXPECT_EQ(OnDisk()["LvlHotel1Reception0"], "1");
    ASSERT_EQ(reception->Receptionists().size(), 1u);
    EXPECT_FALSE(IsOfferedItem(*Desk(0).spot)) << "taken from the player";
    // Read after the hiring, so that the half-second tick is the only thing between the two
    // values. The receptionist takes over the running count and does not begin a new one.
    const float left = Desk(0).spot->Model().Duration;
    Tick(0.5);
    EXPECT_FLOAT_EQ(Desk(0).spot->Model().Duration, left - 0.5f) << "the receptionist goes on from there";
}

TEST_F(ReceptionModuleTest, ADeskFinishingWithNobodyInFrontGivesItsRoomBack) {
    StartHotel();
    CallFlow();
    Tick(Frame);
    // Empties the front place by hand, leaving the customer itself in the module's list. The desk
    // still holds its reserved room when it finishes.
    Reception().Line().PlaceUnitMap()[0].second = nullptr;
    Serve(0);
    EXPECT_TRUE(Room(0).IsAvailable);
    // With nobody to send there is no entrance fee either, and the room is free again before the
    // next tick.
    EXPECT_EQ(Reception().Model().Cash, 0);
    Tick(Frame);
    EXPECT_EQ(Desk(0).room, &Room(0)) << "reserved again for the next customer";
}

// A customer who walked out is kept and, from the next frame on, becomes the next new customer:
// it must start as a fresh one does (from the spawn point, walking to its line place, no area,
// the look of its new view), not as the guest it was.
TEST_F(ReceptionModuleTest, ACustomerWhoLeftComesBackAsAFreshNewCustomer) {
    // The first half takes one guest through its whole visit: served, slept, walked out and
    // removed. The second half brings the same controller back into the line.
    StartHotel();
    CallFlow();
    Tick(Frame);
    UnitController* guest = InLine(0);
    Serve(0);
    Tick(Frame);
    Arrive(*guest);
    for (int i = 0; i < 6 * 60 + 5 && !IsIn<UnitWalkToRemoveState>(guest); ++i) {
        Tick(Frame);
    }
    ASSERT_TRUE(IsIn<UnitWalkToRemoveState>(guest));
    // The mark of a guest on its way out. The fresh customer must show 0 instead, which proves
    // that the old value was reset.
    ASSERT_EQ(guest->Area, -1);
    Arrive(*guest);
    ASSERT_EQ(reception->Customers().size(), 3u);
    for (const auto& spot : Room(0).Items()) {
        // Spots of other kinds in the room are passed over; cleaning the Clean ones makes it
        // available.
        if (spot->Type() == Game::Level::ItemType::Clean) {
            Clean(*spot);
        }
    }
    // This tick does two things: desk 0 reserves the cleaned room, and the customer who left
    // becomes free to be taken again.
    Tick(Frame);

    ASSERT_EQ(Desk(0).room, &Room(0)) << "the room is clean again";
    // The hand-over empties the last place, which is filled within the same call, now by the kept
    // controller.
    Serve(0);
    ASSERT_EQ(reception->Customers().size(), 4u);
    // The latest customer stands at the end of the list.
    UnitController* newcomer = reception->Customers().back().get();
    EXPECT_EQ(newcomer, guest) << "the controller is taken again";
    ASSERT_TRUE(IsIn<UnitWalkState>(newcomer));
    EXPECT_EQ(newcomer->View().Position(), glm::vec3(0, 0, -20)) << "from the spawn point";
    EXPECT_EQ(static_cast<const UnitWalkState*>(newcomer->CurrentState())->EndPosition(),
              glm::vec3(0, 0, -13))
        << "to the last line place";
    EXPECT_EQ(newcomer->Area, 0);
    EXPECT_EQ(InLine(2), newcomer);
    EXPECT_EQ(InUse("Blue") + InUse("Green"), 4);
    // Its entry from the last stay must be gone, or the newcomer would count as having a room
    // before being served.
    EXPECT_EQ(manager->CustomerRoomMap.TryGetValue(newcomer), nullptr);
}

TEST_F(ReceptionModuleTest, DisposeReturnsEveryCustomerAndReceptionistToItsPool) {
    SaveReceptionLvl(1);
    StartHotel();
    CallFlow();
    Tick(Frame);
    // Leaves one customer on its way to a room besides those in the line, so the dispose has to
    // clear both sorts as well as the receptionist.
    Serve(0);
    ASSERT_GT(InUse("Blue") + InUse("Green"), 0);
    // Fetched beforehand, because Desk() goes through the module that StopReception gives up.
    Game::Level::ItemController* desk = Desk(0).spot;
    StopReception();
    EXPECT_EQ(InUse("Blue") + InUse("Green"), 0);
    EXPECT_EQ(InUse("Staff"), 0);
    EXPECT_EQ(manager->Reception, nullptr);
    // The customer who had been sent to room 0 must not stay in the map once its view is back in
    // the pool.
    EXPECT_TRUE(manager->CustomerRoomMap.IsEmpty());
    EXPECT_FALSE(IsOfferedItem(*desk));
}

TEST_F(ReceptionModuleTest, TheDumpShowsTheDesksAndTheLine) {
    StartHotel();
    CallFlow();
    Tick(Frame);
    const nlohmann::ordered_json view = Reception().DumpView();
    ASSERT_EQ(view["desks"].size(), 2u);
    EXPECT_EQ(view["desks"][0]["inService"], true);
    // A reserved room appears under its name, while a desk without one shows null.
    EXPECT_EQ(view["desks"][0]["room"], "Hotel1Room0");
    EXPECT_EQ(view["desks"][0]["duration"], 2.0);
    EXPECT_EQ(view["desks"][1]["room"], nullptr);
    // One flag for each place, front first, true where a customer holds it.
    EXPECT_EQ(view["line"], nlohmann::ordered_json::parse("[true, true, true]"));
}

} // namespace
