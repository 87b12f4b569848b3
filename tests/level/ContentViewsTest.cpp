/*
 * These tests drive the level views through small scene texts and check what comes back. Load()
 * parses a text, hands the objects to the engine and runs one frame, so a test works on started
 * components. The cash tests then change a domain model and read the requests that the pile raises
 * through its two events, while the guest tests call the unit view and read the animator, bubble
 * and text it controls. The last two cover a route that takes its points from its children and a
 * delayed trigger that calls a shared event.
 */
#include "config/EntityConfigs.h"
#include "domain/AreaModel.h"
#include "level/LevelViewComponents.h"
#include "level/cash/CashPileView.h"
#include "level/entity/DelayedActivator.h"
#include "level/reception/CustomerFlowTrigger.h"
#include "level/reception/RouteView.h"
#include "level/unit/UnitView.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Game::Level::CashPileView;

// An engine with the level views registered; Load() makes a small scene text live and starts it.
class ViewScene : public ::testing::Test {
protected:
    // The component types have to be registered before Load() parses a text that names them.
    ViewScene() { Game::Level::RegisterLevelViewComponents(); }

    // The text must hold at least one object, because front() on an empty list is undefined. The
    // reference is taken before the list is moved and stays good afterwards, since the object
    // itself does not move, only its ownership.
    Platform::GameObject& Load(std::string_view text) {
        auto roots = Platform::SceneFile::Parse(text, "views.json");
        Platform::GameObject& root = *roots.front();
        engine.ActiveScene().AddRoots(std::move(roots));
        engine.Step();
        return root;
    }

    // The path is built by joining string literals, so HOTEL_SOURCE_DIR must be defined as a
    // quoted literal.
    Platform::Engine engine{Platform::EngineOptions{.contentDir = HOTEL_SOURCE_DIR "/tests/fixtures/level"}};
};

// A pile at (2, 0, 3) bound to an area model, recording what it asks for and keeping its note
// list the way the cash module does.
class CashPile : public ViewScene {
protected:
    CashPile() : model("Hotel1Area2", 0, Game::Domain::EntityType::Area, Game::Config::AreaConfig{}) {
        Platform::GameObject& root = Load(R"({ "objects": [
          { "name": "Pile", "transform": { "position": [2, 0, 3] },
            "components": [ { "type": "CashPileView", "fields": { "_marker": "marker" } } ],
            "children": [ { "name": "Marker", "id": "marker" } ] } ] })");
        pile = root.GetComponent<CashPileView>();
        marker = root.Find("Marker");
        // Both handlers are attached before SetModel(), so a request raised while the model is
        // being bound would be recorded too.
        pile->CASH_FLY_TO_PILE.Add(
            Core::Delegate<void(CashPileView*, glm::vec3)>::Bind<&CashPile::OnToPile>(this));
        pile->CASH_FLY_TO_PLAYER.Add(
            Core::Delegate<void(CashPileView*, int)>::Bind<&CashPile::OnToPlayer>(this));
        pile->SetModel(&model);
    }
    // The model goes before the engine that owns the view: unbind first, as the cash module does.
    ~CashPile() override { pile->SetModel(nullptr); }

    // Writing Cash alone tells the view nothing; SetChanged() is what makes the pile compare the
    // new amount with its notes.
    void SetCash(int cash) {
        model.Cash = cash;
        model.SetChanged();
    }
    // A null entry stands in for the note object, as these tests need only the length of the list.
    // Without it the pile's count would stay at zero and later changes would be worked out from
    // the wrong number.
    void OnToPile(CashPileView* view, glm::vec3 slot) {
        toPile.push_back(slot);
        view->Cashes().push_back(nullptr);
    }
    // The index refers to the list as it is at this moment. Each call shortens the list, so going
    // from the highest index down keeps the remaining indices valid.
    void OnToPlayer(CashPileView* view, int index) {
        toPlayer.push_back(index);
        view->Cashes().erase(view->Cashes().begin() + index);
    }

    Game::Domain::AreaModel model;
    CashPileView* pile = nullptr;
    Platform::GameObject* marker = nullptr;
    // Both records grow through the whole test and are not cleared between calls to SetCash(), so
    // the expected sizes and lists are running totals.
    std::vector<glm::vec3> toPile;
    std::vector<int> toPlayer;
};

