/*
 * Checks the views of work spots together with the controllers bound to them: the mesh variants,
 * the aim and customer points, and the fill bar. A controller binds its model to the view when it
 * is built and unbinds it when it goes; the view redraws the bar each time the model announces a
 * change. The later tests follow the bar's rotation. It turns gradually towards the main camera's
 * rotation, settles, and sleeps in a shared watch until that camera turns, while a hidden bar
 * stays still and catches up at once when shown.
 */
#include "level/LevelSceneFixture.h"

#include "level/area/ConstructionItemView.h"
#include "level/item/ItemAimView.h"
#include "level/item/ItemReceptionController.h"
#include "level/item/ItemReusableView.h"
#include "level/item/ItemRoomController.h"
#include "level/item/ItemUtilityView.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraTurnWatch.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "ui/widgets/FillBarView.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Game::Level::ItemType;

// A toilet cabin spot: a fill bar, two variant sets of two meshes each, an aim point and a
// customer point, plus a utility pick-up spot beside it.
constexpr const char* CabinScene = R"({ "objects": [ { "name": "Toilet", "children": [
  { "name": "Cabin", "transform": { "position": [4, 0, 2] }, "components": [
      { "type": "ItemAimView", "fields": { "_type": "DropInventory", "_fillBar": "bar",
        "_available": "available", "_used": "used", "_cleanedEffectParticle": "cleaned",
        "_targetInventory": "ToiletPaper", "_aimTransform": "aim", "_customerPosition": "seat" } } ],
    "children": [
      { "name": "Bar", "transform": { "position": [0, 2, 0] },
        "components": [ { "type": "FillBarView", "id": "bar",
                          "fields": { "_holder": "holder", "_marker": "marker", "_fillImage": "fill" } } ],
        "children": [ { "name": "Holder", "id": "holder" }, { "name": "Marker", "id": "marker" },
                      { "name": "Fill", "components": [ { "type": "Image", "id": "fill" } ] } ] },
      { "name": "Available", "components": [ { "type": "ConstructionItemView", "id": "available",
                                              "fields": { "_meshes": ["a0", "a1"] } } ],
        "children": [ { "name": "A0", "id": "a0" }, { "name": "A1", "id": "a1" } ] },
      { "name": "Used", "components": [ { "type": "ConstructionItemView", "id": "used",
                                         "fields": { "_meshes": ["u0", "u1"] } } ],
        "children": [ { "name": "U0", "id": "u0" }, { "name": "U1", "id": "u1" } ] },
      { "name": "Cleaned", "components": [ { "type": "ParticleSystem", "id": "cleaned",
                                            "fields": { "PlayOnAwake": false } } ] },
      { "name": "Aim", "id": "aim", "transform": { "position": [0, 1, 0] } },
      { "name": "Seat", "id": "seat", "transform": { "position": [0, 0, -1] } } ] },
  { "name": "PickUp", "transform": { "position": [-3, 0, 0] }, "components": [
      { "type": "ItemUtilityView", "fields": { "_type": "GetInventory", "_inventory": "ToiletPaper",
                                               "_aimTransform": "stack" } } ],
    "children": [ { "name": "Stack", "id": "stack", "transform": { "position": [0, 0.5, 0] } } ] },
  { "name": "Broken", "components": [ { "type": "ItemAimView" } ] } ] } ] })";

class ItemViewsTest : public LevelTest::LevelSceneFixture {
protected:
    // The other references are found through toilet, so it has to stay the first member declared.
    ItemViewsTest()
        : toilet(Load(CabinScene)), cabin(Get<Game::Level::ItemAimView>(toilet, "Cabin")),
          holder(*toilet.Find("Cabin/Bar/Holder")), marker(*toilet.Find("Cabin/Bar/Marker")),
          fill(Get<Platform::Image>(toilet, "Cabin/Bar/Fill")) {}

    // One flag for each mesh, in the order of the _meshes field, so {true, false} means that the
    // first variant is shown.
    std::vector<bool> Meshes(const char* set) const {
        std::vector<bool> shown;
        for (const Platform::GameObject* mesh :
             Get<Game::Level::ConstructionItemView>(toilet, set).Meshes()) {
            shown.push_back(mesh->ActiveSelf());
        }
        return shown;
    }

    Platform::GameObject& toilet;
    Game::Level::ItemAimView& cabin;
    Platform::GameObject& holder;
    Platform::GameObject& marker;
    Platform::Image& fill;
};

