#pragma once

#include "core/TypeName.h"
#include "level/item/ItemToiletController.h"
#include "level/player/PlayerController.h"
#include "level/room/RoomFixture.h"
#include "level/toilet/ToiletController.h"
#include "level/toilet/ToiletModule.h"
#include "level/toilet/ToiletStates.h"
#include "level/unit/UnitController.h"
#include "level/unit/UnitStates.h"
#include "level/unit/UnitView.h"

#include <memory>
#include <string>
#include <vector>

namespace ToiletTest {

// Toilet block n of the fixture hotel, with configuration tests/fixtures/areas/assets/Toilet<n>
// (blocks 1 and 2 in area 1, block 3 in area 2), two cabins and a line of two places. Objects:
// WC<n>/Zone, Hud, Furnished, Fx, Pile, Cabin<k>/Available/Look0, Used/Look0, Seat, Door, Fx,
// Line/P0..P1.
inline std::string ToiletText(int n) {
    const std::string t = "t" + std::to_string(n) + "_";
    const auto looks = [](const std::string& id, const char* name) {
        return std::string(R"({ "name": ")") + name + R"(", "id": ")" + id +
               R"(", "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": [")" + id +
               R"(0"] } } ], "children": [ { "name": "Look0", "id": ")" + id + R"(0", "active": false } ] })";
    };
    std::string cabins;
    for (int k = 0; k < 2; ++k) {
        const std::string c = t + "c" + std::to_string(k);
        cabins += R"(, { "name": "Cabin)" + std::to_string(k) + R"(", "id": ")" + c +
                  R"(", "transform": { "position": [)" + std::to_string(k * 2) + R"(, 0, 0] },
          "components": [ { "type": "ItemToiletCabineView", "fields": { "_type": "DropInventory",
              "_available": ")" +
                  c + R"(a", "_used": ")" + c + R"(u", "_customerPosition": ")" + c + R"(seat", "_door": ")" +
                  c + R"(door", "_toiletParticle": ")" + c + R"(fx", "_unitAngle": 180 } } ],
          "children": [ )" +
                  looks(c + "a", "Available") + ", " + looks(c + "u", "Used") + R"(,
            { "name": "Seat", "id": ")" +
                  c + R"(seat", "transform": { "position": [0, 0.5, 1] } },
            { "name": "Door", "id": ")" +
                  c + R"(door" },
            { "name": "Fx", "id": ")" +
                  c + R"(fx", "active": false, "components": [ { "type": "ParticleSystem" } ] } ] })";
    }
    return R"({ "name": "WC)" + std::to_string(n) + R"(", "transform": { "position": [)" +
           std::to_string(n * 10) + R"(, 0, 30] },
      "components": [ { "type": "ToiletView", "fields": { "_type": "WC", "_config": "Toilet)" +
           std::to_string(n) + R"(", "_hudView": ")" + t + R"(hud", "_itemBuyUpdateView": ")" + t +
           R"(zone", "_meshesHolder": ")" + t + R"(furnished", "_placeParticle": ")" + t +
           R"(fx", "_itemCashPileView": ")" + t + R"(pile", "_line": ")" + t + R"(line", "_items": [")" + t +
           R"(c0", ")" + t + R"(c1"] } } ],
      "children": [
        { "name": "Zone", "id": ")" +
           t + R"(zone", "transform": { "position": [0, 0, -3] },
          "components": [ { "type": "ItemView", "fields": { "_type": "BuyUpdate" } } ] },
        { "name": "Hud", "id": ")" +
           t + R"(hud", "components": [ { "type": "EntityHudView" } ] },
        { "name": "Furnished", "id": ")" +
           t + R"(furnished" },
        { "name": "Fx", "id": ")" +
           t + R"(fx", "active": false, "components": [ { "type": "ParticleSystem" } ] },
        { "name": "Pile", "id": ")" +
           t + R"(pile", "transform": { "position": [4, 0, -3] },
          "components": [ { "type": "ItemView", "fields": { "_type": "CashPile" } } ] },
        { "name": "Line", "id": ")" +
           t + R"(line", "components": [ { "type": "RouteView" } ], "children": [
          { "name": "P0", "transform": { "position": [-2, 0, -1] } },
          { "name": "P1", "transform": { "position": [-2, 0, -2] } } ] })" +
           cabins + R"(
      ] })";
}

