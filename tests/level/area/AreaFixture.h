#pragma once

#include "config/GameConfig.h"
#include "core/Delegate.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/timer/Timer.h"
#include "domain/SavedDataFixture.h"
#include "game/RegisterGameComponents.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "level/area/AreaController.h"
#include "level/entity/EntityModule.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/screens/roomupgrade/RoomUpgradeHudMediator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace AreaTest {

// Area n of the fixture hotel: records tests/fixtures/areas/assets/Area<n> (target level n, price
// 100 n), a zone, a label, a floor of three looks, a wall toward each neighbour and an outer wall
// of two looks. Objects: Area<n>/Zone, Hud, Floors/Floor/Look1..3, Walls/To<m>/Look1..2,
// Outer/Wall/Look1..2.
inline std::string AreaText(int n, const std::vector<int>& neighbours) {
    const std::string a = std::to_string(n);
    std::string walls;
    for (const int m : neighbours) {
        const std::string id = "w" + a + "_" + std::to_string(m);
        walls += std::string(walls.empty() ? "" : ", ") + R"({ "name": "To)" + std::to_string(m) +
                 R"(", "components": [ { "type": "HotelWallView", "fields": { "_hideOnArea": )" +
                 std::to_string(m) + R"(, "_walls": ")" + id + R"(" } },
              { "type": "ConstructionItemView", "id": ")" +
                 id + R"(", "fields": { "_meshes": [")" + id + R"(a", ")" + id + R"(b"] } } ],
            "children": [ { "name": "Look1", "id": ")" +
                 id + R"(a" }, { "name": "Look2", "id": ")" + id + R"(b", "active": false } ] })";
    }
    return R"({ "name": "Area)" + a + R"(", "components": [
        { "type": "AreaView", "fields": { "_type": "Area", "_hudView": "hud)" +
           a + R"(", "_itemBuyUpdateView": "zone)" + a + R"(", "_floorsHolder": "floors)" + a +
           R"(", "_hidingWallsHolder": "walls)" + a + R"(", "_permanentWallsHolder": "outer)" + a +
           R"(", "_config": "Area)" + a + R"(", "_navigationElement": "nav)" + a + R"(" } },
        { "type": "NavigationElement", "id": "nav)" +
           a + R"(" } ],
      "children": [
        { "name": "Zone", "id": "zone)" +
           a + R"(", "transform": { "position": [)" + std::to_string(n * 10) + R"(, 0, 0] },
          "components": [ { "type": "ItemView", "fields": { "_type": "BuyUpdate" } } ] },
        { "name": "Hud", "id": "hud)" +
           a + R"(", "transform": { "position": [)" + std::to_string(n * 10) + R"(, 0, 0] },
          "components": [ { "type": "EntityHudView" } ] },
        { "name": "Floors", "id": "floors)" +
           a + R"(", "children": [ { "name": "Floor",
            "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": ["f)" +
           a + R"(a", "f)" + a + R"(b", "f)" + a + R"(c"] } } ],
            "children": [ { "name": "Look1", "id": "f)" +
           a + R"(a" }, { "name": "Look2", "id": "f)" + a + R"(b", "active": false },
                          { "name": "Look3", "id": "f)" +
           a + R"(c", "active": false } ] } ] },
        { "name": "Walls", "id": "walls)" +
           a + R"(", "children": [ )" + walls + R"( ] },
        { "name": "Outer", "id": "outer)" +
           a + R"(", "children": [ { "name": "Wall",
            "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": ["o)" +
           a + R"(a", "o)" + a + R"(b"] } } ],
            "children": [ { "name": "Look1", "id": "o)" +
           a + R"(a" }, { "name": "Look2", "id": "o)" + a + R"(b", "active": false } ] } ] }
      ] })";
}

// Areas in a row, each with walls toward the ones beside it.
inline std::string AreasInARow(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        std::vector<int> neighbours;
        if (n > 1) {
            neighbours.push_back(n - 1);
        }
        if (n < count) {
            neighbours.push_back(n + 1);
        }
        text += (n > 1 ? ", " : "") + AreaText(n, neighbours);
    }
    return text;
}

// A hotel scene of fixture areas with its entity module running in a context of its own: the
// game manager, the configuration, a game view without camera, a timer, the level view and the
// screens. No player: the pay-in zones are stepped on by raising their PLAYER_ON_ITEM.
class AreaFixture : public DomainTest::SavedDataFixture {
protected:
    AreaFixture() { Game::RegisterGameComponents(); }

    void SetUp() override {
        SavedDataFixture::SetUp();
        Platform::Analytics::Install(
            std::make_unique<Platform::Analytics>(Platform::DataFolder(_folder.Path())));
        config.BuyUpdateRadius = 1.0f;
        config.DefaultHotel = 1;
    }
    void TearDown() override {
        Stop();
        Platform::Analytics::Uninstall();
        SavedDataFixture::TearDown();
    }

