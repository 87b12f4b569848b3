/*
 * Builds scene text for hotel rooms and for the room upgrade screen, and gives the tests a fixture
 * that drives the rooms made from it. The text refers to objects by id, so every id in a `fields`
 * block must match an `id` in the same text. RoomFixture puts the upgrade screen into the active
 * scene on construction; the hotel itself comes later, when a test passes its text to the
 * inherited Start. Saved data is therefore written before Start, while the helpers that go through
 * `manager` need Start to have run.
 */
#pragma once

#include "core/TypeName.h"
#include "level/area/AreaFixture.h"
#include "level/room/RoomController.h"
#include "level/room/RoomStates.h"
#include "ui/screens/roomupgrade/RoomUpgradeHudView.h"

#include <string>

namespace RoomTest {

// Room n of the fixture hotel, with configuration tests/fixtures/areas/assets/Room<n> and
// `spots` cleaning spots. Objects: Room<n>/Zone, Hud, Furnished, Mess, Fx, Dark, Guest, Pile,
// Inside/Look0..1, Site/Fence/Look1..2, Spot<k>/Available/Look0..1, Spot<k>/Used/Look0..1. Its
// interiors have pictures for the upgrade screen unless `icons` is false.
inline std::string RoomText(int n, int spots, bool icons = true) {
    // Prefixes every id of the room, so several rooms can share one scene text: spot 1 of room 2
    // gets `r2_s1`, and its looks get `r2_s1a` and `r2_s1u`.
    const std::string r = "r" + std::to_string(n) + "_";
    std::string items;
    std::string spotObjects;
    // Makes an object with two looks, of which only Look0 starts active. The ids in `_meshes` are
    // the object's own id with 0 and 1 appended, and the children must carry the same two in the
    // same order.
    const auto looks = [](const std::string& id, const char* name) {
        return std::string(R"({ "name": ")") + name + R"(", "id": ")" + id +
               R"(", "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": [")" + id +
               R"(0", ")" + id + R"(1"] } } ], "children": [ { "name": "Look0", "id": ")" + id +
               R"(0" }, { "name": "Look1", "id": ")" + id + R"(1", "active": false } ] })";
    };
    // Each spot is written twice: its quoted id goes into the room's `_items`, and its object goes
    // among the room's children. With `spots` 0 both strings stay empty, which leaves an empty
    // `_items` array and valid text.
    for (int k = 0; k < spots; ++k) {
        const std::string s = r + "s" + std::to_string(k);
        items += std::string(items.empty() ? "" : ", ") + "\"" + s + "\"";
        // The object text begins with a comma because it is appended straight after the Site
        // child, which is the last fixed one.
        spotObjects += R"(, { "name": "Spot)" + std::to_string(k) + R"(", "id": ")" + s +
                       R"(", "transform": { "position": [)" + std::to_string(k) +
                       R"(, 0, 2] }, "components": [ { "type": "ItemReusableView", "fields": {
                 "_type": "Clean", "_available": ")" +
                       s + R"(a", "_used": ")" + s + R"(u" } } ], "children": [ )" +
                       looks(s + "a", "Available") + ", " + looks(s + "u", "Used") + " ] }";
    }
    // Rooms stand 10 apart along z, so room 2 is at z 20, and its spots lie side by side along x
    // at k.
    return R"({ "name": "Room)" + std::to_string(n) + R"(", "transform": { "position": [0, 0, )" +
           std::to_string(n * 10) + R"(] },
      "components": [ { "type": "RoomView", "fields": { "_type": "Room", "_hudView": ")" +
           r + R"(hud", "_itemBuyUpdateView": ")" + r + R"(zone", "_meshesHolder": ")" + r +
           R"(furnished", "_meshHolderUsedState": ")" + r + R"(mess", "_placeParticle": ")" + r +
           R"(fx", "_wallsHiddenStateHolder": ")" + r + R"(site", "_itemCashPileView": ")" + r +
           R"(pile", "_items": [)" + items + R"(], "_insideWalls": ")" + r + R"(inside", "_config": "Room)" +
           std::to_string(n) + R"(", "_lightDark": ")" + r + R"(dark", "_customerPosition": ")" + r +
           R"(guest" } } ],
      "children": [
        { "name": "Zone", "id": ")" +
           r + R"(zone", "components": [ { "type": "ItemView", "fields": { "_type": "BuyUpdate" } } ] },
        { "name": "Hud", "id": ")" +
           r + R"(hud", "components": [ { "type": "EntityHudView" } ] },
        { "name": "Furnished", "id": ")" +
           r + R"(furnished" },
        { "name": "Mess", "id": ")" +
           r + R"(mess" },
        { "name": "Fx", "id": ")" +
           r + R"(fx", "active": false, "components": [ { "type": "ParticleSystem" } ] },
        { "name": "Dark", "id": ")" +
           r + R"(dark" },
        { "name": "Guest", "id": ")" +
           r + R"(guest" },
        { "name": "Pile", "id": ")" +
           r + R"(pile", "components": [ { "type": "ItemView", "fields": { "_type": "CashPile" } } ] },
        { "name": "Inside", "id": ")" +
           r + R"(inside", "components": [ { "type": "ConstructionInsideView", "fields": { "_meshes": [")" +
           r + R"(in0", ")" + r + R"(in1"], "_icons": )" + (icons ? R"(["Blue", "Green"])" : "[]") +
           R"( } } ],
          "children": [ { "name": "Look0", "id": ")" +
           r + R"(in0" }, { "name": "Look1", "id": ")" + r + R"(in1", "active": false } ] },
        { "name": "Site", "id": ")" +
           r + R"(site", "children": [ )" + looks(r + "fence", "Fence") + R"( ] })" + spotObjects + R"(
      ] })";
}

