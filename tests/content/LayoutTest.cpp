#include "ContentFixture.h"

#include "config/GameConfig.h"
#include "level/LevelView.h"
#include "level/area/AreaView.h"
#include "level/area/HotelWallView.h"
#include "level/cleaner/CleanerView.h"
#include "level/creation/CreationView.h"
#include "level/entity/PlaceWithWallsView.h"
#include "level/item/ItemUtilityView.h"
#include "level/item/ItemView.h"
#include "level/loader/LoaderView.h"
#include "level/reception/ReceptionView.h"
#include "level/room/RoomView.h"
#include "level/toilet/ToiletView.h"
#include "level/utility/UtilityView.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace {

using Game::Level::ItemType;

struct Target {
    std::string name;
    glm::vec3 position;
};

// A hotel scene made live on the game's content, with its navigation mesh built.
class HotelLayout : public ContentTest::ContentFixture {
protected:
    Platform::Scene& LoadHotel(int index) {
        Platform::Scene& scene = Platform::SceneManager::LoadScene(index, Platform::LoadSceneMode::Single);
        engine->Step();
        return scene;
    }

    template <class T>
    static std::vector<T*> All(const Platform::Scene& scene) {
        std::vector<T*> found;
        for (const Platform::GameObject* root : scene.RootObjects()) {
            root->GetComponentsInChildren(found, true);
        }
        return found;
    }

    // The reach of a spot, as the game gives it to the spot's controller.
    static float Radius(const Game::Level::ItemView& view, const Game::Config::GameConfig& config) {
        if (dynamic_cast<const Game::Level::ItemUtilityView*>(&view) != nullptr) {
            return config.UtilityItemRadius;
        }
        switch (view.Type()) {
        case ItemType::BuyUpdate:
            return config.BuyUpdateRadius;
        case ItemType::CashPile:
            return config.CashPileRadius;
        case ItemType::Clean:
            return config.RoomItemRadius;
        case ItemType::ReceptionDesk:
            return config.ReceptionItemRadius;
        case ItemType::DropInventory:
            return config.ToiletItemRadius;
        case ItemType::ShowHud:
            return config.ElevatorItemRadius;
        default:
            return 0.0f;
        }
    }

    // Every point somebody walks to or stands on: spots, guests' points, line places, the spawn
    // and remove points, the staff's homes and the player's start.
    static std::vector<Target> WalkTargets(const Platform::Scene& scene) {
        using namespace Game::Level;
        std::vector<Target> targets{{"the player's start", glm::vec3(0.0f)}};
        for (const ItemView* spot : All<ItemView>(scene)) {
            targets.push_back({spot->gameObject().Path(), spot->Position()});
        }
        for (const RoomView* room : All<RoomView>(scene)) {
            targets.push_back({room->gameObject().Path() + " guest", room->CustomerPosition()->Position()});
        }
        for (const ToiletView* toilet : All<ToiletView>(scene)) {
            for (const ItemToiletCabineView* cabin : toilet->Items()) {
                const glm::vec3 point = cabin->CustomerPosition();
                targets.push_back(
                    {cabin->gameObject().Path() + " customer", glm::vec3(point.x, 0.0f, point.z)});
            }
            for (const Platform::Transform* place : toilet->Line()->Points()) {
                targets.push_back({place->gameObject().Path(), place->Position()});
            }
        }
        for (const ReceptionView* reception : All<ReceptionView>(scene)) {
            for (const Platform::Transform* place : reception->Line()->Points()) {
                targets.push_back({place->gameObject().Path(), place->Position()});
            }
        }
        for (const LevelView* level : All<LevelView>(scene)) {
            targets.push_back({"the spawn point", level->UnitSpawnPoint()->Position()});
            targets.push_back({"the remove point", level->UnitRemovePoint()->Position()});
        }
        for (const LoaderView* loader : All<LoaderView>(scene)) {
            targets.push_back({loader->gameObject().Path() + " home", loader->UnitView()->Position()});
        }
        for (const CleanerView* cleaner : All<CleanerView>(scene)) {
            targets.push_back({cleaner->gameObject().Path() + " home", cleaner->UnitView()->Position()});
        }
        return targets;
    }