    // Loads the hotel with these areas and starts the entity module on the saved data.
    // `components` are more components of the hotel's root (a level view of its own replaces the
    // plain one); `beforeModule` runs once the context exists, before the entity module is made.
    void Start(const std::string& areas, const std::string& components = "",
               const std::function<void()>& beforeModule = {}) {
        Stop();
        const std::string rootComponents = components.empty() ? R"({ "type": "LevelView" })" : components;
        auto roots = Platform::SceneFile::Parse(R"({ "objects": [ { "name": "Hotel", "components": [ )" +
                                                    rootComponents + R"(,
                { "type": "EntityModuleView" } ], "children": [ )" +
                                                    areas + " ] } ] }",
                                                "areas.json");
        root = roots.front().get();
        engine.ActiveScene().AddRoots(std::move(roots));
        engine.Step();

        manager = std::make_unique<Game::GameManager>(config);
        context = std::make_unique<Injection::Context>();
        context->Install(manager.get(), &config, &gameView, &timer,
                         root->GetComponent<Game::Level::LevelView>(), &hudManager);
        injector = std::make_unique<Injection::Injector>(*context);
        context->Install(injector.get());
        injector->Inject(hudManager);
        manager->AREA_PURCHASED.Add(::Core::Delegate<void(Game::Level::AreaController*)>::BindLambda(
            this, [this](Game::Level::AreaController* area) {
                purchased.push_back(area != nullptr ? area->Number() : 0);
            }));
        manager->ON_NOTIFICATION_NEED_LVL.Add(
            ::Core::Delegate<void(glm::vec3, int)>::BindLambda(this, [this](glm::vec3 position, int lvl) {
                notices.push_back({position, lvl});
            }));
        manager->FLY_TO_REMOVE_CASH.Add(
            ::Core::Delegate<void(glm::vec3)>::BindLambda(this, [this](glm::vec3) { ++flights; }));

        if (beforeModule) {
            beforeModule();
        }
        module =
            std::make_unique<Game::Level::EntityModule>(*root->GetComponent<Game::Level::EntityModuleView>());
        Injection::Injector(*context).Inject(*module);
        module->Initialize();
    }

    // Leaves the hotel: the module ends, the scene goes and the frame frees what was retired.
    void Stop() {
        // As the play state does: the hotel's screens close while its places are there.
        hudManager.HideAdditional<Game::UI::RoomUpgradeHudMediator>();
        if (module) {
            module->Dispose();
            Platform::DeferDelete(std::move(module));
        }
        if (root != nullptr) {
            Platform::GameObject::Destroy(*root);
            root = nullptr;
        }
        engine.Step();
        Platform::DeferDelete(std::move(manager));
        Platform::DeferDelete(std::move(injector));
        Platform::DeferDelete(std::move(context));
        engine.Step();
        purchased.clear();
        notices.clear();
        flights = 0;
    }

    Game::Level::AreaController& Area(int number) const {
        Game::Level::AreaController* area = manager->FindArea(number);
        if (area == nullptr) {
            throw std::logic_error("no area " + std::to_string(number));
        }
        return *area;
    }
    template <class S>
    bool IsIn(int number) const {
        return dynamic_cast<S*>(Area(number).CurrentState()) != nullptr;
    }
    // Steps on the area's zone once, as the player's on-item state does every tick.
    void StepOn(int number) const {
        Game::Level::ItemController& zone = Area(number).ItemBuyUpdate();
        zone.FirePlayerOnItem();
    }
    // Pays the area with plenty of cash at the saved level.
    void Buy(int number) {
        manager->Model.Cash = 1'000'000;
        for (int i = 0; i < 10'000 && !Area(number).Model().IsPurchased; ++i) {
            StepOn(number);
        }
    }
    bool IsOffered(int number) const {
        const auto& items = manager->Items();
        return std::find(items.begin(), items.end(), &Area(number).ItemBuyUpdate()) != items.end();
    }
    Platform::GameObject& Object(const std::string& path) const {
        Platform::GameObject* found = root->Find(path);
        if (found == nullptr) {
            throw std::logic_error("no object " + path);
        }
        return *found;
    }
    bool Active(const std::string& path) const { return Object(path).ActiveInHierarchy(); }
    void SaveLvl(int lvl) { Store().SetInt("HotelLvl1", lvl); }

    struct Notice {
        glm::vec3 position;
        int lvl;
    };

    Platform::Engine engine{
        {.contentDir = HOTEL_SOURCE_DIR "/tests/fixtures/areas", .dataDir = _folder.Path()}};
    Game::Config::GameConfig config;
    Platform::GameObject gameViewObject{"GameView"};
    Game::UI::GameView& gameView = gameViewObject.AddComponent<Game::UI::GameView>();
    ::Core::Timer timer;
    Platform::GameObject* root = nullptr;
    std::unique_ptr<Game::GameManager> manager;
    std::unique_ptr<Injection::Context> context;
    std::unique_ptr<Injection::Injector> injector;
    Game::UI::Hud::HudManager hudManager;
    std::unique_ptr<Game::Level::EntityModule> module;
    std::vector<int> purchased;
    std::vector<Notice> notices;
    int flights = 0;
};

} // namespace AreaTest
