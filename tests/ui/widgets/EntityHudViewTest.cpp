/*
 * Checks the label that shows an entity's state and price, by reading the texts and faces it
 * leaves in a small scene. The fixture parses that scene from JSON, adds it to the engine's active
 * scene and keeps pointers to the label and its two texts. A test then creates a model, hands it
 * over with SetModel, changes its fields and calls SetChanged to announce them before reading the
 * texts again.
 */
#include "ui/views/EntityHudView.h"

#include "config/EntityConfigs.h"
#include "config/GameConstants.h"
#include "domain/AreaModel.h"
#include "domain/CleanerModel.h"
#include "domain/ElevatorModel.h"
#include "domain/ReceptionModel.h"
#include "domain/RoomModel.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Game::Domain::EntityType;

// Builds the expected price text from the icon string, one space and the short amount, so 250 ends
// the label as " 250".
std::string Cash(const std::string& amount) {
    return std::string(Game::GameConstants::CashIconString()) + " " + amount;
}

// A label as the hotel scenes place it: three faces and two texts under the label's object.
class EntityHudViewTest : public ::testing::Test {
protected:
    // The title is pasted into the JSON unescaped, so a quote or backslash in it would break the
    // scene text. Registration comes first because the parser has to turn the name "EntityHudView"
    // into a component.
    explicit EntityHudViewTest(const std::string& title = "") {
        Game::UI::RegisterWidgetComponents();
        const std::string text = R"({ "objects": [ { "name": "Label", "components": [
            { "type": "EntityHudView", "fields": { "_infoTitleText": ")" +
                                 title + R"(", "_lockedIcon": "locked",
              "_purchaseIcon": "purchase", "_updateIcon": "update", "_infoText": "info", "_priceText": "price" } } ],
          "children": [
            { "name": "Locked", "id": "locked" }, { "name": "Purchase", "id": "purchase" },
            { "name": "Update", "id": "update" },
            { "name": "Info", "components": [ { "type": "Text", "id": "info" } ] },
            { "name": "Price", "components": [ { "type": "Text", "id": "price" } ] } ] } ] })";
        Platform::GameObject& root =
            engine.ActiveScene().AddRoot(std::move(Platform::SceneFile::Parse(text, "label.json").front()));
        label = root.GetComponent<Game::UI::EntityHudView>();
        info = root.Find("Info")->GetComponent<Platform::Text>();
        price = root.Find("Price")->GetComponent<Platform::Text>();
    }

    bool Shown(const char* face) { return label->gameObject().Find(face)->ActiveSelf(); }

    // The models outlive the label, which lets go of its model when it goes.
    template <class M, class... Args>
    M& Make(Args&&... args) {
        auto model = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *model;
        models.push_back(std::move(model));
        return ref;
    }

    // Declared before the engine because members are destroyed in reverse order: the engine goes
    // first, with the scene and its label, and the models after it.
    std::vector<std::unique_ptr<Game::Domain::EntityModel>> models;
    Platform::Engine engine;
    Game::UI::EntityHudView* label = nullptr;
    Platform::Text* info = nullptr;
    Platform::Text* price = nullptr;
};

// Keeps the two prices apart: 1500 is expected as "1.5k" while for sale, and the 250 of the second
// level once bought. The first level's 100 should show in neither state.
Game::Config::CleanerConfig CleanerWithTwoLevels() {
    Game::Config::CleanerConfig config;
    config.PricePurchase = 1500;
    config.Lvls = {{0, 100, 1.0f}, {5, 250, 2.0f}};
    return config;
}

TEST_F(EntityHudViewTest, ACleanerShowsItsKindForSaleAndItsSpeedUpgradeOnceBought) {
    auto& model =
        Make<Game::Domain::CleanerModel>("Hotel1Cleaner1", 0, EntityType::Cleaner, CleanerWithTwoLevels());
    label->SetModel(&model);
    EXPECT_EQ(info->GetText(), "Cleaner");
    EXPECT_EQ(price->GetText(), Cash("1.5k"));

    model.IsPurchased = true;
    model.SetChanged();
    EXPECT_EQ(info->GetText(), "Speed");
    EXPECT_EQ(price->GetText(), Cash("250"));

    // The price falls with the pay-in, at every announcement.
    model.PriceUpdate = 40;
    model.SetChanged();
    EXPECT_EQ(price->GetText(), Cash("40"));
    EXPECT_EQ(label->Price(), Cash("40"));
}

