#pragma once

#include "level/inventory/InventoryController.h"
#include "level/inventory/InventoryStates.h"
#include "level/loader/StaffController.h"
#include "level/player/PlayerIdleState.h"
#include "level/toilet/ToiletFixture.h"
#include "level/utility/UtilityController.h"
#include "level/utility/UtilityModule.h"
#include "level/utility/UtilityStates.h"
#include "ui/camera/CameraController.h"

#include <memory>
#include <string>
#include <vector>

namespace UtilityTest {

// A loader that only records what it is told; the tests report its arrivals.
class FakeLoader final : public Game::Level::StaffController {
public:
    explicit FakeLoader(bool bought) : _bought(bought) {}

    Platform::Transform* InventoryHolder() const override { return &_holder.transform(); }
    Game::Domain::InventoryType TargetInventory() const override {
        return Game::Domain::InventoryType::ToiletPaper;
    }
    int Area() const override { return area; }
    void InitializeStaff() override {
        if (_bought) {
            FireStaffPurchased();
        }
    }
    void Dispose() override { orders.push_back("dispose"); }
    void WalkToItem(const glm::vec3& position) override {
        orders.push_back("cabin");
        target = position;
    }
    void WalkHome() override { orders.push_back("home"); }
    void ArrivedToUtility() override {}
    void Idle() override { orders.push_back("idle"); }
    void ReadyToPurchase() override {}
    void WalkToUtility(const glm::vec3& position) override {
        orders.push_back("utility");
        target = position;
    }
    void Hidden() override {}

    std::string LastOrder() const { return orders.empty() ? "" : orders.back(); }
    void Buy() { FireStaffPurchased(); }

    std::vector<std::string> orders;
    glm::vec3 target{0.0f};
    int area = -1;
    mutable Platform::GameObject _holder{"Holder"};

private:
    bool _bought;
};

// The supply room at (-10, 0, 0): its pick-up spot there (aim 1 up and 2 behind), its drop-off
// spot 4 to the right; `dropoffFirst` lists the drop-off spot first. Its record `config` puts it in
// area 1 (Utility) or 2 (Utility2), from progress 2 on.
inline std::string UtilityText(bool dropoffFirst = false, const std::string& dropoffAt = "[-6, 0, 0]",
                               const std::string& config = "Utility") {
    const std::string items = dropoffFirst ? R"(["dropoff", "pickup"])" : R"(["pickup", "dropoff"])";
    return R"({ "name": "Supply", "components": [ { "type": "UtilityView", "fields": { "_type": "Utility",
        "_items": )" +
           items + R"(, "_config": ")" + config +
           R"(", "_meshesHolder": "uroom", "_wallsHiddenStateHolder": "usite" } } ],
      "children": [
        { "name": "Room", "id": "uroom" },
        { "name": "Site", "id": "usite" },
        { "name": "Pickup", "id": "pickup", "transform": { "position": [-10, 0, 0] },
          "components": [ { "type": "ItemUtilityView", "fields": { "_type": "GetInventory",
            "_inventory": "ToiletPaper", "_aimTransform": "pickaim" } } ] },
        { "name": "Dropoff", "id": "dropoff", "transform": { "position": )" +
           dropoffAt + R"( },
          "components": [ { "type": "ItemUtilityView", "fields": { "_type": "DropInventory",
            "_inventory": "None", "_aimTransform": "binaim" } } ] },
        { "name": "PickAim", "id": "pickaim", "transform": { "position": [-10, 1, 2] } },
        { "name": "BinAim", "id": "binaim", "transform": { "position": [-6, 1, 2] } } ] },
      { "name": "Rolls", "id": "rolls", "components": [ { "type": "ComponentPoolFactory", "id": "pool",
          "fields": { "_template": "rolltemplate", "_content": "rolls" } } ] },
      { "name": "RollTemplate", "id": "rolltemplate", "active": false,
        "components": [ { "type": "InventoryView", "fields": { "_body": "rollbody" } } ],
        "children": [ { "name": "Body", "id": "rollbody" } ] },
      { "name": "Loader1", "components": [ { "type": "LoaderView" } ] },
      { "name": "Loader2", "components": [ { "type": "LoaderView" } ] })";
}

// The toilet fixture's hotel with the supply room, two loader views and the utility module,
// started after the toilet module as the play state does, with a player standing at the origin.
// The loaders are fakes: `boughtLoaders` of them are bought at start.
class UtilityFixture : public ToiletTest::ToiletFixture {
protected:
    void SetUp() override {
        ToiletFixture::SetUp();
        config.UtilityItemRadius = 0.75f;
        config.PlayerInventoriesMax = 3;
        // The player's nearby-entity check turns the camera.
        gameView.CameraController = &cameraObject.AddComponent<Game::UI::CameraController>();
    }
    void TearDown() override {
        StopUtility();
        ToiletFixture::TearDown();
    }