TEST_F(ItemViewsTest, SetVisualShowsOneVariantOfOneSet) {
    struct Case {
        bool isAvailable;
        int visualIndex;
        std::vector<bool> available;
        std::vector<bool> used;
    };
    // The cases run on the same cabin one after another, so each also proves that the variant
    // shown before is hidden again, including when the other set takes over. An index outside the
    // set, 2 or -1, shows nothing at all.
    const Case cases[] = {
        {true, 0, {true, false}, {false, false}},  {true, 1, {false, true}, {false, false}},
        {false, 1, {false, false}, {false, true}}, {false, 0, {false, false}, {true, false}},
        {true, 2, {false, false}, {false, false}}, {false, -1, {false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isAvailable << ", " << c.visualIndex);
        cabin.SetVisual(c.isAvailable, c.visualIndex);
        EXPECT_EQ(Meshes("Cabin/Available"), c.available);
        EXPECT_EQ(Meshes("Cabin/Used"), c.used);
    }
}

TEST_F(ItemViewsTest, TheSpotsReportTheirPointsAndKinds) {
    EXPECT_EQ(cabin.Type(), ItemType::DropInventory);
    EXPECT_EQ(cabin.TargetInventory(), Game::Domain::InventoryType::ToiletPaper);
    EXPECT_EQ(cabin.Position(), glm::vec3(4.0f, 0.0f, 2.0f));
    // The points are world positions: the cabin stands at (4, 0, 2) and its aim object 1 above it,
    // the seat 1 nearer along z.
    EXPECT_EQ(cabin.AimPosition(), glm::vec3(4.0f, 1.0f, 2.0f));
    EXPECT_EQ(cabin.CustomerPosition(), glm::vec3(4.0f, 0.0f, 1.0f));
    EXPECT_EQ(cabin.CleanedEffectParticle(), &Get<Platform::ParticleSystem>(toilet, "Cabin/Cleaned"));

    const auto& pickUp = Get<Game::Level::ItemUtilityView>(toilet, "PickUp");
    EXPECT_EQ(pickUp.Type(), ItemType::GetInventory);
    EXPECT_EQ(pickUp.Inventory(), Game::Domain::InventoryType::ToiletPaper);
    EXPECT_EQ(pickUp.AimPosition(), glm::vec3(-3.0f, 0.5f, 0.0f));
    // No controller was built for this spot, so there is no model to give.
    EXPECT_EQ(pickUp.Model(), nullptr);

    // A spot the designer gave no points is reported by name rather than read through null.
    const auto& broken = Get<Game::Level::ItemAimView>(toilet, "Broken");
    EXPECT_THROW(broken.AimPosition(), std::logic_error);
    try {
        broken.CustomerPosition();
        FAIL() << "no customer point";
    } catch (const std::logic_error& e) {
        // The message has to carry both the object's path and the missing field, so that the scene
        // can be mended without a debugger.
        EXPECT_NE(std::string(e.what()).find("Toilet/Broken"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("_customerPosition"), std::string::npos) << e.what();
    }
}

TEST_F(ItemViewsTest, TheFillBarShowsTheWorkLeftWhileThereIsSome) {
    // Building the controller is all it takes to bind the view and draw it once. The area, 3, is
    // passed through unchanged.
    Game::Level::ItemRoomController spot(cabin.transform(), 1.0f, cabin.Type(), cabin, 3);
    EXPECT_EQ(spot.Area, 3);
    EXPECT_EQ(&spot.View(), &cabin);
    EXPECT_EQ(cabin.Model(), &spot.Model());
    // Bound to a spot without work: hidden at once.
    EXPECT_FALSE(holder.ActiveSelf());
    EXPECT_FALSE(marker.ActiveSelf());

    struct Case {
        float duration;
        float nominal;
        bool shown;
        float fill;
    };
    // The fill is the duration over the nominal, 3 of 4 giving 0.75. Work of 0 or less hides the
    // bar and empties it, so -0.5 does not give a negative fill. A nominal of 0 with work left
    // shows a full bar instead of dividing by zero.
    const Case cases[] = {
        {3.0f, 4.0f, true, 0.75f},  {4.0f, 4.0f, true, 1.0f}, {0.0f, 4.0f, false, 0.0f},
        {-0.5f, 4.0f, false, 0.0f}, {1.0f, 0.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " of " << c.nominal);
        fill.SetFillAmount(0.5f); // to see that it is written every time
        spot.Model().Duration = c.duration;
        spot.Model().DurationNominal = c.nominal;
        // The two durations are plain fields, so nothing is redrawn until the model announces the
        // change.
        spot.Model().SetChanged();
        EXPECT_EQ(holder.ActiveSelf(), c.shown);
        EXPECT_EQ(marker.ActiveSelf(), c.shown);
        EXPECT_FLOAT_EQ(fill.FillAmount(), c.fill);
    }
}

TEST_F(ItemViewsTest, ASpotBoundBeforeTheViewStartsDrawsAtItsStart) {
    // The false at the end leaves the desk loaded but not started. The holder is inactive from the
    // outset, so drawing too early would be seen.
    Platform::GameObject& desk = Load(R"({ "objects": [ { "name": "Desk", "components": [
        { "type": "ItemFillBarView", "fields": { "_type": "ReceptionDesk", "_fillBar": "bar" } } ],
      "children": [ { "name": "Bar", "components": [ { "type": "FillBarView", "id": "bar",
                      "fields": { "_holder": "holder", "_fillImage": "fill" } } ],
        "children": [ { "name": "Holder", "id": "holder", "active": false },
                      { "name": "Fill", "components": [ { "type": "Image", "id": "fill" } ] } ] } ] } ] })",
                                      false);
    auto& view = Get<Game::Level::ItemFillBarView>(desk, "");
    Game::Level::ItemReceptionController spot(view.transform(), 1.0f, view.Type(), view);
    EXPECT_EQ(spot.Type(), ItemType::ReceptionDesk);
    spot.Model().Duration = 1.0f;
    spot.Model().DurationNominal = 4.0f;
    spot.Model().SetChanged();
    EXPECT_FALSE(desk.Find("Bar/Holder")->ActiveSelf()); // nothing drawn before the start

    // The first step starts the view, which then draws what the model holds by now, 1 of 4, even
    // though the announcement came earlier.
    engine.Step();
    EXPECT_TRUE(desk.Find("Bar/Holder")->ActiveSelf());
    EXPECT_FLOAT_EQ(Get<Platform::Image>(desk, "Bar/Fill").FillAmount(), 0.25f);
    // Binding before the start must not make the view subscribe a second time when it starts.
    EXPECT_EQ(spot.Model().ObserversCount(), 1);
}

