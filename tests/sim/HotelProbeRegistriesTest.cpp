/*
 * Checks how the dump describes a hotel's places and its spots. The first tests pass small made-up
 * controllers to Entry, which picks up whichever of model, state, view and availability the
 * controller's type offers; as these types share no base class, that choice is made at compile
 * time. The later tests use a real game manager: the fixture builds toilet blocks and spots on
 * scene objects, the test registers their raw pointers with the manager, and the section functions
 * turn its lists into JSON. The fixture keeps ownership throughout, so the registered objects must
 * outlive the calls.
 */
#include "sim/HotelProbeRegistries.h"

#include "config/EntityConfigs.h"
#include "config/GameConfig.h"
#include "domain/RoomModel.h"
#include "domain/SavedDataFixture.h"
#include "domain/ToiletModel.h"
#include "game/manager/GameManager.h"
#include "level/item/ItemController.h"
#include "level/room/RoomController.h"
#include "level/toilet/ToiletBuilder.h"
#include "level/toilet/ToiletController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Game::Level::Testing {

// States of a made-up kind, named as the game names its states.
struct KindState {
    // Makes the type polymorphic, so the concrete state can be recognised through a base pointer,
    // and lets the unique_ptr to the base delete a derived state correctly.
    virtual ~KindState() = default;
};
struct RoomOccupiedState final : KindState {};

// A kind built with everything a controller can offer the dump.
class FullKind {
public:
    bool IsAvailable = true;

    // RoomConfig is static, so it can be called here before the object is complete. The room
    // starts at level index 2, the last of the three records, with visual index 1.
    FullKind() : _model("Hotel1Room4", 2, Domain::EntityType::Room, RoomConfig(), 1) { _model.Cash = 40; }

    const Domain::RoomModel& Model() const { return _model; }
    // Null until Enter has been called, which is how the test gets a controller that has not yet
    // switched to a state.
    const KindState* CurrentState() const { return _state.get(); }
    void Enter() { _state = std::make_unique<RoomOccupiedState>(); }
    nlohmann::ordered_json DumpView() const { return {{"label", {{"active", true}, {"price", 75}}}}; }

private:
    static Config::RoomConfig RoomConfig() {
        Config::RoomConfig config;
        config.Area = 2;
        config.PricePurchase = 30;
        config.StayDuration = 12.5f;
        // The values differ by level so that the entry reveals which record was read. For index 2
        // they are an update price of 150, a progress target of 4 and a stay fee of 12, the
        // numbers expected below.
        for (int lvl = 0; lvl < 3; ++lvl) {
            Config::RoomLvlConfig record;
            record.PriceUpdate = 50 * (lvl + 1);
            record.TargetUpdateProgress = lvl * 2;
            record.CleaningTime = 1.5f;
            record.StayFee = 10 + lvl;
            record.EntranceFee = 3;
            config.Lvls.push_back(record);
        }
        return config;
    }

    Domain::RoomModel _model;
    std::unique_ptr<KindState> _state;
};

// A kind that has a model and nothing else yet.
class ModelOnlyKind {
public:
    ModelOnlyKind() : _model("Hotel1WC1", 0, Domain::EntityType::WC, Config::ToiletConfig(), 0) {}
    const Domain::ToiletModel& Model() const { return _model; }

private:
    Domain::ToiletModel _model;
};

// A kind not built yet: no model.
struct SketchKind {
    // Availability alone does not make an entry: with no Model method there is no id to list the
    // place under, and Entry returns an empty optional.
    bool IsAvailable = false;
};

} // namespace Game::Level::Testing

namespace {

using Sim::Json;
namespace Registries = Sim::Registries;
namespace Testing = Game::Level::Testing;

TEST(EntityEntry, HasIdTypeStateModelViewAndAvailabilityFromWhatTheControllerOffers) {
    Testing::FullKind room;
    std::optional<Registries::Listed> before = Registries::Entry(room);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->entry["state"], nullptr) << "no state before the first switch";

