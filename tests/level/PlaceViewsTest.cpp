/*
 * These tests check the views of a hotel's places: areas with floors and walls, a creation, an
 * elevator and a toilet cabin. Add() puts a scene text into the engine without running a frame, so
 * each test decides whether a view is used before or after it starts. Parent views gather the
 * active views below them as the objects are added, and calls on those parents then switch the
 * looks of the gathered parts. The door tests read positions and angles directly after a call, or
 * after a counted number of frames.
 */
#include "level/LevelViewComponents.h"
#include "level/area/AreaView.h"
#include "level/creation/CreationView.h"
#include "level/elevator/ElevatorView.h"
#include "level/entity/EntityModuleView.h"
#include "level/toilet/ItemToiletCabineView.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace {

// Each test gets a new object of this class and so its own engine, which keeps scenes and running
// delays from leaking between tests.
class PlaceViews : public ::testing::Test {
protected:
    PlaceViews() { Game::Level::RegisterLevelViewComponents(); }

    // Adds the objects of a scene text; they wake at once and start with the next frame.
    Platform::GameObject& Add(std::string_view text) {
        // The text needs at least one object for front(). The returned reference outlives the
        // move, because only the ownership of the object passes to the scene.
        auto roots = Platform::SceneFile::Parse(text, "places.json");
        Platform::GameObject& root = *roots.front();
        engine.ActiveScene().AddRoots(std::move(roots));
        return root;
    }

    Platform::Engine engine;
};

// Two areas, the second with its pay-in zone and a wall toward area 1 in two looks, an inactive
// wall and two floors, and an inactive area; an elevator and a creation below the same root.
constexpr const char* kLevel = R"({ "objects": [
  { "name": "Level", "components": [ { "type": "EntityModuleView" } ],
    "children": [
      { "name": "Area1", "components": [ { "type": "AreaView" } ] },
      { "name": "Area2", "components": [ { "type": "AreaView", "fields": {
          "_floorsHolder": "floors", "_hidingWallsHolder": "walls" } } ],
        "children": [
          { "name": "Floors", "id": "floors", "children": [
            { "name": "FloorA", "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": ["fa1"] } } ],
              "children": [ { "name": "Look1", "id": "fa1" } ] },
            { "name": "FloorB", "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": ["fb1"] } } ],
              "children": [ { "name": "Look1", "id": "fb1" } ] } ] },
          { "name": "Walls", "id": "walls", "children": [
            { "name": "ToArea1", "components": [ { "type": "HotelWallView", "fields": { "_hideOnArea": 1, "_walls": "meshes" } } ],
              "children": [ { "name": "Meshes", "components": [
                  { "type": "ConstructionItemView", "id": "meshes", "fields": { "_meshes": ["w1", "w2"] } } ],
                "children": [ { "name": "W1", "id": "w1" }, { "name": "W2", "id": "w2" } ] } ] },
            { "name": "Old", "active": false, "components": [ { "type": "HotelWallView" } ] } ] } ] },
      { "name": "Area3", "active": false, "components": [ { "type": "AreaView" } ] },
      { "name": "Fountain", "components": [ { "type": "CreationView", "fields": { "_objectHolder": "holder" } } ],
        "children": [ { "name": "Holder", "id": "holder", "children": [
          { "name": "Basin", "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": ["b1"] } } ],
            "children": [ { "name": "B1", "id": "b1" } ] },
          { "name": "Spare", "active": false, "components": [ { "type": "ConstructionItemView" } ] } ] } ] },
      { "name": "Elevator", "components": [ { "type": "ElevatorView", "fields": { "_leftDoor": "left", "_rightDoor": "right" } } ],
        "children": [ { "name": "Left", "id": "left", "transform": { "position": [-0.2, 0, 0.9] } },
                      { "name": "Right", "id": "right", "transform": { "position": [0.3, 0, 0.9] } } ] } ] }
] })";

TEST_F(PlaceViews, ViewsCollectTheActiveViewsBelowThemWhenTheSceneIsCreated) {
    // No frame is run in this test, so the lists it reads must already be filled when Add()
    // returns.
    Platform::GameObject& level = Add(kLevel);
    const auto& module = *level.GetComponent<Game::Level::EntityModuleView>();
    ASSERT_EQ(module.AreaViews.size(), 2u); // Area3 is inactive
    EXPECT_EQ(module.AreaViews[1]->gameObject().Name(), "Area2");
    EXPECT_EQ(module.CreationView.size(), 1u);
    EXPECT_EQ(module.ElevatorViews.size(), 1u);
    // The scene has no utility view, and the module shows that as a null pointer, which a reader
    // has to check for.
    EXPECT_EQ(module.UtilityView, nullptr);

    const Game::Level::AreaView& area = *module.AreaViews[1];
    EXPECT_EQ(area.FloorViews().size(), 2u);
    ASSERT_EQ(area.HidingWallsViews().size(), 1u); // the inactive wall is left out
    // With two looks on the wall, 3 must leave the second one visible and the first one hidden.
    area.UpdateHidingWalls(3);
    EXPECT_FALSE(level.Find("Area2/Walls/ToArea1/Meshes/W1")->ActiveSelf());
    EXPECT_TRUE(level.Find("Area2/Walls/ToArea1/Meshes/W2")->ActiveSelf());
    // W1 is already off at this point, so W2 is the look that proves the wall was hidden. The
    // floors are hidden by a separate call.
    area.HideHidingWalls();
    area.HideFloors();
    EXPECT_FALSE(level.Find("Area2/Walls/ToArea1/Meshes/W2")->ActiveSelf());
    EXPECT_FALSE(level.Find("Area2/Floors/FloorB/Look1")->ActiveSelf());
}