// How far the bar is from being turned like the camera: 0 when it is, 1 at a right angle.
float OffTheCamera(const Platform::Transform& bar, const Platform::Transform& eye) {
    // For unit quaternions the dot product is the cosine of half the angle between them. The
    // absolute value is needed because a quaternion and its negative stand for the same rotation.
    return 1.0f - std::abs(glm::dot(bar.Rotation(), eye.Rotation()));
}

// Turned as the camera, but for the last bits of the world rotation read back.
bool TurnedAs(const Platform::Transform& bar, const Platform::Transform& eye) {
    const glm::quat a = bar.Rotation();
    const glm::quat b = eye.Rotation();
    // The sign is matched first, since a and -a are the same rotation but lie far apart as
    // numbers. The limit on the squared length means a difference below 1e-6, which is finer than
    // OffTheCamera can tell: a cosine hardly changes near 1.
    const glm::quat d = glm::dot(a, b) < 0.0f ? a + b : a - b;
    return glm::dot(d, d) < 1e-12f;
}

TEST_F(ItemViewsTest, TheFillBarTurnsLikeTheCameraSoItsFacePointsAtTheViewer) {
    Platform::GameObject& eye = Platform::GameObject::Create("Camera");
    eye.AddComponent<Platform::Camera>().SetMainCamera(true);
    // The bar is at (4, 2, 2), so from here it lies 10 below and 10 ahead, which is the 45 degree
    // pitch set next.
    eye.transform().SetPosition({4.0f, 12.0f, -8.0f});
    eye.transform().SetEulerAngles({45.0f, 0.0f, 0.0f}); // looking straight at the bar
    Platform::Transform& bar = toilet.Find("Cabin/Bar")->transform();
    auto& view = Get<Game::UI::FillBarView>(toilet, "Cabin/Bar");

    // A single frame is measured apart from the rest, to tell a gradual turn from a jump that
    // would give the same end result.
    engine.Step();
    const float afterOneFrame = OffTheCamera(bar, eye.transform());
    engine.StepFrames(120);
    EXPECT_GT(afterOneFrame, 1e-4f) << "it turns gradually, not in one jump";
    EXPECT_TRUE(TurnedAs(bar, eye.transform()));
    EXPECT_TRUE(view.Settled());
    // On the line of sight that is the bar looking at the camera and turned half round: its face
    // points at the viewer, with no roll.
    const glm::vec3 away = glm::normalize(bar.Position() - eye.transform().Position());
    EXPECT_GT(glm::dot(bar.Forward(), away), 0.9999f);
    // Without roll the bar's up vector leans only by the pitch, so its height equals the
    // horizontal length of the line of sight, about 0.707 at 45 degrees.
    EXPECT_NEAR(bar.Up().y, glm::length(glm::vec2(away.x, away.z)), 1e-3f);
}

