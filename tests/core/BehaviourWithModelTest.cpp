/*
 * Follows one view and its model through start, rebinding, unbinding and destruction, judging each
 * stage by the order of callbacks in a string journal. The view starts only when the engine steps,
 * so a model set earlier is held without being observed. Once the view has started, setting a
 * model gives an "apply" entry and then a "changed" one, and later changes give "changed" alone.
 * The model's observer count tells whether the view is registered with it.
 */
#include "core/observable/BehaviourWithModel.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

class CountModel : public Core::Observable {
public:
    int Value = 0;
};

class CountView : public Core::BehaviourWithModel<CountModel> {
public:
    explicit CountView(std::vector<std::string>* journal) : _journal(journal) {}

protected:
    // Unbinding arrives here as a null model, so the pointer is tested before Value is read.
    void OnApplyModel(CountModel* model) override {
        _journal->push_back(model != nullptr ? "apply " + std::to_string(model->Value) : "apply null");
    }
    void OnModelChanged(CountModel& model) override {
        _journal->push_back("changed " + std::to_string(model.Value));
    }
    void OnReleaseResources() override { _journal->push_back("release"); }

private:
    std::vector<std::string>* _journal;
};

class BehaviourWithModelTest : public ::testing::Test {
protected:
    void Change(int value) {
        model.Value = value;
        model.SetChanged();
    }
    // Declared before the engine: the engine's shutdown still unbinds the views.
    std::vector<std::string> journal;
    CountModel model;
    Platform::Engine engine;
    Platform::GameObject& object = Platform::GameObject::Create("view");
    CountView& view = object.AddComponent<CountView>(&journal);
};

TEST_F(BehaviourWithModelTest, AModelGivenBeforeStartIsDrawnOnceAtStart) {
    model.Value = 1;
    view.SetModel(&model);
    Change(2);
    EXPECT_TRUE(journal.empty()) << "nothing before the engine starts the view";
    // The view holds the model but has not registered with it yet, so the change to 2 reached
    // nobody.
    EXPECT_EQ(model.ObserversCount(), 0);

    // Starting reads the model as it stands now, hence 2 and not the 1 it had when it was set.
    engine.Step();
    EXPECT_THAT(journal, ElementsAre("apply 2", "changed 2"));
    engine.Step();
    Change(3);
    EXPECT_THAT(journal, ElementsAre("apply 2", "changed 2", "changed 3"));
}

TEST_F(BehaviourWithModelTest, RebindingAndUnbindingAStartedView) {
    engine.Step();
    EXPECT_TRUE(journal.empty()) << "no model at start: nothing to apply";

    view.SetModel(&model);
    // Setting the same model again is not skipped: it applies and draws a second time, yet the
    // view stays registered just once.
    view.SetModel(&model);
    EXPECT_THAT(journal, ElementsAre("apply 0", "changed 0", "apply 0", "changed 0"));
    EXPECT_EQ(model.ObserversCount(), 1);

    journal.clear();
    view.SetModel(nullptr);
    // The view is no longer registered, so this change adds no entry after "apply null".
    Change(4);
    EXPECT_THAT(journal, ElementsAre("apply null"));
    EXPECT_EQ(view.Model(), nullptr);
}

TEST_F(BehaviourWithModelTest, DestructionReleasesOnceAndUnbinds) {
    view.SetModel(&model);
    engine.Step();
    journal.clear();
    Platform::GameObject::Destroy(object);
    engine.Step();
    EXPECT_THAT(journal, ElementsAre("release", "apply null"));
    EXPECT_EQ(model.ObserversCount(), 0);
    Change(5); // would reach the destroyed view if it were still registered
    EXPECT_EQ(journal.size(), 2u);
}

// The model goes first, as when a controller ends before the scene that shows it unloads.
TEST_F(BehaviourWithModelTest, AViewThatOutlivesItsModelForgetsIt) {
    engine.Step();
    auto first = std::make_unique<CountModel>();
    view.SetModel(first.get());
    first.reset();
    EXPECT_EQ(view.Model(), nullptr);

    journal.clear();
    view.SetModel(&model); // must not unbind from the freed model
    EXPECT_THAT(journal, ElementsAre("apply 0", "changed 0"));
    auto second = std::make_unique<CountModel>();
    view.SetModel(second.get());
    second.reset();
    Platform::GameObject::Destroy(object); // must not unbind from the freed model either
    engine.Step();
    // The view left this model when it was given the second one, so neither the end of that model
    // nor the destruction of the view touches this count.
    EXPECT_EQ(model.ObserversCount(), 0);
}

TEST_F(BehaviourWithModelTest, AModelThatEndsBeforeTheViewStartsIsNotDrawn) {
    auto early = std::make_unique<CountModel>();
    view.SetModel(early.get());
    early.reset();
    // Starting with a model that is already gone is like starting with none: not even "apply null"
    // is recorded.
    engine.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(view.Model(), nullptr);
}

} // namespace
