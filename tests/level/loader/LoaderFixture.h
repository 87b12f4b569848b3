#pragma once

#include "core/Delegate.h"
#include "core/TypeName.h"
#include "level/loader/LoaderController.h"
#include "level/loader/LoaderStates.h"
#include "level/loader/LoaderView.h"
#include "level/room/RoomFixture.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace LoaderTest {

// Loader 1 of the fixture hotel, with configuration tests/fixtures/areas/assets/Loader1 (area 2,
// price 52 from progress 5; levels of speed 2, 3 and 4, the upgrades at progress 8 and 12 for
// 30 and 40), at home at (0, 0, 6). Objects: Loader1/Unit (with an agent, Holder and Fx), Zone,
// Hud (the loader object is renamed Hotel1Loader1 when built).
inline std::string LoaderText() {
    return R"({ "name": "Loader1", "transform": { "position": [0, 0, 6] },
      "components": [ { "type": "LoaderView", "fields": { "_type": "Loader", "_hudView": "l1_hud",
        "_config": "Loader1", "_unitView": "l1_unit", "_itemBuyUpdateView": "l1_zone",
        "_targetInventory": "ToiletPaper" } } ],
      "children": [
        { "name": "Unit", "id": "l1_unit",
          "components": [ { "type": "LoaderUnitView", "fields": { "_navMeshAgent": "l1_agent",
              "_inventoryHolder": "l1_holder", "_particles": "l1_fx" } },
            { "type": "NavMeshAgent", "id": "l1_agent" } ],
          "children": [ { "name": "Holder", "id": "l1_holder", "transform": { "position": [0, 1, 0.5] } },
            { "name": "Fx", "components": [ { "type": "ParticleSystem", "id": "l1_fx" } ] } ] },
        { "name": "Zone", "id": "l1_zone", "transform": { "position": [1.5, 0, 0] },
          "components": [ { "type": "ItemView", "fields": { "_type": "BuyUpdate" } } ] },
        { "name": "Hud", "id": "l1_hud", "transform": { "position": [1.5, 0, 0] },
          "components": [ { "type": "EntityHudView" } ] } ] })";
}

// Areas 1 and 2 (area 1 is bought from the start) and loader 1, made and started as the utility module does:
// the controller is listed in the game manager, its ON_PURCHASED is heard, then InitializeStaff() runs. The
// other events are counted from the start. No player: the zone is stepped on by raising its PLAYER_ON_ITEM.
class LoaderFixture : public RoomTest::RoomFixture {
protected:
    void TearDown() override {
        StopLoader();
        RoomFixture::TearDown();
    }

    // With `floor`, a walkable floor of 10 x 10 around home (x and z in [-5, 5] and [-1, 9]) is
    // made into the navigation mesh, so that the loader's agent walks.
    void StartHotel(bool floor = false) {
        StopLoader();
        Start(AreaTest::AreasInARow(2) + ", " + LoaderText() +
              (floor ? R"(, { "name": "Floor", "transform": { "position": [0, -0.1, 4] },
                  "components": [ { "type": "Shape", "fields": { "Size": [10, 0.2, 10], "Walkable": true } } ] })"
                     : ""));
        if (floor) {
            ASSERT_TRUE(Platform::Navigation::Rebuild());
        }
        auto& view = *root->Find("Loader1")->GetComponent<Game::Level::LoaderView>();
        loader = std::make_unique<Game::Level::LoaderController>(view, *context);
        manager->Loaders.push_back(loader.get());
        Listen(loader->ON_PURCHASED, purchased);
        Listen(loader->ON_ARRIVED_HOME, arrivedHome);
        Listen(loader->ON_ARRIVED_TO_ITEM, arrivedToItem);
        Listen(loader->ON_ARRIVED_TO_UTILITY, arrivedToUtility);
        loader->InitializeStaff();
    }
    // Ends the loader as the utility module does: disposed, then freed after the frame.
    void StopLoader() {
        if (loader) {
            loader->Dispose();
            Platform::DeferDelete(std::move(loader));
        }
        purchased = arrivedHome = arrivedToItem = arrivedToUtility = 0;
    }

    void SaveBought() { Store().SetInt("IsPurchasedHotel1Loader1", 1); }
    void SaveAreaBought(int number) { Store().SetInt("IsPurchasedHotel1Area" + std::to_string(number), 1); }

    std::string State() const {
        const Game::Level::LoaderState* state = loader->CurrentState();
        return state != nullptr ? std::string(::Core::ShortTypeName(typeid(*state))) : "none";
    }
    Game::Level::LoaderUnitView& Unit() const { return loader->UnitView(); }
    Platform::NavMeshAgent& Agent() const { return *Unit().NavMeshAgent(); }
    bool IsZoneOffered() const { return IsOfferedItem(loader->ItemBuyUpdate()); }
    bool IsLabelShown() const { return Active("Hotel1Loader1/Hud"); }
    // Steps on the zone once, as the player's on-item state does every tick.
    void StepOnZone() const { loader->ItemBuyUpdate().FirePlayerOnItem(); }
    // Runs one frame of the game at 60 frames a second.
    void Frame() { Tick(1.0 / 60.0); }

    std::unique_ptr<Game::Level::LoaderController> loader;

public:
    // The reports heard from the loader, per event.
    int purchased = 0;
    int arrivedHome = 0;
    int arrivedToItem = 0;
    int arrivedToUtility = 0;

private:
    static void Listen(::Core::OneListener<Game::Level::StaffController*>& list, int& count) {
        list.Add(::Core::Delegate<void(Game::Level::StaffController*)>::BindLambda(
            &count, [&count](Game::Level::StaffController*) { ++count; }));
    }
};

} // namespace LoaderTest