TEST_F(ItemViewsTest, AHiddenFillBarStaysStillAndFacesTheCameraAtOnceWhenItShows) {
    Platform::GameObject& eye = Platform::GameObject::Create("Camera");
    eye.AddComponent<Platform::Camera>().SetMainCamera(true);
    eye.transform().SetPosition({4.0f, 12.0f, -8.0f});
    eye.transform().SetEulerAngles({50.0f, 20.0f, 0.0f});
    Platform::Transform& bar = toilet.Find("Cabin/Bar")->transform();
    // The spot has no work yet, so binding it hides the bar.
    Game::Level::ItemRoomController spot(cabin.transform(), 1.0f, cabin.Type(), cabin, 3);
    ASSERT_FALSE(holder.ActiveSelf());

    const glm::quat still = bar.Rotation();
    engine.StepFrames(30);
    // Compared exactly: even a tiny turn while hidden counts as a failure.
    EXPECT_EQ(bar.Rotation(), still) << "hidden, it does not turn";

    spot.Model().Duration = 2.0f;
    spot.Model().DurationNominal = 4.0f;
    // No frame is stepped between this and the rotation check, so the bar has to turn during the
    // announcement itself, not on its next update.
    spot.Model().SetChanged();
    ASSERT_TRUE(holder.ActiveSelf());
    EXPECT_TRUE(TurnedAs(bar, eye.transform())) << "turned like the camera as soon as it shows";

    // Shown, it follows a turning camera gradually.
    eye.transform().SetEulerAngles({50.0f, 65.0f, 0.0f});
    // A bar already on show may not jump: after one frame it is still off, and it gets there
    // within the next 120.
    engine.Step();
    EXPECT_GT(OffTheCamera(bar, eye.transform()), 1e-4f);
    engine.StepFrames(120);
    EXPECT_TRUE(TurnedAs(bar, eye.transform()));
}

// The bars of two spots, both shown, under a camera that follows the player.
class FillBarSleepTest : public ItemViewsTest {
protected:
    FillBarSleepTest()
        : second(Load(R"({ "objects": [ { "name": "Desk", "transform": { "position": [-5, 0, 3] },
            "children": [ { "name": "Bar", "transform": { "position": [0, 2, 0] },
              "components": [ { "type": "FillBarView", "fields": { "_holder": "holder" } } ],
              "children": [ { "name": "Holder", "id": "holder" } ] } ] } ] })")) {
        eye.AddComponent<Platform::Camera>().SetMainCamera(true);
        eye.transform().SetPosition({0.0f, 12.0f, -8.0f});
        eye.transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
        // Long enough for both bars to settle, so each test starts with them asleep. Neither bar
        // has a spot bound to it, so nothing hides them.
        engine.StepFrames(120);
    }

    // 0 is the cabin's bar and any other number the desk's.
    Platform::Transform& Bar(int i) const {
        return (i == 0 ? toilet.Find("Cabin/Bar") : second.Find("Bar"))->transform();
    }
    Game::UI::FillBarView& View(int i) const {
        return *Bar(i).gameObject().GetComponent<Game::UI::FillBarView>();
    }
    // Settled alone would also pass for a bar that stopped at a wrong angle, so the rotation is
    // checked as well.
    bool BothSettledAsTheCamera() const {
        return View(0).Settled() && View(1).Settled() && TurnedAs(Bar(0), eye.transform()) &&
               TurnedAs(Bar(1), eye.transform());
    }

    Platform::GameObject& second;
    Platform::GameObject& eye = Platform::GameObject::Create("Camera");
};

TEST_F(FillBarSleepTest, ACameraThatOnlyMovesTurnsNoBarAndWakesNone) {
    ASSERT_TRUE(BothSettledAsTheCamera());
    const glm::quat before[] = {Bar(0).Rotation(), Bar(1).Rotation()};
    for (int frame = 0; frame < 60; ++frame) {
        eye.transform().SetPosition({frame * 0.25f, 12.0f, -8.0f - frame * 0.1f});
        engine.Step();
        // Asked on every frame, because a bar that woke and went back to sleep would look the same
        // at the end.
        ASSERT_TRUE(View(0).Settled() && View(1).Settled()) << "frame " << frame;
    }
    // Exact equality, as a bar that sleeps must not have its rotation written at all.
    EXPECT_EQ(Bar(0).Rotation(), before[0]);
    EXPECT_EQ(Bar(1).Rotation(), before[1]);
}