    room.Enter();
    // Copies the entry out. Entry returns a temporary optional, so a reference into it would
    // dangle after this statement.
    const Json entry = Registries::Entry(room)->entry;
    // The room counts as maxed because index 2 is the last record, and its next level therefore
    // stays at 2 instead of running past the end. The level says nothing about ownership: nothing
    // marked this room as bought, so IsPurchased is false.
    EXPECT_EQ(entry, Json::parse(R"({
        "id": "Hotel1Room4", "type": "Room", "state": "RoomOccupiedState",
        "model": { "Cash": 40, "Lvl": 2, "LvlNext": 2, "IsPurchased": false, "IsMaxed": true,
                   "IsLocked": false, "PricePurchase": 30, "PriceUpdate": 150, "Area": 2,
                   "TargetPurchaseValue": 0, "TargetUpdateProgress": 4, "PurchaseProgressReward": 0,
                   "UpdateProgressReward": 0, "VisualIndex": 1, "CleaningTime": 1.5, "StayFee": 12,
                   "StayDuration": 12.5, "EntranceFee": 3 },
        "view": { "label": { "active": true, "price": 75 } },
        "available": true })"))
        << entry.dump(2);
}

TEST(EntityEntry, LeavesOutWhatTheControllerLacksAndKindsWithoutAModel) {
    const Json entry = Registries::Entry(Testing::ModelOnlyKind())->entry;
    std::vector<std::string> keys;
    for (const auto& [key, value] : entry.items()) {
        keys.push_back(key);
    }
    // A missing view or availability drops the key, but a missing state does not: it is written as
    // null, just as for a controller that has no state yet.
    EXPECT_THAT(keys, testing::ElementsAre("id", "type", "state", "model"));
    EXPECT_EQ(entry["type"], "WC");
    EXPECT_EQ(entry["state"], nullptr);
    // The test sets no duration; the kind passes a default-constructed ToiletConfig, and 3.0 is
    // what the model then reports.
    EXPECT_EQ(entry["model"]["StayDuration"], 3.0);

    EXPECT_FALSE(Registries::Entry(Testing::SketchKind()).has_value());
}

// The game manager of a hotel with two bought toilet blocks, a room whose kind is not built yet,
// and spots on offer.
class Registry : public DomainTest::SavedDataFixture {
protected:
    // The base prepares the saved data first, and TearDown drops the manager before handing back
    // to the base, so the manager exists only while that data is in place. The context receives
    // plain pointers to the manager and to the config member.
    void SetUp() override {
        SavedDataFixture::SetUp();
        config.DefaultHotel = 1;
        manager = std::make_unique<Game::GameManager>(config);
        context.Install(manager.get(), &config);
    }
    void TearDown() override {
        manager.reset();
        SavedDataFixture::TearDown();
    }

    // Bought toilet block `number` of hotel 1 on its own scene object at x.
    Game::Level::ToiletController& Toilet(int number, float x) {
        auto& object = objects.emplace_back(std::make_unique<Platform::GameObject>("WC"));
        object->transform().SetPosition({x, 0.0f, 0.0f});
        Game::Config::ToiletConfig toiletConfig;
        toiletConfig.Number = number;
        toiletConfig.Area = 1;
        toiletConfig.StayFee = 4;
        // Written before the controller is built, so the block is already bought in the store when
        // its model is made. Number 2 sets IsPurchasedHotel1WC2.
        Store().SetInt("IsPurchasedHotel1WC" + std::to_string(number), 1);
        return *toilets.emplace_back(std::make_unique<Game::Level::ToiletController>(
            ToiletTest::AddToiletView(*object, toiletConfig), context));
    }

    // A spot on a scene object under `parent` (none: on its own), at a local position.
    Game::Level::ItemController& Spot(Platform::GameObject* parent, glm::vec3 local,
                                      Game::Level::ItemType type, int area, float duration) {
        // Under a parent the new object belongs to that parent; on its own it is kept in objects.
        // Either way the reference stays valid when the vectors grow, since they hold pointers and
        // not the objects themselves.
        Platform::GameObject& object =
            parent != nullptr ? parent->AddChild(std::make_unique<Platform::GameObject>("spot"))
                              : *objects.emplace_back(std::make_unique<Platform::GameObject>("spot"));
        object.transform().SetLocalPosition(local);
        auto& item = *items.emplace_back(
            std::make_unique<Game::Level::ItemController>(object.transform(), 1.0f, type));
        item.Area = area;
        item.Model().Duration = duration;
        return item;
    }

