/*
 * Loads two places from a JSON scene and checks what their view hands out and how its squash runs.
 * The room refers to its label, zone, mesh holders and coin particle by id, and the view must
 * return those very objects. It leaves the squash settings at their defaults, while the shop sets
 * its own. Vibrate returns a sequence whose steps and length are compared for both, and the room's
 * is also played frame by frame.
 */
#include "level/LevelSceneFixture.h"

#include "level/entity/PlaceView.h"
#include "level/item/ItemView.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "ui/views/EntityHudView.h"

namespace {

using Game::Domain::EntityType;

constexpr const char* RoomScene = R"({ "objects": [
  { "name": "Room", "components": [
      { "type": "PlaceView", "fields": { "_type": "Room", "_hudView": "label", "_itemBuyUpdateView": "zone",
        "_meshesHolder": "meshes", "_meshHolderUsedState": "usedMeshes", "_placeParticle": "coins" } } ],
    "children": [
      { "name": "Label", "components": [ { "type": "EntityHudView", "id": "label" } ] },
      { "name": "Zone", "components": [ { "type": "ItemView", "id": "zone", "fields": { "_type": "BuyUpdate" } } ] },
      { "name": "Meshes", "id": "meshes" }, { "name": "UsedMeshes", "id": "usedMeshes" },
      { "name": "Coins", "components": [ { "type": "ParticleSystem", "id": "coins" } ] } ] },
  { "name": "Shop", "components": [
      { "type": "PlaceView", "fields": { "_type": "Creation", "maxDuration": 0.6, "vibrationCount": 2 } } ] } ] })";

class PlaceViewTest : public LevelTest::LevelSceneFixture {
protected:
    // Load returns the room, the first of the two root objects; the shop has to be looked up in
    // the active scene.
    Platform::GameObject& room = Load(RoomScene);
};

TEST_F(PlaceViewTest, CarriesItsKindLabelZoneAndParts) {
    const auto& view = Get<Game::Level::PlaceView>(room, "");
    EXPECT_EQ(view.Type(), EntityType::Room);
    EXPECT_EQ(view.HudView(), &Get<Game::UI::EntityHudView>(room, "Label"));
    EXPECT_EQ(view.ItemBuyUpdateView(), &Get<Game::Level::ItemView>(room, "Zone"));
    EXPECT_EQ(view.ItemBuyUpdateView()->Type(), Game::Level::ItemType::BuyUpdate);
    EXPECT_EQ(view.MeshesHolder(), room.Find("Meshes"));
    EXPECT_EQ(view.MeshHolderUsedState(), room.Find("UsedMeshes"));
    EXPECT_EQ(view.PlaceParticle(), &Get<Platform::ParticleSystem>(room, "Coins"));
    // Defaults, as the room's record sets neither field.
    EXPECT_FLOAT_EQ(view.maxDuration, 0.6f);
    EXPECT_EQ(view.vibrationCount, 1);
}

TEST_F(PlaceViewTest, VibrateSquashesTheViewsOwnTransform) {
    auto& view = Get<Game::Level::PlaceView>(room, "");
    Platform::Sequence squash = view.Vibrate();
    // One vibration at the default 0.6 gives five steps of 0.3 s, 1.5 s in all.
    EXPECT_EQ(squash.StepCount(), 5u);
    EXPECT_FLOAT_EQ(squash.Duration(), 1.5f);
    // After 20 frames the squash is still under way, and the 100 that follow take it past its end,
    // where the scale has to be back at 1.
    engine.StepFrames(20);
    EXPECT_NE(view.transform().LocalScale().y, 1.0f);
    EXPECT_EQ(room.Find("Label")->transform().LocalScale(), glm::vec3(1.0f)); // only the place itself
    engine.StepFrames(100);
    EXPECT_NEAR(view.transform().LocalScale().y, 1.0f, 1e-4f);
}

TEST_F(PlaceViewTest, TheSceneSetsTheSquash) {
    auto& shop = Get<Game::Level::PlaceView>(*engine.ActiveScene().FindRoot("Shop"), "");
    EXPECT_EQ(shop.Type(), EntityType::Creation);
    EXPECT_EQ(shop.HudView(), nullptr);
    Platform::Sequence squash = shop.Vibrate(); // two springs of each kind: nine steps of 0.15 s
    EXPECT_EQ(squash.StepCount(), 9u);
    EXPECT_FLOAT_EQ(squash.Duration(), 1.35f);
}

} // namespace
