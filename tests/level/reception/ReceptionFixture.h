/*
 * Builds a small hotel with a reception from JSON text and gives tests short ways to act on it.
 * ReceptionText supplies the objects and ReceptionComponents the root components that refer to
 * them by id, so the ids in both must match. StartHotel loads the scene and starts the modules;
 * the line of customers stays empty until CallFlow gives the signal. After that a test reads desks
 * and places through the module and moves things on with Serve, Arrive and Tick. The module is
 * stopped before the base fixture is torn down.
 */
#pragma once

#include "level/reception/CustomerFlowTrigger.h"
#include "level/reception/ReceptionModule.h"
#include "level/room/RoomFixture.h"
#include "level/unit/UnitStates.h"
#include "ui/hud/ComponentPoolFactory.h"

#include <string>

namespace ReceptionTest {

// The reception's objects of the fixture hotel: two desks (Desk0, Desk1), a line of three places
// in front of them, spawn and remove points, two customer looks (Blue, Green) and the
// receptionists (Staff), two of each made in advance.
inline std::string ReceptionText() {
    // Gives two sibling objects as JSON, without enclosing brackets. For "Blue" and "blue" these
    // are an object "Blue", which holds the factory with id "blue" and is itself the content
    // parent "blueContent", and an inactive "BlueTemplate" that the factory copies.
    const auto pool = [](const std::string& name, const std::string& id) {
        return R"({ "name": ")" + name + R"(", "id": ")" + id + R"(Content", "components": [
              { "type": "ComponentPoolFactory", "id": ")" +
               id + R"(", "fields": { "_template": ")" + id + R"(Template", "_count": 2, "_content": ")" +
               id +
               R"(Content" } } ] },
            { "name": ")" +
               name + R"(Template", "id": ")" + id +
               R"(Template", "active": false, "components": [ { "type": "UnitView" } ] })";
    };
    // Child positions are relative to the reception at z = -10. The line places at -1, -2 and -3
    // therefore lie at -11, -12 and -13 in the world, which are the values the tests compare with.
    return R"({ "name": "Spawn", "id": "spawn", "transform": { "position": [0, 0, -20] } },
        { "name": "Remove", "id": "remove", "transform": { "position": [5, 0, -20] } },
        )" +
           pool("Blue", "blue") + ", " + pool("Green", "green") + ", " + pool("Staff", "staff") + R"(,
        { "name": "Reception", "id": "reception", "transform": { "position": [0, 0, -10] },
          "components": [ { "type": "ReceptionView", "fields": { "_type": "Reception", "_config": "Reception",
              "_itemBuyUpdateView": "receptionZone", "_line": "line", "_items": ["desk0", "desk1"] } } ],
          "children": [
            { "name": "Zone", "id": "receptionZone", "transform": { "position": [3, 0, 0] },
              "components": [ { "type": "ItemView", "fields": { "_type": "BuyUpdate" } } ] },
            { "name": "Desk0", "id": "desk0", "transform": { "position": [-1, 0, 1] },
              "components": [ { "type": "ItemFillBarView", "fields": { "_type": "ReceptionDesk" } } ] },
            { "name": "Desk1", "id": "desk1", "transform": { "position": [1, 0, 1] },
              "components": [ { "type": "ItemFillBarView", "fields": { "_type": "ReceptionDesk" } } ] },
            { "name": "Line", "id": "line", "components": [ { "type": "RouteView" } ], "children": [
              { "name": "P0", "transform": { "position": [0, 0, -1] } },
              { "name": "P1", "transform": { "position": [0, 0, -2] } },
              { "name": "P2", "transform": { "position": [0, 0, -3] } } ] } ] })";
}

inline const char* ReceptionComponents() {
    return R"({ "type": "LevelView", "fields": { "_unitSpawnPoint": "spawn", "_unitRemovePoint": "remove" } },
        { "type": "ReceptionModuleView", "fields": { "ReceptionView": "reception",
            "Customers": ["blue", "green"], "Receptionist": "staff" } })";
}

