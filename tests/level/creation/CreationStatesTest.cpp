// Creations on the fixture hotel: the state each starts in from the saved data, the wait for its
// area and its target progress, the purchase that grants its progress once, the look that follows
// the hotel level, and the end of the module.

#include "level/creation/CreationStates.h"
#include "core/Delegate.h"
#include "core/TypeName.h"
#include "level/area/AreaFixture.h"
#include "level/creation/CreationController.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Game::Level::CreationController;

// Creation n of the fixture hotel, record tests/fixtures/areas/assets/Creation<n>. Objects:
// Creation<n>/Zone, Hud, Fx, Holder/Part<k>/Look1..2 for two parts.
std::string CreationText(int n) {
    // Scopes the ids by creation, so that both creations can share one scene text: creation 1 gets
    // c1_zone, c1_hud and so on. The view's fields refer to these ids, so both must change
    // together.
    const std::string c = "c" + std::to_string(n) + "_";
    std::string parts;
    for (int k = 0; k < 2; ++k) {
        const std::string p = c + "p" + std::to_string(k);
        // For creation 1 and k = 0 the two looks get the ids c1_p0a and c1_p0b, listed in the same
        // order in _meshes. The comma goes in front of each part but the first, because JSON
        // allows no trailing one.
        parts += std::string(parts.empty() ? "" : ", ") + R"({ "name": "Part)" + std::to_string(k) +
                 R"(", "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": [")" + p +
                 R"(a", ")" + p + R"(b"] } } ], "children": [ { "name": "Look1", "id": ")" + p +
                 R"(a" }, { "name": "Look2", "id": ")" + p + R"(b", "active": false } ] })";
    }
    // The zone, label and holder ids sit on objects, while the Fx id sits on its ParticleSystem
    // component, which is what _particles refers to.
    return R"({ "name": "Creation)" + std::to_string(n) + R"(", "transform": { "position": [)" +
           std::to_string(n * 5) + R"(, 0, 5] },
      "components": [ { "type": "CreationView", "fields": { "_type": "Creation", "_hudView": ")" +
           c + R"(hud", "_itemBuyUpdateView": ")" + c + R"(zone", "_objectHolder": ")" + c +
           R"(holder", "_particles": ")" + c + R"(fx", "_config": "Creation)" + std::to_string(n) +
           R"(" } } ],
      "children": [
        { "name": "Zone", "id": ")" +
           c + R"(zone", "components": [ { "type": "ItemView", "fields": { "_type": "BuyUpdate" } } ] },
        { "name": "Hud", "id": ")" +
           c + R"(hud", "components": [ { "type": "EntityHudView" } ] },
        { "name": "Fx", "components": [ { "type": "ParticleSystem", "id": ")" +
           c + R"(fx" } ] },
        { "name": "Holder", "id": ")" +
           c + R"(holder", "children": [ )" + parts + R"( ] } ] })";
}

// Areas 1 and 2 with creation 1 in area 1 (target 3) and creation 2 in area 2 (target 0).
std::string Hotel() {
    return AreaTest::AreasInARow(2) + ", " + CreationText(1) + ", " + CreationText(2);
}

class CreationStatesTest : public AreaTest::AreaFixture {
protected:
    CreationController& Creation(int number) const {
        for (CreationController* creation : manager->Creations) {
            if (creation->Number() == number) {
                return *creation;
            }
        }
        throw std::logic_error("no creation " + std::to_string(number));
    }
    std::string State(int number) const {
        const Game::Level::CreationState* state = Creation(number).CurrentState();
        return state != nullptr ? std::string(::Core::ShortTypeName(typeid(*state))) : "none";
    }
    bool IsOfferedZone(int number) const {
        const auto& items = manager->Items();
        return std::find(items.begin(), items.end(), &Creation(number).ItemBuyUpdate()) != items.end();
    }
    // The shown look of each part, -1 for none.
    std::vector<int> Looks(int number) const {
        std::vector<int> looks;
        for (const Game::Level::ConstructionItemView* part : Creation(number).View().ObjectViews()) {
            looks.push_back(part->ShownIndex());
        }
        return looks;
    }
    // After Start the object is named Hotel1Creation1, not Creation1 as in the scene text, so
    // these paths fit only a started hotel.
    std::string Path(int number, const std::string& child) const {
        return "Hotel1Creation" + std::to_string(number) + "/" + child;
    }
    // Writes the save without raising an event; a test that wants a running creation to react must
    // also call FireProgressChanged.
    void SaveProgress(int progress) { Store().SetInt("HotelProgress1", progress); }
    void CountProgress() {
        manager->ADD_GAME_PROGRESS.Add(::Core::Delegate<void(glm::vec3, int)>::BindLambda(
            this, [this](glm::vec3, int delta) { progressAdded.push_back(delta); }));
    }
    // Pays step by step through the zone. The cap of 1000 steps ends the loop if the purchase
    // never completes, and nothing is asserted here, so the caller has to check the state.
    void BuyCreation(int number) {
        manager->Model.Cash = 1'000;
        for (int i = 0; i < 1'000 && !Creation(number).Model().IsPurchased; ++i) {
            Creation(number).ItemBuyUpdate().FirePlayerOnItem();
        }
    }