// Slot positions are sums of floats such as 1.4 + 0.4, so they are compared with a small tolerance
// instead of exactly.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(CashPile, GrowsByWholeNotesOfTwentyAndHidesItsMarker) {
    EXPECT_FALSE(marker->ActiveSelf());
    // 45 / 20 gives two whole notes, and the remaining 5 asks for nothing.
    SetCash(45);
    ASSERT_EQ(toPile.size(), 2u);
    // The first slot lies at (-0.6, 0.1, -0.5) from the pile's own position (2, 0, 3), and the
    // next is 0.4 further along x.
    ExpectNear(toPile[0], {1.4f, 0.1f, 2.5f});
    ExpectNear(toPile[1], {1.8f, 0.1f, 2.5f});

    // 65 is worth three notes and two are already listed, so just one more is requested, at x =
    // 1.4 + 2 * 0.4 = 2.2.
    SetCash(65);
    ASSERT_EQ(toPile.size(), 3u);
    ExpectNear(toPile[2], {2.2f, 0.1f, 2.5f});

    model.SetChanged(); // no change of cash: nothing
    EXPECT_EQ(toPile.size(), 3u);
    EXPECT_TRUE(toPlayer.empty());
}

TEST_F(CashPile, LaysRowsInASerpentineAndLayersAboveTheSameCorner) {
    // A layer holds 6 rows of 4 notes, 24 in total, so 25 notes are the fewest that reach the
    // second layer.
    SetCash(25 * 20);
    ASSERT_EQ(toPile.size(), 25u);
    // Rows are 0.2 apart in z and odd rows run backwards. Index 4 therefore keeps x = 2.6 and only
    // moves to z = 2.7, and index 7 ends back at x = 1.4. Index 23 closes row 5 at z = 2.5 + 5 *
    // 0.2 = 3.5, and index 24 starts again at the corner, 0.2 higher.
    ExpectNear(toPile[3], {2.6f, 0.1f, 2.5f}); // end of row 0
    ExpectNear(toPile[4], {2.6f, 0.1f, 2.7f}); // row 1 starts at the far end
    ExpectNear(toPile[7], {1.4f, 0.1f, 2.7f});
    ExpectNear(toPile[23], {1.4f, 0.1f, 3.5f}); // last of layer 0 (row 5 runs back)
    ExpectNear(toPile[24], {1.4f, 0.3f, 2.5f}); // layer 1 over the corner
}

TEST_F(CashPile, SendsTheTopNotesToThePlayerFirst) {
    // 80 makes four notes with indices 0 to 3; the list must really hold them before any can be
    // sent away.
    SetCash(80);
    ASSERT_EQ(pile->Cashes().size(), 4u);
    SetCash(50); // two whole notes stay; the 10 left over has no note of its own
    EXPECT_EQ(toPlayer, (std::vector<int>{3, 2}));
    SetCash(0);
    EXPECT_EQ(toPlayer, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_TRUE(pile->Cashes().empty());
}

// A customer with a two-layer animator and a bubble whose lines asset has fewer entries than
// there are occasions.
class Character : public ViewScene {
protected:
    // The bubble starts inactive and the Carry layer starts at weight 0, so a test can tell that
    // the view itself switched them on.
    Character() {
        Platform::GameObject& root = Load(R"({ "objects": [
          { "name": "Guest",
            "components": [
              { "type": "UnitView", "fields": { "_animator": "anim", "_dialogueHolder": "ShortDialogues",
                                                "_dialogueText": "text", "_dialogueCanvas": "bubble" } },
              { "type": "Animator", "id": "anim", "fields": { "Layers": [
                  { "Name": "Base", "States": ["Walk", "Idle", "Sleep", "Clean"] },
                  { "Name": "Carry", "States": ["Carry"], "Weight": 0 } ] } } ],
            "children": [
              { "name": "Bubble", "active": false, "id": "bubble",
                "components": [ { "type": "Canvas", "fields": { "RenderMode": "WorldSpace" } } ],
                "children": [ { "name": "Text", "components": [ { "type": "Text", "id": "text" } ] } ] } ] } ] })");
        unit = root.GetComponent<Game::Level::UnitView>();
        animator = root.GetComponent<Platform::Animator>();
        bubble = root.Find("Bubble");
        text = bubble->Find("Text")->GetComponent<Platform::Text>();
    }

    Game::Level::UnitView* unit = nullptr;
    Platform::Animator* animator = nullptr;
    Platform::GameObject* bubble = nullptr;
    Platform::Text* text = nullptr;
};

