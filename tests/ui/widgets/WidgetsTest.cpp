/*
 * Checks two widgets in running scenes: a button animation that scales its object on press and
 * release, and a health bar that follows a model. The animation is driven by injected pointer
 * events or by calling its two play methods, and frames are stepped until the scale has settled.
 * The health bar is loaded from JSON, bound with SetModel, and read again after the model's
 * SetChanged.
 */
#include "domain/HealthBarModel.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"
#include "ui/widgets/ButtonAnimation.h"
#include "ui/widgets/HealthBarView.h"
#include "ui/widgets/WidgetComponents.h"

#include <gtest/gtest.h>

namespace {

// One combination of button state and animation setting. A switched-off button blocks the shrink
// whatever the setting, while a missing button blocks it only when the animation depends on
// interactability.
struct PressCase {
    const char* name;
    bool hasButton;
    bool interactable;
    bool dependsOnInteractability;
    bool shrinks;
};

TEST(ButtonAnimation, ShrinksOnPressAndSpringsBackOnReleaseWhenPressable) {
    const PressCase cases[] = {
        {"interactable button", true, true, true, true},
        {"switched-off button, even when not depending", true, false, false, false},
        {"switched-off button", true, false, true, false},
        {"no button, depending", false, false, true, false},
        {"no button, not depending", false, false, false, true},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiTest::UiFixture ui;
        Platform::GameObject& object = ui.Widget("Settings", {.sizeDelta = {200.0f, 100.0f}});
        if (c.hasButton) {
            object.AddComponent<Platform::Button>().SetInteractable(c.interactable);
        }
        auto& animation = object.AddComponent<Game::UI::ButtonAnimation>();
        if (!c.dependsOnInteractability) {
            // Changes the setting through the same field visiting that the component offers for
            // its serialized fields. The name must match the component's spelling letter for
            // letter, or the value silently stays true and the last case fails.
            struct NotDepending : Platform::SkippingFieldVisitor {
                void Bool(std::string_view name, bool& value) override {
                    if (name == "_depensOnInteactability") {
                        value = false;
                    }
                }
            } writer;
            animation.Fields(writer);
        }
        const glm::vec2 centre{270.0f, 480.0f};

        ui.Events().InjectPointerDown(0, centre);
        // Ten frames are enough for the press to settle at 0.9, and the twenty after the release
        // bring the scale back to 1.
        ui.engine.StepFrames(10);
        EXPECT_NEAR(object.transform().LocalScale().x, c.shrinks ? 0.9f : 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(object.transform().LocalScale().x, object.transform().LocalScale().z);

        ui.Events().InjectPointerUp(0, centre);
        ui.engine.StepFrames(20);
        EXPECT_NEAR(object.transform().LocalScale().x, 1.0f, 1e-4f);
    }
}

TEST(ButtonAnimation, AReleaseCutsAPressShortAndOvershootsOnTheWayBack) {
    UiTest::UiFixture ui;
    Platform::GameObject& object = ui.Widget("Store", {});
    object.AddComponent<Platform::Button>();
    auto& animation = object.AddComponent<Game::UI::ButtonAnimation>();

    animation.PlayScaleIn();
    // Two frames stop the press partway, strictly between 1.0 and 0.9, so the release has to start
    // from an unfinished scale.
    ui.engine.StepFrames(2);
    const float halfway = object.transform().LocalScale().x;
    EXPECT_LT(halfway, 1.0f);
    EXPECT_GT(halfway, 0.9f);

    animation.PlayScaleOut();
    // Starts below any expected scale and is sampled after each frame, because the overshoot is
    // gone by the time the motion ends.
    float highest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        ui.engine.Step();
        highest = std::max(highest, object.transform().LocalScale().x);
    }
    EXPECT_GT(highest, 1.0f); // the out-back curve passes the rest size first
    EXPECT_NEAR(object.transform().LocalScale().x, 1.0f, 1e-4f);
}

TEST(ButtonAnimation, AnObjectWithoutARectangleIsLeftAlone) {
    Platform::Engine engine;
    // Created directly and not through the UI fixture, so it has a plain transform. The scale must
    // still be 1 after ten frames, where a widget would have shrunk to 0.9.
    Platform::GameObject& object = Platform::GameObject::Create("Plain");
    auto& animation = object.AddComponent<Game::UI::ButtonAnimation>();
    animation.PlayScaleIn();
    engine.StepFrames(10);
    EXPECT_FLOAT_EQ(object.transform().LocalScale().x, 1.0f);
}

class HealthBarViewTest : public ::testing::Test {
protected:
    HealthBarViewTest() {
        Game::UI::RegisterWidgetComponents();
        const char* text = R"({ "objects": [ { "name": "Bar", "components": [
            { "type": "HealthBarView", "fields": { "_fillImage": "fill", "_healthText": "value", "_holder": "holder" } } ],
          "children": [ { "name": "Holder", "id": "holder", "children": [
              { "name": "Fill", "components": [ { "type": "Image", "id": "fill" } ] },
              { "name": "Value", "components": [ { "type": "Text", "id": "value" } ] } ] } ] } ] })";
        Platform::GameObject& root =
            engine.ActiveScene().AddRoot(std::move(Platform::SceneFile::Parse(text, "bar.json").front()));
        bar = root.GetComponent<Game::UI::HealthBarView>();
        holder = root.Find("Holder");
        fill = root.Find("Holder/Fill")->GetComponent<Platform::Image>();
        value = root.Find("Holder/Value")->GetComponent<Platform::Text>();
    }

    // Declared before the engine so that it is destroyed after it: the bar in the engine's scene
    // holds a pointer to this model.
    Game::Domain::HealthBarModel model;
    Platform::Engine engine;
    Game::UI::HealthBarView* bar = nullptr;
    Platform::GameObject* holder = nullptr;
    Platform::Image* fill = nullptr;
    Platform::Text* value = nullptr;
};

// The holder is visible only while health lies strictly between zero and the nominal value. Fill
// and text are still updated when it is hidden: 10 of 10 hides the bar but leaves a fill of 1 and
// the text "10". A nominal of zero gives a fill of 0 instead of a division by zero, and the text
// still reads "4".
TEST_F(HealthBarViewTest, ShowsOnlyBetweenEmptyAndFullWithTheFraction) {
    model.HealthBarColor = {1.0f, 0.0f, 0.0f, 1.0f};
    bar->SetModel(&model);
    EXPECT_EQ(fill->GetColor(), model.HealthBarColor);

    struct Case {
        int health;
        int nominal;
        bool shown;
        float fill;
        const char* text;
    };
    const Case cases[] = {
        {5, 10, true, 0.5f, "5"},    {1, 3, true, 1.0f / 3.0f, "1"}, {0, 10, false, 0.0f, "0"},
        {10, 10, false, 1.0f, "10"}, {4, 0, false, 0.0f, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << "/" << c.nominal);
        model.Health = c.health;
        model.HealthNominal = c.nominal;
        // Announced once both numbers are set, so the bar does not see the new health against the
        // previous case's nominal value.
        model.SetChanged();
        EXPECT_EQ(holder->ActiveSelf(), c.shown);
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.fill);
        EXPECT_EQ(value->GetText(), c.text);
    }
}

} // namespace