    std::vector<int> progressAdded;
};

struct InitCase {
    const char* name;
    int creation;
    bool bought;
    int progress;
    const char* state;
    bool label;
    bool holder;
    bool offered;
};

class CreationInitializeTest : public CreationStatesTest, public testing::WithParamInterface<InitCase> {};

TEST_P(CreationInitializeTest, TheSavedDataChoosesTheFirstState) {
    const InitCase& c = GetParam();
    // The flag is written only for a bought creation, so the other rows also cover a store with no
    // such key. The saves must be in place before Start, which picks the first state from them.
    if (c.bought) {
        Store().SetInt("IsPurchasedHotel1Creation" + std::to_string(c.creation), 1);
    }
    SaveProgress(c.progress);
    Start(Hotel());
    EXPECT_EQ(State(c.creation), c.state);
    EXPECT_EQ(Active(Path(c.creation, "Hud")), c.label);
    EXPECT_EQ(Active(Path(c.creation, "Holder")), c.holder);
    EXPECT_EQ(IsOfferedZone(c.creation), c.offered);
}

// Creation 1 has target 3, so 3 opens it and 2 does not. Creation 2 has target 0, so its progress
// is met from the start and only its unbought area keeps it hidden; the last row shows that the
// purchase flag outranks the area.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreationInitializeTest,
    testing::Values(
        InitCase{"Bought", 1, true, 0, "CreationPurchasedState", false, true, false},
        InitCase{"AtTarget", 1, false, 3, "CreationReadyToPurchaseState", true, false, true},
        InitCase{"BelowTarget", 1, false, 2, "CreationHiddenState", false, false, false},
        InitCase{"AreaNotBoughtAtTarget", 2, false, 0, "CreationHiddenState", false, false, false},
        InitCase{"BoughtInAnAreaNotBought", 2, true, 0, "CreationPurchasedState", false, true, false}),
    [](const testing::TestParamInfo<InitCase>& param) { return param.param.name; });

TEST_F(CreationStatesTest, TheModuleBuildsTheCreationsAndTheirRewardsFillTheProgressTable) {
    Start(Hotel());
    ASSERT_EQ(manager->Creations.size(), 2u);
    EXPECT_EQ(manager->Creations[0], module->CreationControllers()[0].get());
    EXPECT_EQ(Creation(1).View().gameObject().Name(), "Hotel1Creation1");
    EXPECT_EQ(Creation(2).GetTotalReward(), 5);
    // Creation 1 is worth 4, the amount its purchase grants, and creation 2 is worth 5, so each of
    // these entries equals one creation's reward.
    const auto& table = root->GetComponent<Game::Level::LevelView>()->ProgressMaxMap();
    EXPECT_EQ(*table.TryGetValue(1), 4);
    EXPECT_EQ(*table.TryGetValue(2), 5);
    EXPECT_TRUE(manager->Entities.empty()) << "the player's nearby-place check does not look at creations";

    module->Dispose();
    EXPECT_TRUE(manager->Creations.empty());
    // 3 is the target of creation 1, whose area is bought, so a creation still subscribed would go
    // on sale here and put its zone into the list.
    SaveProgress(3);
    manager->FireProgressChanged(3);
    EXPECT_TRUE(manager->Items().empty()) << "an ended creation no longer listens";
}

TEST_F(CreationStatesTest, InAnAreaNotBoughtItWaitsAtItsTargetAndItsAreasPurchaseOpensItAtOnce) {
    SaveLvl(2);
    Start(Hotel());
    ASSERT_EQ(State(2), "CreationHiddenState");
    // The target of creation 2 is 0, so 7 is well past it and the area is the one condition left.
    manager->FireProgressChanged(7);
    EXPECT_EQ(State(2), "CreationHiddenState") << "progress alone does not open it";
    // Raises the event for area 1 while area 2 stays unbought, so the creation has to tell its own
    // area from the one it is handed.
    manager->FireAreaPurchased(&Area(1));
    EXPECT_EQ(State(2), "CreationHiddenState") << "another area's purchase does not either";

    // No frame is stepped between the purchase and the checks, so the change of state has to
    // happen inside the purchase itself.
    Buy(2);
    EXPECT_EQ(State(2), "CreationReadyToPurchaseState") << "within the purchase that bought the area";
    EXPECT_TRUE(IsOfferedZone(2));
    EXPECT_TRUE(Active(Path(2, "Hud")));
    EXPECT_EQ(Creation(2).ItemBuyUpdate().Model().Duration, 1.0f);
    EXPECT_FALSE(Active(Path(2, "Holder")));
    EXPECT_THAT(Looks(2), testing::ElementsAre(-1, -1)) << "no part shows while it is for sale";
}