    // The hotel as it stands once everything is bought: no walls between areas, no building-site
    // fences, every creation built.
    static void BuyEverything(const Platform::Scene& scene) {
        using namespace Game::Level;
        for (HotelWallView* wall : All<HotelWallView>(scene)) {
            wall->gameObject().SetActive(false);
        }
        for (const PlaceWithWallsView* place : All<PlaceWithWallsView>(scene)) {
            place->HideWallsHiddenState();
        }
        for (const UtilityView* utility : All<UtilityView>(scene)) {
            utility->HideWallsHiddenState();
        }
        for (const CreationView* creation : All<CreationView>(scene)) {
            creation->UpdateObjects(5);
            creation->MeshHolderShow();
        }
    }

    // Where a walk from `from` to `to` ends, or null when no path starts.
    static bool Reaches(const glm::vec3& from, const glm::vec3& to) {
        Platform::NavMesh& mesh = Platform::Engine::Current().System<Platform::NavigationSystem>().Mesh();
        std::array<glm::vec3, 128> corners{};
        const Platform::NavPath path = mesh.FindPath(from, to, corners);
        return path.Status == Platform::NavPathStatus::Complete && glm::distance(path.End, to) <= 0.05f;
    }

    static int HotelCount() { return Platform::SceneManager::BuildSceneCount() - 1; }
};

// Two spots that overlap let the one registered first hide the other (a cash pile's reach, which
// stays registered all game, would block a zone for good), and a spot above the floor is out of
// reach of characters that stand on it.
TEST_F(HotelLayout, SpotsLieOnTheFloorWithoutOverlappingOneAnotherOrThePlayersStart) {
    const auto config = Game::Config::GameConfig::Load();
    for (int hotel = 1; hotel <= HotelCount(); ++hotel) {
        SCOPED_TRACE("hotel " + std::to_string(hotel));
        const Platform::Scene& scene = LoadHotel(hotel);
        const auto spots = All<Game::Level::ItemView>(scene);
        ASSERT_GT(spots.size(), 20u);
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const glm::vec3 a = spots[i]->Position();
            const float ra = Radius(*spots[i], *config);
            EXPECT_GT(ra, 0.0f) << spots[i]->gameObject().Path() << " has no reach";
            EXPECT_NEAR(a.y, 0.0f, 0.01f) << spots[i]->gameObject().Path();
            EXPECT_GT(glm::length(a), ra + 0.5f)
                << spots[i]->gameObject().Path() << " covers the player's start";
            for (std::size_t j = i + 1; j < spots.size(); ++j) {
                const float rb = Radius(*spots[j], *config);
                EXPECT_GT(glm::distance(a, spots[j]->Position()), ra + rb)
                    << spots[i]->gameObject().Path() << " overlaps " << spots[j]->gameObject().Path();
            }
        }
    }
}

TEST_F(HotelLayout, EveryPointCharactersWalkToIsReachableOnceEverythingIsBought) {
    for (int hotel = 1; hotel <= HotelCount(); ++hotel) {
        SCOPED_TRACE("hotel " + std::to_string(hotel));
        const Platform::Scene& scene = LoadHotel(hotel);
        BuyEverything(scene);
        engine->Step(); // the obstacles follow their objects
        const glm::vec3 spawn = All<Game::Level::LevelView>(scene).front()->UnitSpawnPoint()->Position();
        const auto targets = WalkTargets(scene);
        ASSERT_GT(targets.size(), 40u);
        for (const Target& target : targets) {
            EXPECT_TRUE(Reaches(spawn, target.position)) << target.name << " cannot be reached";
        }
    }
}

// In a new game only the lobby is bought: the walls of the lobby keep everyone out of the other
// areas, whose floors are there but not yet shown.
TEST_F(HotelLayout, AtTheStartTheLobbyWallsKeepEveryoneOutOfTheOtherAreas) {
    for (int hotel = 1; hotel <= HotelCount(); ++hotel) {
        SCOPED_TRACE("hotel " + std::to_string(hotel));
        const Platform::Scene& scene = LoadHotel(hotel);
        std::vector<Target> outside;
        for (const Game::Level::AreaView* area : All<Game::Level::AreaView>(scene)) {
            if (area->Config().Number == 1) {
                continue;
            }
            area->HideHidingWalls(); // its own walls wait unseen until it is bought
            for (const Game::Level::RoomView* room :
                 area->gameObject().GetComponentsInChildren<Game::Level::RoomView>()) {
                outside.push_back({room->gameObject().Path(), room->ItemBuyUpdateView()->Position()});
            }
        }
        engine->Step();
        ASSERT_FALSE(outside.empty());
        for (const Target& target : outside) {
            EXPECT_FALSE(Reaches(glm::vec3(0.0f), target.position))
                << target.name << " is open from the lobby";
        }
    }
}

} // namespace