// Areas 1 and 2 with room 0 (one spot) and room 1 (two spots) in area 1 and room 2 (one spot) in
// area 2.
inline std::string DefaultHotel() {
    return AreaTest::AreasInARow(2) + ", " + RoomText(0, 1) + ", " + RoomText(1, 2) + ", " + RoomText(2, 1);
}

// The room upgrade screen of the fixture's game view: RoomUpgrade/Level, RoomUpgrade/Slots with
// an inactive SlotTemplate (Icon, Progress and Cash below it) that the screen copies as Slot<i>.
inline std::string RoomUpgradeScreenText() {
    return R"({ "objects": [ { "name": "RoomUpgrade", "active": false,
      "components": [ { "type": "RoomUpgradeHudView",
        "fields": { "_slotTemplate": "slot", "_lvlText": "lvl", "_container": "slots" } } ],
      "children": [
        { "name": "Level", "components": [ { "type": "Text", "id": "lvl" } ] },
        { "name": "Slots", "id": "slots", "children": [
          { "name": "SlotTemplate", "id": "slot", "active": false,
            "components": [ { "type": "Button", "id": "button" },
              { "type": "RoomSlotView", "fields": { "_button": "button", "_icon": "icon",
                "_progressRewardText": "progress", "_cashRewardText": "cash" } } ],
            "children": [
              { "name": "Icon", "components": [ { "type": "Image", "id": "icon" } ] },
              { "name": "Progress", "components": [ { "type": "Text", "id": "progress" } ] },
              { "name": "Cash", "components": [ { "type": "Text", "id": "cash" } ] } ] } ] } ] } ] })";
}

class RoomFixture : public AreaTest::AreaFixture {
protected:
    RoomFixture() {
        // The raw pointer is taken before the roots are moved into the scene. The move hands over
        // ownership but leaves the object where it is, so `screen` stays good for as long as the
        // scene keeps it.
        auto roots = Platform::SceneFile::Parse(RoomUpgradeScreenText(), "screens.json");
        screen = roots.front().get();
        engine.ActiveScene().AddRoots(std::move(roots));
        gameView.Huds = {screen->GetComponent<Game::UI::RoomUpgradeHudView>()};
    }

    // Finds the room by the number in its configuration, not by its place in the list. An unknown
    // number throws, so a test with a wrong number stops there instead of using a null room.
    Game::Level::RoomController& Room(int number) const {
        for (Game::Level::RoomController* room : manager->Rooms) {
            if (room->View().Config().Number == number) {
                return *room;
            }
        }
        throw std::logic_error("no room " + std::to_string(number));
    }
    std::string RoomState(int number) const {
        // `typeid` on the dereferenced state gives the class of the actual state object, which is
        // why tests can compare with names such as "RoomUsedState". The null check comes first
        // because there may be no state to dereference.
        const Game::Level::RoomState* state = Room(number).CurrentState();
        return state != nullptr ? std::string(::Core::ShortTypeName(typeid(*state))) : "none";
    }
    // Runs one frame of `seconds`, ticking the game's timer.
    void Tick(double seconds) {
        engine.Step(seconds);
        timer.Update();
    }
    // Runs separate frames of `seconds` each: Tick(1.0, 5) is five frames of one second, not one
    // of five.
    void Tick(double seconds, int frames) {
        for (int i = 0; i < frames; ++i) {
            Tick(seconds);
        }
    }
    // Writes only the saved value. Rooms that are already loaded hear nothing of it until
    // FireProgressChanged is called on the manager.
    void SaveProgress(int progress) { Store().SetInt("HotelProgress1", progress); }
    // Compares addresses, so it asks for this very item and not for one of the same kind.
    bool IsOfferedItem(const Game::Level::ItemController& item) const {
        const auto& items = manager->Items();
        return std::find(items.begin(), items.end(), &item) != items.end();
    }
    // Cleans a spot as the player does: takes it off the offer, works it to 0 and reports it.
    void Clean(Game::Level::ItemController& spot) const {
        manager->RemoveItem(&spot);
        spot.Model().Duration = 0.0f;
        // Comes last because the listeners run inside this call and must find the duration already
        // at 0. The room may change its state before Clean returns.
        spot.FireItemFinished();
    }
    // Puts the room straight into the occupied state without a guest and without asking whether it
    // is available.
    void Occupy(int number) const {
        Room(number).SwitchToState(std::make_unique<Game::Level::RoomOccupiedState>());
    }
    // Call it after Start, and again after each further Start, because it listens on the current
    // `manager`.
    void CountProgress() {
        manager->ADD_GAME_PROGRESS.Add(::Core::Delegate<void(glm::vec3, int)>::BindLambda(
            this, [this](glm::vec3, int delta) { progressAdded.push_back(delta); }));
    }

    // The amounts of progress granted since CountProgress, in order. It outlives a restart of the
    // hotel.
    std::vector<int> progressAdded;
    Platform::GameObject* screen = nullptr;
};

} // namespace RoomTest