TEST_F(EntityHudViewTest, ABoughtPlaceShowsTheLevelItsNextUpgradeLeadsTo) {
    Game::Config::RoomConfig room;
    room.Lvls = {{0, 0, 1.0f, 5, 5}, {75, 3, 1.0f, 6, 6}, {150, 6, 1.0f, 7, 7}};
    auto& model = Make<Game::Domain::RoomModel>("Hotel1Room1", 0, EntityType::Room, room, 0);
    model.IsPurchased = true;
    // The level index counts from zero while the text counts from one: index 1 reads "Lvl 2", and
    // its price is the 75 in Lvls[1].
    ASSERT_EQ(model.LvlNext, 1);
    label->SetModel(&model);
    EXPECT_EQ(info->GetText(), "Lvl 2");
    EXPECT_EQ(price->GetText(), Cash("75"));

    Game::Config::ReceptionConfig reception;
    reception.Lvls = {{0, 1, 0}, {4, 2, 1200}};
    auto& desk = Make<Game::Domain::ReceptionModel>("Hotel1Reception1", 0, EntityType::Reception, reception);
    desk.IsPurchased = true;
    // Replaces the room on the same label without clearing it first. The reception's price is the
    // last value of its level entry, 1200, and its title is a word where the room shows a level
    // number.
    label->SetModel(&desk);
    EXPECT_EQ(info->GetText(), "Receptionist");
    EXPECT_EQ(price->GetText(), Cash("1.2k"));
}

TEST_F(EntityHudViewTest, AnAreaWaitsForItsLevelThenOffersItself) {
    Game::Config::AreaConfig config;
    config.TargetLvl = 4;
    config.PricePurchase = 12345;
    auto& model = Make<Game::Domain::AreaModel>("Hotel1Area2", 0, EntityType::Area, config);
    model.IsLocked = true;
    label->SetModel(&model);
    // While locked, the area shows its target level and an empty price, although 12345 is already
    // configured.
    EXPECT_EQ(info->GetText(), "Level 4");
    EXPECT_EQ(price->GetText(), "");

    model.IsLocked = false;
    model.SetChanged();
    EXPECT_EQ(info->GetText(), "New Area");
    EXPECT_EQ(price->GetText(), Cash("12.3k"));
}

TEST_F(EntityHudViewTest, TheElevatorOffersANewRealm) {
    Game::Config::ElevatorConfig config;
    config.PricePurchase = 1000000;
    // The last argument, 6, is the level expected in the text while the elevator is locked.
    auto& model = Make<Game::Domain::ElevatorModel>("Hotel1Elevator1", 0, EntityType::Elevator, config, 2, 6);
    model.IsLocked = true;
    label->SetModel(&model);
    EXPECT_EQ(info->GetText(), "Level 6");

    model.IsLocked = false;
    model.SetChanged();
    EXPECT_EQ(info->GetText(), "New Realm");
    EXPECT_EQ(price->GetText(), Cash("1.00m"));
}

// Switches the faces directly, with no model set, and checks all three after each switch so that a
// face left on is noticed.
TEST_F(EntityHudViewTest, FacesAreExclusive) {
    label->Locked();
    EXPECT_TRUE(Shown("Locked"));
    EXPECT_FALSE(Shown("Purchase"));
    EXPECT_FALSE(Shown("Update"));
    label->ReadyToPuchase();
    EXPECT_FALSE(Shown("Locked"));
    EXPECT_TRUE(Shown("Purchase"));
    EXPECT_FALSE(Shown("Update"));
    label->ReadyToUpdate();
    EXPECT_FALSE(Shown("Locked"));
    EXPECT_FALSE(Shown("Purchase"));
    EXPECT_TRUE(Shown("Update"));
}

// The test framework builds fixtures without arguments, so a title has to come in through a
// derived fixture's default constructor.
class TitledEntityHudViewTest : public EntityHudViewTest {
protected:
    TitledEntityHudViewTest() : EntityHudViewTest("Pool Bar") {}
};

TEST_F(TitledEntityHudViewTest, ASceneTitleReplacesTheKindUntilBought) {
    Game::Config::CleanerConfig config = CleanerWithTwoLevels();
    auto& cleaner = Make<Game::Domain::CleanerModel>("Hotel1Cleaner1", 0, EntityType::Cleaner, config);
    label->SetModel(&cleaner);
    EXPECT_EQ(info->GetText(), "Pool Bar");

    Game::Config::RoomConfig room;
    room.Lvls = {{0, 0, 1.0f, 5, 5}, {75, 3, 1.0f, 6, 6}};
    auto& model = Make<Game::Domain::RoomModel>("Hotel1Room1", 0, EntityType::Room, room, 0);
    label->SetModel(&model);
    EXPECT_EQ(info->GetText(), "Pool Bar");
    model.IsPurchased = true;
    model.SetChanged();
    EXPECT_EQ(info->GetText(), "Lvl 2");

    // Areas keep their own texts over the title.
    Game::Config::AreaConfig area;
    area.TargetLvl = 3;
    auto& areaModel = Make<Game::Domain::AreaModel>("Hotel1Area1", 0, EntityType::Area, area);
    // IsLocked is left as constructed and the unlocked text is expected, so the target level 3
    // does not appear.
    label->SetModel(&areaModel);
    EXPECT_EQ(info->GetText(), "New Area");
}

} // namespace