// The hotel's areas 1 and 2, room 0 (where every guest of these tests has slept), toilet blocks 1
// to 3 and the remove point, with the toilet module started after the entity module. No customer
// comes by itself: the tests make guests whose stay in room 0 is under way.
class ToiletFixture : public RoomTest::RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        config.ToiletVisitsCountMax = 5;
        config.ToiletPaperFlyTime = 0.3f;
        config.ToiletItemRadius = 0.5f;
    }
    void TearDown() override {
        StopToilets();
        RoomFixture::TearDown();
    }

    // Loads the hotel on the saved data and starts the toilet module; with `player`, the player
    // stands in the hotel first, where the module hears it stop.
    void StartHotel(bool player = false) {
        StopToilets();
        Start(AreaTest::AreasInARow(2) + ", " + RoomTest::RoomText(0, 1) + ", " + ToiletText(1) + ", " +
                  ToiletText(2) + ", " + ToiletText(3) +
                  R"(, { "name": "Remove", "id": "remove", "transform": { "position": [5, 0, -20] } })",
              R"({ "type": "LevelView", "fields": { "_unitRemovePoint": "remove" } },
                 { "type": "ToiletModuleView" })");
        if (player) {
            playerController = std::make_unique<Game::Level::PlayerController>(
                playerObject.AddComponent<Game::Level::PlayerView>(), *context);
            manager->Player = playerController.get();
        }
        toilets =
            std::make_unique<Game::Level::ToiletModule>(*root->GetComponent<Game::Level::ToiletModuleView>());
        Injection::Injector(*context).Inject(*toilets);
        toilets->Initialize();
    }
    // Ends the hotel as the play state does: the customers first, then the toilet module.
    void StopToilets() {
        for (auto& guest : guests) {
            guest->Dispose();
            if (manager) {
                manager->CustomerRoomMap.Remove(guest.get());
            }
            Platform::DeferDelete(std::move(guest));
        }
        guests.clear();
        if (toilets) {
            toilets->Dispose();
            Platform::DeferDelete(std::move(toilets));
        }
        if (manager) {
            manager->Player = nullptr;
        }
        Platform::DeferDelete(std::move(playerController));
    }

    Game::Level::ToiletController& Toilet(int number) const {
        for (Game::Level::ToiletController* toilet : manager->Toilets) {
            if (toilet->View().Config().Number == number) {
                return *toilet;
            }
        }
        throw std::logic_error("no toilet " + std::to_string(number));
    }
    Game::Level::ItemToiletController& Cabin(int number, int k) const {
        return *Toilet(number).Cabins()[static_cast<std::size_t>(k)];
    }
    bool IsFree(int number, int k) const { return Toilet(number).CabinesMap().At(&Cabin(number, k)); }
    Game::Level::UnitController* InLine(int number, int place) const {
        return Toilet(number).Line().PlaceUnitMap()[static_cast<std::size_t>(place)].second;
    }
    // "available", "used" or "none": which look of the cabin shows.
    std::string Look(int number, int k) const {
        const Game::Level::ItemToiletCabineView& view = Cabin(number, k).View();
        if (view.Used()->ShownIndex() >= 0) {
            return "used";
        }
        return view.Available()->ShownIndex() >= 0 ? "available" : "none";
    }

    // A guest of the area whose stay in room 0 has just begun.
    Game::Level::UnitController& Guest(int area = 1) {
        Platform::GameObject& object =
            *guestObjects.emplace_back(std::make_unique<Platform::GameObject>("Guest"));
        auto& view = object.AddComponent<Game::Level::UnitView>();
        Game::Level::UnitController& guest =
            *guests.emplace_back(std::make_unique<Game::Level::UnitController>(view, 0, *context));
        guest.Area = area;
        manager->CustomerRoomMap[&guest] = &Room(0);
        guest.SwitchToState(std::make_unique<Game::Level::UnitInRoomState>());
        return guest;
    }
    // Runs the frame in which the stays begun together end.
    void EndStays() { Tick(Room(0).Model().StayDuration); }

    template <class S>
    static bool IsIn(const Game::Level::UnitController& unit) {
        return dynamic_cast<const S*>(unit.CurrentState()) != nullptr;
    }
    // The cabin the guest walks to; null when it walks to none.
    static Game::Level::ItemToiletController* WalksTo(const Game::Level::UnitController& unit) {
        const auto* walk = dynamic_cast<const Game::Level::UnitWalkToCabineState*>(unit.CurrentState());
        return walk != nullptr ? &walk->Cabine() : nullptr;
    }
    // Puts the customer where its walk ends and runs a frame.
    void Arrive(Game::Level::UnitController& unit) {
        const auto* walk = dynamic_cast<const Game::Level::UnitWalkState*>(unit.CurrentState());
        ASSERT_NE(walk, nullptr);
        unit.View().SetPosition(walk->EndPosition());
        Tick(1.0 / 60.0);
    }
    // Lands a roll of paper on the cabin as the delivery does.
    static void Deliver(Game::Level::ItemToiletController& cabin) {
        cabin.Model().Duration = 0.0f;
        cabin.Model().SetChanged();
        cabin.FireItemFinished();
    }
    void SaveVisits(int number, int k, int visits) {
        Store().SetInt("VisitsCountHotel1WC" + std::to_string(number) + "DropInventory" + std::to_string(k),
                       visits);
    }
    int SavedVisits(int number, int k) const {
        return Store().GetInt(
            "VisitsCountHotel1WC" + std::to_string(number) + "DropInventory" + std::to_string(k), -1);
    }
    void Buy(const std::vector<int>& numbers) {
        for (const int number : numbers) {
            Store().SetInt("IsPurchasedHotel1WC" + std::to_string(number), 1);
        }
    }

    std::unique_ptr<Game::Level::ToiletModule> toilets;
    std::vector<std::unique_ptr<Platform::GameObject>> guestObjects;
    std::vector<std::unique_ptr<Game::Level::UnitController>> guests;
    Platform::GameObject playerObject{"Player"};
    std::unique_ptr<Game::Level::PlayerController> playerController;
};

} // namespace ToiletTest