TEST_F(FillBarSleepTest, ACameraThatTurnsWakesTheBarsAndTheyReachItsRotation) {
    eye.transform().SetEulerAngles({50.0f, 45.0f, 0.0f});
    // One frame is enough to wake both bars but not to bring them round.
    engine.Step();
    EXPECT_FALSE(View(0).Settled());
    EXPECT_FALSE(View(1).Settled());
    EXPECT_GT(OffTheCamera(Bar(0), eye.transform()), 1e-4f) << "on the way, not there at once";
    EXPECT_TRUE(engine.StepUntil([&] { return BothSettledAsTheCamera(); }, 120));

    // Another camera, turned otherwise, that becomes main.
    Platform::GameObject& other = Platform::GameObject::Create("Other");
    // Turned before it becomes main, and made main before the first camera gives that up. The bar
    // has to notice the change of camera although neither camera turns afterwards.
    other.transform().SetEulerAngles({30.0f, -90.0f, 0.0f});
    other.AddComponent<Platform::Camera>().SetMainCamera(true);
    eye.GetComponent<Platform::Camera>()->SetMainCamera(false);
    EXPECT_TRUE(
        engine.StepUntil([&] { return View(0).Settled() && TurnedAs(Bar(0), other.transform()); }, 120));
}

TEST_F(FillBarSleepTest, ABarShownAgainAfterTheCameraTurnedFacesItAtOnce) {
    // Hiding takes the bar out of its settled state, so the camera's turn that follows has no
    // sleeper to wake here.
    View(0).SetShown(false);
    EXPECT_FALSE(View(0).Settled()) << "a hidden bar is not kept waiting";
    eye.transform().SetEulerAngles({50.0f, -45.0f, 0.0f});
    engine.StepFrames(120);
    EXPECT_FALSE(TurnedAs(Bar(0), eye.transform())) << "hidden, it stays as it was";
    // The turn happens inside SetShown, as no frame is stepped before the check.
    View(0).SetShown(true);
    EXPECT_TRUE(TurnedAs(Bar(0), eye.transform()));
    EXPECT_TRUE(View(0).Settled());

    // Switched off with its object and on again: it catches up gradually, then sleeps again.
    second.SetActive(false);
    eye.transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
    engine.StepFrames(10);
    second.SetActive(true);
    EXPECT_TRUE(engine.StepUntil([&] { return BothSettledAsTheCamera(); }, 120));
}

TEST_F(FillBarSleepTest, ABarDestroyedWhileAsleepLeavesNothingBehind) {
    Platform::CameraTurnWatch& watch = Platform::CameraTurnWatch::Current();
    // Both bars are asleep after the fixture's settling frames; the counts below depend on
    // starting from 2.
    ASSERT_EQ(watch.Sleepers(), 2u);
    Platform::GameObject::Destroy(second);
    // The destruction is carried out with the frame, and by its end the bar has to have left the
    // watch.
    engine.Step();
    EXPECT_EQ(watch.Sleepers(), 1u);
    // Waking the others touches nothing of the bar that went (AddressSanitizer would tell).
    eye.transform().SetEulerAngles({50.0f, 90.0f, 0.0f});
    EXPECT_TRUE(
        engine.StepUntil([&] { return View(0).Settled() && TurnedAs(Bar(0), eye.transform()); }, 120));
    // The remaining bar has gone back to sleep, and the destroyed one is not counted again.
    EXPECT_EQ(watch.Sleepers(), 1u);
}

TEST_F(ItemViewsTest, ASpotThatGoesFirstUnbindsItsView) {
    {
        // The inner scope ends the spot while its view lives on, so the view has to have let go of
        // the model by the closing brace.
        Game::Level::ItemRoomController spot(cabin.transform(), 1.0f, cabin.Type(), cabin, 1);
        EXPECT_EQ(cabin.Model(), &spot.Model());
    }
    EXPECT_EQ(cabin.Model(), nullptr);

    // And a view that goes first is left alone by its spot.
    auto spot =
        std::make_unique<Game::Level::ItemRoomController>(cabin.transform(), 1.0f, cabin.Type(), cabin, 1);
    Platform::GameObject::Destroy(toilet);
    // The view is really gone only after this step.
    engine.Step();
    // The spot's destructor runs with its view already destroyed, so it must not try to unbind it.
    spot.reset();
}

} // namespace