class ReceptionFixture : public RoomTest::RoomFixture {
protected:
    // Loads the hotel with the reception and rooms 0 (one spot) and 1 (two spots) and starts both
    // modules, the reception's first. The flow of customers is not called.
    void StartHotel() {
        // Lets a test start the hotel again: a module from an earlier call is disposed before its
        // scene is replaced.
        StopReception();
        Start(ReceptionText() + ", " + AreaTest::AreasInARow(1) + ", " + RoomTest::RoomText(0, 1) + ", " +
                  RoomTest::RoomText(1, 2),
              ReceptionComponents(), [this] {
                  reception = std::make_unique<Game::Level::ReceptionModule>(
                      *root->GetComponent<Game::Level::ReceptionModuleView>());
                  // Injection has to come before Initialize, which starts the module on what it
                  // was given.
                  Injection::Injector(*context).Inject(*reception);
                  reception->Initialize();
              });
    }
    void TearDown() override {
        // The reception goes first, while the hotel it clears itself out of still stands.
        StopReception();
        RoomFixture::TearDown();
    }
    void StopReception() {
        // Covers a test that did not start the hotel. Ownership then passes to DeferDelete, after
        // Dispose has returned the views and cleared the manager's links.
        if (reception) {
            reception->Dispose();
            Platform::DeferDelete(std::move(reception));
        }
    }
    // Static, because the signal belongs to the trigger class and not to one module.
    static void CallFlow() { Game::Level::CustomerFlowTrigger::OnCallCustomerFlow().Invoke(); }

    Game::Level::ReceptionController& Reception() const { return *reception->Reception(); }
    Game::Level::ReceptionController::Desk& Desk(int i) const {
        return Reception().Desks()[static_cast<std::size_t>(i)];
    }
    Game::Level::UnitController* InLine(int place) const {
        // The map pairs a place with its customer; the second part is null when nobody holds the
        // place.
        return Reception().Line().PlaceUnitMap()[static_cast<std::size_t>(place)].second;
    }
    template <class S>
    static bool IsIn(const Game::Level::UnitController* unit) {
        // A null unit counts as being in no state. The cast also accepts derived states, so
        // IsIn<UnitWalkState> holds for the walks to the room and to the exit as well.
        return unit != nullptr && dynamic_cast<const S*>(unit->CurrentState()) != nullptr;
    }
    // Serves desk i as the player does: off the offer, and finished.
    void Serve(int i) const {
        // Taking the spot off the offer comes first, as when the player starts on it. The finish
        // handlers run inside the last call, so their results can be checked without a tick.
        manager->RemoveItem(Desk(i).spot);
        Desk(i).spot->Model().Duration = 0.0f;
        Desk(i).spot->FireItemFinished();
    }
    // Puts the customer where its walk ends and runs a frame.
    void Arrive(Game::Level::UnitController& unit) {
        // Works for a walk to the line, to a room or to the exit, since their states are all
        // UnitWalkStates. The ASSERT leaves this helper only, not the calling test.
        const auto* walk = dynamic_cast<const Game::Level::UnitWalkState*>(unit.CurrentState());
        ASSERT_NE(walk, nullptr);
        unit.View().SetPosition(walk->EndPosition());
        Tick(1.0 / 60.0);
    }
    // Counts the views handed out, not the two made in advance: after a dispose the tests expect
    // 0.
    int InUse(const std::string& pool) const {
        return Object(pool).GetComponent<Game::UI::ComponentPoolFactory>()->CountInstances();
    }
    // Call it before StartHotel, so that the reception loads at this level.
    void SaveReceptionLvl(int lvl) { Store().SetInt("LvlHotel1Reception0", lvl); }

    std::unique_ptr<Game::Level::ReceptionModule> reception;
};

} // namespace ReceptionTest