TEST_F(Character, PlaysAnimationsOnTheBaseLayerAtOnceAndCarriesOnTheSecond) {
    // No frame is run between the call and the checks, so the state and its start time must reach
    // the animator within the call.
    unit->PlayAnimation(Game::Level::AnimationType::Sleep, 0.25f);
    EXPECT_EQ(animator->LayerState(0).State, "Sleep");
    EXPECT_FLOAT_EQ(animator->LayerState(0).Time, 0.25f);

    unit->Walk(2);
    EXPECT_EQ(animator->LayerState(0).State, "Walk");
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    // The time value is kept to show that the next update does not restart a walk that is already
    // playing.
    const float walkStart = unit->TimeValue();

    unit->UpdateCurrentAnimation(0); // the last roll is gone: same walk, carry layer off
    EXPECT_EQ(unit->CurrentType(), Game::Level::AnimationType::Walk);
    EXPECT_FLOAT_EQ(unit->TimeValue(), walkStart);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
}

TEST_F(Character, ShowsALineOfTheOccasionAndIgnoresOccasionsWithoutLines) {
    unit->PlayDialogue(Game::Level::DialogueTypeName::Index_1_OnItem);
    EXPECT_TRUE(bubble->ActiveSelf());
    EXPECT_EQ(text->GetText(), "Only line");

    // The bubble is hidden by hand so that a wrongly shown line would be noticed; the text keeps
    // the earlier line for the same purpose.
    bubble->SetActive(false);
    // Entry 0 has no lines and the asset stops before entry 12: neither shows anything.
    unit->PlayDialogue(Game::Level::DialogueTypeName::Index_0_Walk);
    unit->PlayDialogue(Game::Level::DialogueTypeName::Index_12_CashLow);
    EXPECT_FALSE(bubble->ActiveSelf());
    EXPECT_EQ(text->GetText(), "Only line");
}

TEST_F(ViewScene, RouteTakesItsChildrenInOrderWhenGivenNoPoints) {
    Platform::GameObject& root = Load(R"({ "objects": [
      { "name": "Line", "components": [ { "type": "RouteView" } ],
        "children": [ { "name": "P0" }, { "name": "P1" }, { "name": "P2" } ] } ] })");
    const auto& points = root.GetComponent<Game::Level::RouteView>()->Points();
    // The assertion ends the test on a wrong count, before points[2] could read past the end.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(&points[2]->gameObject(), root.Find("P2"));
}

// Counts the calls of the flow event. The delegate holds its address, so it must outlive the
// subscription.
class FlowCounter {
public:
    void OnFlow() { ++calls; }
    int calls = 0;
};

TEST_F(ViewScene, TheFlowTriggerStartsTheCustomersEachTimeItIsActivatedAfterItsDelay) {
    FlowCounter counter;
    // The delegate is kept in a variable because the same one is needed to unsubscribe at the end.
    const auto callback = Core::Delegate<void()>::Bind<&FlowCounter::OnFlow>(&counter);
    // The event is reached without any trigger object, so it is shared beyond this scene.
    // Subscribing before Load() means a call made too early would be counted as well.
    Game::Level::CustomerFlowTrigger::OnCallCustomerFlow().Add(callback);
    Load(R"({ "objects": [
      { "name": "Starter",
        "components": [ { "type": "DelayedActivator", "fields": { "_target": "trigger", "_delay": 0.05 } } ] },
      { "name": "Trigger", "id": "trigger", "active": false, "components": [ { "type": "CustomerFlowTrigger" } ] }
    ] })");
    Platform::GameObject* trigger = engine.ActiveScene().FindRoot("Trigger");
    EXPECT_EQ(counter.calls, 0); // first frame: 1/60 s of the 0.05 s
    // Four frames have now passed, 4/60 s or about 0.067 s, which is clearly beyond 0.05 s. Three
    // would land on the limit itself, where rounding could decide.
    engine.StepFrames(3);
    EXPECT_TRUE(trigger->ActiveSelf());
    EXPECT_EQ(counter.calls, 1);

    // Switching the object off and on again calls the event at once, with no frame and no new
    // delay.
    trigger->SetActive(false);
    trigger->SetActive(true);
    EXPECT_EQ(counter.calls, 2);
    // The counter is a local variable, so leaving it subscribed would give the shared event a
    // dangling pointer.
    Game::Level::CustomerFlowTrigger::OnCallCustomerFlow().Remove(callback);
}

} // namespace