    // The supply room is there unless `open` is false (its area bought, the progress reached).
    void StartHotel(int boughtLoaders = 0, bool open = true, const std::string& utility = UtilityText()) {
        StopUtility();
        StopToilets();
        if (open) {
            Store().SetInt("IsPurchasedHotel1Area1", 1);
            SaveProgress(std::max(2, Store().GetInt("HotelProgress1", 0)));
        }
        // The cabins need toilet paper.
        std::string toilet = ToiletTest::ToiletText(1);
        int k = 0;
        for (std::size_t at = 0;
             (at = toilet.find(R"("_type": "DropInventory",)", at)) != std::string::npos;) {
            at = toilet.find(',', at);
            toilet.insert(at + 1, R"( "_targetInventory": "ToiletPaper", "_aimTransform": "t1_c)" +
                                      std::to_string(k++) + R"(seat",)");
        }
        Start(AreaTest::AreasInARow(2) + ", " + RoomTest::RoomText(0, 1) + ", " + toilet + ", " + utility +
                  R"(, { "name": "Remove", "id": "remove", "transform": { "position": [5, 0, -20] } })",
              R"({ "type": "LevelView", "fields": { "_unitRemovePoint": "remove" } },
                 { "type": "ToiletModuleView" },
                 { "type": "UtilityModuleView", "fields": { "ToiletPaperPool": "pool" } })");
        Platform::GameObject& player = root->AddChild(std::make_unique<Platform::GameObject>("Player"));
        playerController = std::make_unique<Game::Level::PlayerController>(
            player.AddComponent<Game::Level::PlayerView>(), *context);
        manager->Player = playerController.get();
        toilets =
            std::make_unique<Game::Level::ToiletModule>(*root->GetComponent<Game::Level::ToiletModuleView>());
        Injection::Injector(*context).Inject(*toilets);
        toilets->Initialize();
        loaders.clear();
        int made = 0;
        utilityModule = std::make_unique<Game::Level::UtilityModule>(
            *root->GetComponent<Game::Level::UtilityModuleView>(),
            [this, boughtLoaders, &made](Game::Level::LoaderView&, const Injection::Context&) {
                auto loader = std::make_unique<FakeLoader>(made++ < boughtLoaders);
                loaders.push_back(loader.get());
                return loader;
            });
        Injection::Injector(*context).Inject(*utilityModule);
        utilityModule->Initialize();
        playerController->SwitchToState(std::make_unique<Game::Level::PlayerIdleState>());
    }
    void StopUtility() {
        if (utilityModule) {
            utilityModule->Dispose();
            Platform::DeferDelete(std::move(utilityModule));
        }
        loaders.clear();
        if (playerController) {
            playerController->Dispose();
            manager->Player = nullptr;
            Platform::DeferDelete(std::move(playerController));
        }
    }

    Game::Level::UtilityModule& Module() const { return *utilityModule; }
    std::vector<Game::Domain::InventoryType>& Carried() const { return manager->Model.InventoryTypes; }
    std::size_t Landed() const { return Module().PlayerInventories().size(); }
    // Walks the player to the point (no walk: it is put there) and lets it stop there.
    void StopAt(const glm::vec3& position) {
        playerController->View().transform().SetPosition(position);
        playerController->SwitchToState(std::make_unique<Game::Level::PlayerIdleState>());
    }
    void StopAtPickup() { StopAt({-10.0f, 0.0f, 0.0f}); }
    void StopAtDropoff() { StopAt({-6.0f, 0.0f, 0.0f}); }
    // Runs frames at 60 a second.
    void Frames(int count) { Tick(1.0 / 60.0, count); }
    // A cabin of toilet block 1 runs out of paper while the block is bought.
    void RunOut(int k) { SaveVisits(1, k, 5); }
    void Open() {
        Buy({1});
        Store().SetInt("IsPurchasedHotel1Area1", 1);
    }
    // The roll flying to or resting on a loader.
    Game::Level::InventoryController* RollOf(const FakeLoader& loader) const {
        for (const auto& [roll, staff] : Module().InventoryFlyingMap()) {
            if (staff == &loader) {
                return roll;
            }
        }
        for (const auto* map :
             {&Module().StaffAvailableWithInventory(), &Module().StaffWalkWithInventory()}) {
            if (auto* const* roll = map->TryGetValue(const_cast<FakeLoader*>(&loader))) {
                return *roll;
            }
        }
        return nullptr;
    }
    // Lands every roll in flight.
    void LandAll() { Frames(20); }
    // The cabin's last visit on its paper: a guest leaves it and it runs out.
    void UseUp(int k) {
        Game::Level::ItemToiletController& cabin = Cabin(1, k);
        cabin.VisitsCount = cabin.VisitsCountMax - 1;
        cabin.FireUnitLeftToiletCabine();
    }

    Platform::GameObject cameraObject{"Camera"};
    std::unique_ptr<Game::Level::UtilityModule> utilityModule;
    std::vector<FakeLoader*> loaders;
};

} // namespace UtilityTest
