/*
 * Runs a HudManager against a small object tree built by hand and checks which views become
 * active, in what order screens open and close, and when a screen is refused. The fixture lists
 * three views in the GameView and installs that, the manager and a Journal in one injection
 * context. Test mediators write a line to the shared Journal on each Show and Hide, together with
 * the state of their view at that moment. The tests then compare the whole list, which proves the
 * order between screens as well as within one.
 */
#include "ui/hud/HudManager.h"

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "platform/engine/Engine.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/resources/ContentError.h"
#include "platform/scene/GameObject.h"
#include "ui/hud/BaseHud.h"
#include "ui/hud/GameView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::UI::Hud::BaseHud;
using Game::UI::Hud::HudManager;
using Game::UI::Hud::Mediator;
using testing::ElementsAre;

class SettingsView : public BaseHud {};
class StoreView : public BaseHud {};
// A subclass of a listed view class is not that view.
class FancySettingsView : public SettingsView {};

// Something a screen reaches through injection.
struct Journal {
    // One list for all mediators, in call order.
    std::vector<std::string> lines;
};

template <class TView>
class JournalMediator : public Mediator<TView> {
public:
    // The default name is needed by FancyMediator, which inherits no constructors, and by screens
    // opened without arguments.
    explicit JournalMediator(std::string name = "screen") : _name(std::move(name)) {}

    void Show() override { Note("show"); }
    void Hide() override { Note("hide"); }

protected:
    void Note(const std::string& what) {
        // The view's state is read during the call, so a line also tells whether the view was
        // switched before Show or Hide ran.
        _journal->lines.push_back(_name + " " + what + (this->View().IsActive() ? " active" : " inactive"));
    }

    Injection::Inject<Journal> _journal{this};
    std::string _name;
};

class SettingsMediator : public JournalMediator<SettingsView> {
public:
    using JournalMediator::JournalMediator;
};

class StoreMediator : public JournalMediator<StoreView> {
public:
    using JournalMediator::JournalMediator;

    // Its close button: closes every store screen, then goes on using itself.
    void OnCloseButtonClick() {
        // This takes the running object itself out of the manager's list. The write to _name below
        // works only if the mediator outlives the call.
        _hudManager->HideAdditional<StoreMediator>();
        _name += " closed";
    }

private:
    Injection::Inject<HudManager> _hudManager{this};
};

class FancyMediator : public JournalMediator<FancySettingsView> {};

class HudManagerTest : public testing::Test {
protected:
    HudManagerTest() {
        // The fancy view comes first: a lookup by exact class must pass over it.
        gameView.Huds = {&fancy, &settings, &store};
        // All views start inactive, so an active view later on can only be the manager's doing.
        for (BaseHud* hud : gameView.Huds) {
            hud->SetIsActive(false);
        }
        context.Install(&injector, &gameView, &hudManager, &journal);
        context.ApplyInstall();
    }

    template <class TView>
    TView& View(const char* name) {
        return Platform::GameObject::Create(name, &root.transform()).AddComponent<TView>();
    }

    // The order of these members matters: the engine comes before the objects, root before the
    // views created under it, and the context before the injector that takes it.
    Platform::Engine engine;
    Platform::GameObject& root = Platform::GameObject::Create("HUD");
    Game::UI::GameView& gameView = root.AddComponent<Game::UI::GameView>();
    FancySettingsView& fancy = View<FancySettingsView>("Fancy");
    SettingsView& settings = View<SettingsView>("Settings");
    StoreView& store = View<StoreView>("Store");
    Injection::Context context;
    Injection::Injector injector{context};
    HudManager hudManager;
    Journal journal;
};

// Both settings mediators work on the one SettingsView, yet each is an entry of its own in the
// list, so three opens give three entries.
TEST_F(HudManagerTest, TwoOpensOfOneTypeShareTheViewAndOneHideClosesBoth) {
    SettingsMediator& first = hudManager.ShowAdditional<SettingsMediator>("first");
    StoreMediator& other = hudManager.ShowAdditional<StoreMediator>("store");
    SettingsMediator& second = hudManager.ShowAdditional<SettingsMediator>("second");

    EXPECT_NE(&first, &second);
    ASSERT_EQ(hudManager.AdditionalHuds().size(), 3u);
    EXPECT_TRUE(settings.IsActive());
    EXPECT_FALSE(fancy.IsActive());

    hudManager.HideAdditional<SettingsMediator>();

    // The newest closes first; each Hide runs after the view went inactive; the store stays.
    EXPECT_THAT(journal.lines, ElementsAre("first show active", "store show active", "second show active",
                                           "second hide inactive", "first hide inactive"));
    ASSERT_EQ(hudManager.AdditionalHuds().size(), 1u);
    // Compared by address, to show that the remaining entry is the very mediator opened before.
    EXPECT_EQ(hudManager.AdditionalHuds()[0].get(), &other);
    EXPECT_FALSE(settings.IsActive());
    EXPECT_TRUE(store.IsActive());
}

TEST_F(HudManagerTest, AScreenThatClosesItselfFromItsOwnHandlerLivesToTheEndOfTheFrame) {
    StoreMediator& storeScreen = hudManager.ShowAdditional<StoreMediator>("store");
    storeScreen.OnCloseButtonClick();
    EXPECT_TRUE(hudManager.AdditionalHuds().empty());
    EXPECT_FALSE(store.IsActive());
    // Carries out the pending deletions only now, after the handler has returned.
    Platform::DeferredDeletion::Flush();
}

TEST_F(HudManagerTest, AScreenWhoseViewIsNotListedIsRefusedAndNotOpened) {
    // The StoreView object still exists under the root; leaving it out of the list is enough for
    // the refusal.
    gameView.Huds = {&settings};
    try {
        hudManager.ShowAdditional<StoreMediator>();
        // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the problems inside the exception are checked too.
        ADD_FAILURE() << "a screen without its view opened";
    } catch (const Platform::ContentError& e) {
        EXPECT_THAT(e.Problems(),
                    ElementsAre(testing::HasSubstr(
                        ": GameView.Huds: no StoreView is listed; StoreMediator has no view to open")));
    }
    EXPECT_THROW(hudManager.ShowSingle<StoreMediator>(), Platform::ContentError);
    EXPECT_TRUE(hudManager.AdditionalHuds().empty());
    EXPECT_EQ(hudManager.OpenedHud(), nullptr);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(HudManagerTest, TheSingleScreenReplacesTheOneBeforeIt) {
    // With no single screen open, hiding one is an error and not a quiet no-op.
    EXPECT_THROW(hudManager.HideSingle(), std::logic_error);

    hudManager.ShowSingle<SettingsMediator>("settings");
    // Opening the store hides the settings first, which is why "settings hide" stands before
    // "store show" in the journal.
    StoreMediator& storeScreen = hudManager.ShowSingle<StoreMediator>("store");
    EXPECT_EQ(hudManager.OpenedHud(), &storeScreen);
    hudManager.HideSingle();

    EXPECT_THAT(journal.lines, ElementsAre("settings show active", "settings hide inactive",
                                           "store show active", "store hide inactive"));
    EXPECT_EQ(hudManager.OpenedHud(), nullptr);
    EXPECT_TRUE(hudManager.AdditionalHuds().empty());
}

TEST_F(HudManagerTest, ASubclassViewIsFoundOnlyByItsOwnMediator) {
    // FancySettingsView derives from SettingsView, so this also shows that opening the subclass
    // leaves the base class's view alone.
    hudManager.ShowAdditional<FancyMediator>();
    EXPECT_TRUE(fancy.IsActive());
    EXPECT_FALSE(settings.IsActive());
}

} // namespace
