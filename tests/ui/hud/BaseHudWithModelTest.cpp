/*
 * Checks how a widget binds to an observable model, redraws, and lets go again when either side is
 * destroyed first. The test widget writes a line to a journal from each of its two hooks, so the
 * order of calls can be compared as text. SetModel() calls the apply hook and then, for a model
 * that is not null, the changed hook; later SetChanged() calls on the model reach the changed hook
 * alone. The last test covers showing and hiding the plain base class.
 */
#include "ui/hud/BaseHudWithModel.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

class CashModel : public Core::Observable {
public:
    int Cash = 0;
};

class CashWidget : public Game::UI::Hud::BaseHudWithModel<CashModel> {
public:
    explicit CashWidget(std::vector<std::string>* journal) : _journal(journal) {}

protected:
    void OnApplyModel(CashModel* model) override {
        _journal->push_back(model != nullptr ? "apply " + std::to_string(model->Cash) : "apply null");
    }
    void OnModelChanged(CashModel& model) override {
        _journal->push_back("changed " + std::to_string(model.Cash));
    }

private:
    std::vector<std::string>* _journal;
};

class BaseHudWithModelTest : public ::testing::Test {
protected:
    // Setting the field tells nobody; SetChanged() is what notifies the observers.
    void Change(int cash) {
        model.Cash = cash;
        model.SetChanged();
    }
    // The journal and the model come before the engine, so they outlive the widget that uses them.
    std::vector<std::string> journal;
    CashModel model;
    Platform::Engine engine;
    Platform::GameObject& object = Platform::GameObject::Create("widget");
    CashWidget& widget = object.AddComponent<CashWidget>(&journal);
};

TEST_F(BaseHudWithModelTest, BindsAndDrawsAtOnce) {
    model.Cash = 10;
    widget.SetModel(&model);
    Change(15);
    widget.SetModel(&model);
    // Binding gives the first pair, Change(15) the single line, and binding the same model again
    // the second pair. The observer count below shows that the repeat did not subscribe twice.
    EXPECT_THAT(journal, ElementsAre("apply 10", "changed 10", "changed 15", "apply 15", "changed 15"));
    EXPECT_EQ(model.ObserversCount(), 1);

    journal.clear();
    widget.SetModel(nullptr);
    Change(20);
    // Nothing for the 20: after SetModel(nullptr) the model no longer reaches the widget.
    EXPECT_THAT(journal, ElementsAre("apply null"));
}

TEST_F(BaseHudWithModelTest, ADestroyedWidgetStopsObserving) {
    widget.SetModel(&model);
    Platform::GameObject::Destroy(object);
    // Destroy() takes effect when the frame ends, so the widget still observes until this step.
    engine.Step();
    EXPECT_EQ(model.ObserversCount(), 0);
    Change(1); // must not reach the freed widget
    EXPECT_THAT(journal, ElementsAre("apply 0", "changed 0"));
}

TEST_F(BaseHudWithModelTest, AWidgetThatOutlivesItsModelIsRewiredAndDestroyedSafely) {
    auto first = std::make_unique<CashModel>();
    widget.SetModel(first.get());
    first.reset();
    // The widget notices the model's end by itself and reads as having none.
    EXPECT_EQ(widget.Model(), nullptr);

    journal.clear();
    widget.SetModel(&model); // must not unbind from the freed model
    EXPECT_THAT(journal, ElementsAre("apply 0", "changed 0"));
    auto second = std::make_unique<CashModel>();
    widget.SetModel(second.get());
    // This time the widget's own destruction follows the model's, with no SetModel() in between.
    second.reset();
    Platform::GameObject::Destroy(object); // nor must its end
    engine.Step();
    EXPECT_EQ(model.ObserversCount(), 0);
}

TEST(BaseHud, ShowsAndHidesItsOwnObject) {
    Platform::Engine engine;
    auto& hud = Platform::GameObject::Create("screen").AddComponent<Game::UI::Hud::BaseHud>();
    EXPECT_TRUE(hud.IsActive());
    // Hiding works through the object's own active flag, as the check on ActiveSelf() shows.
    hud.SetIsActive(false);
    EXPECT_FALSE(hud.IsActive());
    EXPECT_FALSE(hud.gameObject().ActiveSelf());
    hud.SetIsActive(true);
    EXPECT_TRUE(hud.IsActive());
}

} // namespace