TEST_F(CreationStatesTest, ItOpensExactlyWhenAProgressPointReachesItsTarget) {
    Start(Hotel());
    ASSERT_EQ(State(1), "CreationHiddenState");
    // The store is written before the event, so the saved value and the event's argument agree
    // whichever the creation reads. 2 stays below the target of 3, and 3 meets it.
    SaveProgress(2);
    manager->FireProgressChanged(2);
    EXPECT_EQ(State(1), "CreationHiddenState");
    SaveProgress(3);
    manager->FireProgressChanged(3);
    EXPECT_EQ(State(1), "CreationReadyToPurchaseState");
    EXPECT_TRUE(IsOfferedZone(1));
}

TEST_F(CreationStatesTest, ItsPurchaseGrantsItsProgressOnceAndShowsItInTheLookOfTheLevel) {
    SaveProgress(3);
    SaveLvl(2);
    Start(Hotel());
    CountProgress();
    CreationController& creation = Creation(1);
    ASSERT_EQ(State(1), "CreationReadyToPurchaseState");
    manager->Model.Cash = 100;

    // The price at level 2 is 30, paid 10 a step: two steps leave 10 owing and 80 in cash, and the
    // third completes the purchase with 70 left.
    creation.ItemBuyUpdate().FirePlayerOnItem();
    creation.ItemBuyUpdate().FirePlayerOnItem();
    EXPECT_EQ(creation.Model().PricePurchase, 10) << "10 a step at level 2";
    EXPECT_EQ(creation.View().HudView()->Price(), "<sprite=\"CashIcon\" index=0> 10");
    EXPECT_TRUE(progressAdded.empty());

    creation.ItemBuyUpdate().FirePlayerOnItem();
    EXPECT_EQ(manager->Model.Cash, 70);
    EXPECT_EQ(flights, 3);
    EXPECT_EQ(State(1), "CreationPurchasedState");
    EXPECT_THAT(progressAdded, testing::ElementsAre(4));
    EXPECT_EQ(OnDisk()["IsPurchasedHotel1Creation1"], "1");
    EXPECT_FALSE(IsOfferedZone(1));
    EXPECT_EQ(creation.ItemBuyUpdate().Model().Duration, 0.0f);
    EXPECT_FALSE(Active(Path(1, "Hud")));
    EXPECT_TRUE(Active(Path(1, "Holder")));
    EXPECT_THAT(Looks(1), testing::ElementsAre(1, 1)) << "the second look at level 2";

    creation.ItemBuyUpdate().FirePlayerOnItem();
    EXPECT_EQ(manager->Model.Cash, 70) << "a bought creation takes nothing more";
    EXPECT_THAT(progressAdded, testing::ElementsAre(4));

    Store().SetInt("HotelLvl1", 1);
    manager->FireLevelChanged(1);
    EXPECT_THAT(Looks(1), testing::ElementsAre(0, 0));
}

TEST_F(CreationStatesTest, AHalfPaidCreationAsksOnlyForTheRestAfterARestartAndABoughtOneShowsWithNoZone) {
    SaveProgress(3);
    Start(Hotel());
    manager->Model.Cash = 100;
    // At level 1 a step costs 5, so one payment brings the price of 30 down to 25. The second
    // Start then builds from the saves, which is why the creation is looked up anew afterwards.
    Creation(1).ItemBuyUpdate().FirePlayerOnItem();
    Start(Hotel());
    EXPECT_EQ(Creation(1).Model().PricePurchase, 25);
    EXPECT_EQ(State(1), "CreationReadyToPurchaseState");

    BuyCreation(1);
    Start(Hotel());
    EXPECT_EQ(State(1), "CreationPurchasedState");
    EXPECT_FALSE(IsOfferedZone(1));
    EXPECT_FALSE(Active(Path(1, "Hud")));
    EXPECT_TRUE(Active(Path(1, "Holder")));
    EXPECT_THAT(Looks(1), testing::ElementsAre(0, 0));
}

TEST_F(CreationStatesTest, WhileHiddenInABoughtAreaItsPartsFollowTheLevelUnseen) {
    Start(Hotel());
    ASSERT_EQ(State(1), "CreationHiddenState");
    Store().SetInt("HotelLvl1", 2);
    manager->FireLevelChanged(2);
    // The parts are already set to index 1 though the inactive holder keeps them out of sight, so
    // a hidden creation must not skip the level event.
    EXPECT_THAT(Looks(1), testing::ElementsAre(1, 1));
    EXPECT_FALSE(Active(Path(1, "Holder")));
}

} // namespace