    Game::Config::GameConfig config;
    std::unique_ptr<Game::GameManager> manager;
    // The toilet blocks' parent context.
    Injection::Context context;
    // The order of these three members matters. Members are destroyed in reverse, so the spots and
    // toilet controllers go before the scene objects they were built on.
    std::vector<std::unique_ptr<Platform::GameObject>> objects;
    std::vector<std::unique_ptr<Game::Level::ToiletController>> toilets;
    std::vector<std::unique_ptr<Game::Level::ItemController>> items;
};

TEST_F(Registry, EntitiesListEachRegisteredPlaceOnceInRegistrationOrder) {
    // An empty hotel has to give an empty array, not null.
    EXPECT_EQ(Registries::EntitiesSection(*manager), Json::array()) << "nothing registered";

    Game::Level::ToiletController& first = Toilet(1, 1.0f);
    Game::Level::ToiletController& second = Toilet(2, 2.0f);
    // Block 2 is put first and a null sits between the two, then both blocks are registered again
    // in the opposite order in Entities. The expected result is WC2, WC1: the null is skipped, the
    // first sighting fixes the position, and the repeats add nothing.
    manager->Toilets = {&second, nullptr, &first};
    manager->Entities = {&first, &second};

    const Json entities = Registries::EntitiesSection(*manager);
    ASSERT_EQ(entities.size(), 2u) << entities.dump(2);
    EXPECT_EQ(entities[0]["id"], "Hotel1WC2");
    EXPECT_EQ(entities[1]["id"], "Hotel1WC1");
    EXPECT_EQ(entities[1]["model"]["IsPurchased"], true);
    EXPECT_EQ(entities[1]["model"]["StayFee"], 4);
}

TEST_F(Registry, ItemsFollowTheSpotRegistryWithTheirOwningPlace) {
    Game::Level::ToiletController& toilet = Toilet(1, 10.0f);
    manager->Toilets.push_back(&toilet);
    Platform::GameObject& toiletObject = toilet.View().gameObject();
    Platform::GameObject& cabin = toiletObject.AddChild(std::make_unique<Platform::GameObject>("Cabin"));

    // The owner has to be found by climbing the scene: this spot hangs under the cabin, which
    // hangs under the block. Positions are in world space, so the block's x of 10 plus the local
    // 0.5 gives 10.5.
    manager->AddItem(&Spot(&cabin, {0.5f, 0.0f, 0.25f}, Game::Level::ItemType::DropInventory, 1, 2.5f));
    // With no parent the local position is also the world position, and the owner is written as
    // null instead of being left out.
    manager->AddItem(&Spot(nullptr, {3.0f, 0.0f, 4.125f}, Game::Level::ItemType::BuyUpdate, 2, 1.0f));
    manager->AddItem(&Spot(&toiletObject, {0.0f, 0.0f, 1.0f}, Game::Level::ItemType::CashPile, 1, 0.0f));

    EXPECT_EQ(Registries::ItemsSection(*manager), Json::parse(R"([
        { "type": "DropInventory", "area": 1, "position": [10.5, 0.0, 0.25], "duration": 2.5,
          "owner": "Hotel1WC1" },
        { "type": "BuyUpdate", "area": 2, "position": [3.0, 0.0, 4.125], "duration": 1.0, "owner": null },
        { "type": "CashPile", "area": 1, "position": [10.0, 0.0, 1.0], "duration": 0.0, "owner": "Hotel1WC1" }
    ])"))
        << Registries::ItemsSection(*manager).dump(2);

    // The section is read from the manager afresh at each call, so after the first spot is removed
    // the former second one leads the list.
    manager->RemoveItem(manager->Items()[0]);
    EXPECT_EQ(Registries::ItemsSection(*manager)[0]["type"], "BuyUpdate");
}

} // namespace