// A creation is often hidden by its state before the engine starts it; its parts must still be
// known, so that the looks follow the hotel level once it is shown.
TEST_F(PlaceViews, ACreationKnowsItsPartsEvenWhenHiddenBeforeItStarts) {
    Platform::GameObject& level = Add(kLevel);
    auto& creation = *level.Find("Fountain")->GetComponent<Game::Level::CreationView>();
    // Both calls come before the first frame, so the holder is already inactive when the engine
    // starts the components. Parts gathered only at that start would be missed.
    creation.MeshHolderHide();
    creation.HideObjects();
    engine.Step();
    ASSERT_EQ(creation.ObjectViews().size(), 1u); // the inactive spare is left out
    // The look is chosen while the holder is still hidden and must survive until it is shown.
    // Basin has a single look, so level 2 still has to give B1.
    creation.UpdateObjects(2);
    creation.MeshHolderShow();
    // ActiveInHierarchy() needs both the look and the holder above it to be on, so one check
    // covers UpdateObjects() and MeshHolderShow() together.
    EXPECT_TRUE(level.Find("Fountain/Holder/Basin/B1")->ActiveInHierarchy());
}

TEST_F(PlaceViews, ElevatorDoorsSlideApartAndShutInTheMiddle) {
    Platform::GameObject& level = Add(kLevel);
    const auto& elevator = *level.Find("Elevator")->GetComponent<Game::Level::ElevatorView>();
    // The doors start at x = -0.2 and 0.3, which are not mirrored. Ending at exactly -0.85 and
    // 0.85 shows that x is set to a fixed value and not shifted from where the door stood, while y
    // and z keep their scene values.
    elevator.OpenDoor();
    EXPECT_EQ(elevator.LeftDoor()->LocalPosition(), glm::vec3(-0.85f, 0.0f, 0.9f));
    EXPECT_EQ(elevator.RightDoor()->LocalPosition(), glm::vec3(0.85f, 0.0f, 0.9f));
    // Closing brings both doors to x = 0, not back to their places in the scene text.
    elevator.CloseDoor();
    EXPECT_EQ(elevator.LeftDoor()->LocalPosition(), glm::vec3(0.0f, 0.0f, 0.9f));
    EXPECT_EQ(elevator.RightDoor()->LocalPosition(), glm::vec3(0.0f, 0.0f, 0.9f));
}

TEST_F(PlaceViews, ACabinDoorSwingsOpenAndShutsTwoSecondsAfterTheCustomerLeaves) {
    Platform::GameObject& root = Add(R"({ "objects": [
      { "name": "Cabin", "components": [ { "type": "ItemToiletCabineView", "fields": { "_door": "door" } } ],
        "children": [ { "name": "Door", "id": "door" } ] },
      { "name": "NoDoor", "components": [ { "type": "ItemToiletCabineView" } ] } ] })");
    // One frame is run first so that the cabin has started before its door is used.
    engine.Step();
    auto& cabin = *root.GetComponent<Game::Level::ItemToiletCabineView>();
    // The door turns to 110 degrees around y within the call, with no frame in between.
    cabin.OpenDoor();
    EXPECT_NEAR(cabin.Door()->LocalEulerAngles().y, 110.0f, 1e-3f);
    cabin.CloseDoorWithDelay();
    // At 1/60 s a frame, 60 frames are half of the two seconds, so the door must still stand open.
    engine.StepFrames(60); // one second
    EXPECT_NEAR(cabin.Door()->LocalEulerAngles().y, 110.0f, 1e-3f);
    // This makes 121 frames in total, one more than the 120 that fill two seconds, so a rounding
    // error in the summed time cannot leave the door open.
    engine.StepFrames(61);
    EXPECT_NEAR(cabin.Door()->LocalEulerAngles().y, 0.0f, 1e-3f);

    // Add() returns only the first object, so the second cabin is looked up by name.
    auto& doorless =
        *engine.ActiveScene().FindRoot("NoDoor")->GetComponent<Game::Level::ItemToiletCabineView>();
    // This cabin has no door assigned, and both calls must accept that. There is nothing to
    // compare; the test passes if it runs through.
    doorless.OpenDoor();
    doorless.CloseDoorWithDelay();
    // 130 frames go past the two seconds, so a delayed close would also come due without a door.
    engine.StepFrames(130);
}

} // namespace
