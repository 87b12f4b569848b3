// The settings, store and developer screens on the default content, played headless: the sound
// and music switches against the stored keys, the packs that pay only while the store is open,
// and the developer sliders that save the hotel's level and progress.

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "level/area/AreaController.h"
#include "level/area/AreaWaitForLevelState.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/joystick/Joystick.h"
#include "ui/screens/developer/DeveloperHudMediator.h"
#include "ui/screens/settings/SettingsHudMediator.h"
#include "ui/screens/store/StoreHudMediator.h"
#include "ui/screens/store/StorePacks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Game::UI::DeveloperHudMediator;
using Game::UI::SettingsHudMediator;
using Game::UI::StoreHudMediator;

// Boots a headless game, opens a screen through a scene button or the HudManager, and checks the
// result in the view's widgets, the key store and the running game's model. Most tests call
// BootIntoPlay first, because Play, Manager and the view helpers read the current state and scene
// of the fixture's game. The settings switch test instead builds its own game for each row. Views
// outlive the opening and closing of their screens, so several tests call a closed screen's view
// directly to show that nothing listens to it any more.
class ModalScreens : public testing::Test {
protected:
    ModalScreens() : game({.contentDir = HOTEL_SOURCE_DIR "/content"}) {}

    // ASSERT_TRUE works only in a function returning void, which is why this is a plain step
    // called by the tests and not part of the constructor.
    void BootIntoPlay() {
        // Has to be in the store before Boot. The level slider test later reads this 5 back from
        // the developer screen and from PROGRESS_CHANGED.
        game.Store().SetInt("HotelProgress1", 5);
        game.Boot();
        // Play() is null until the game reaches GamePlayState, and the state can be there before
        // its player, so both are awaited, for at most 600 steps.
        ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
        game.Step(120);
    }

    Game::States::GamePlayState* Play() const { return game.StateAs<Game::States::GamePlayState>(); }
    // Dereferences Play() unchecked, so it may be called only while the game is in GamePlayState.
    Game::GameManager& Manager() const { return *Play()->Manager(); }
    Game::UI::Hud::HudManager& Huds() const { return game.Get<Game::UI::Hud::HudManager>(); }
    // The pointer form of dynamic_cast gives null for mediators of other types, so those add 0.
    // Two open screens of one type count as 2, which the shared settings view test relies on.
    template <class M>
    int OpenCount() const {
        int count = 0;
        for (const auto& mediator : Huds().AdditionalHuds()) {
            count += dynamic_cast<const M*>(mediator.get()) != nullptr ? 1 : 0;
        }
        return count;
    }
    // Finds the view by its type whether its screen is open or closed. It throws when there is
    // none, so callers can take a reference without a check and the test fails at that point.
    template <class V>
    V& ViewOf() const {
        auto* view =
            dynamic_cast<V*>(Game::UI::Hud::HudManager::FindView(game.Get<Game::UI::GameView>(), typeid(V)));
        if (view == nullptr) {
            throw std::logic_error("view not listed");
        }
        return *view;
    }
    // Clicks the button at that path as a script does.
    static bool Click(const std::string& path) {
        // A path with no object, an object with no Button and a button that refuses the press all
        // come out as false.
        Platform::GameObject* object = Platform::FindObjectByPath(path);
        Platform::Button* button = object != nullptr ? object->GetComponent<Platform::Button>() : nullptr;
        return button != nullptr && button->Click();
    }
    static bool Shown(const Platform::Button* button) { return button->gameObject().ActiveSelf(); }

    Support::HeadlessGame game;
};

// The switches show the button of the stored state; pressing it flips and stores the other state.
TEST_F(ModalScreens, SettingsShowTheStoredSwitchesAndPressingOneFlipsAndStoresIt) {
    struct Case {
        // An empty optional stands for a key that was never written, as opposed to a stored 0.
        std::optional<int> stored;
        bool offShown; // the off button is shown when the stored value is not 0
    };
    // The 5 shows that any value other than 0 counts like 1, and the empty row that an absent key
    // counts like 0.
    const Case cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : std::string("absent"));
        // Each row needs a store of its own: the switches write their keys, so a shared game would
        // carry one row's values into the next and the absent case could not be set up.
        Support::HeadlessGame fresh({.contentDir = HOTEL_SOURCE_DIR "/content"});
        if (c.stored) {
            fresh.Store().SetInt("SoundVolume", *c.stored);
            fresh.Store().SetInt("MusicVolume", *c.stored);
        }
        fresh.Store().SetInt("HotelProgress1", 5);
        fresh.Boot();
        ASSERT_TRUE(fresh.StepUntil(
            [&] {
                auto* play = fresh.StateAs<Game::States::GamePlayState>();
                return play != nullptr && play->Player() != nullptr;
            },
            600));
        fresh.Step(10);
        ASSERT_TRUE(Click("HUD/GamePlay/SettingsButton"));
        // Looked up by hand because ViewOf searches the fixture's game, not this one.
        auto* view = dynamic_cast<Game::UI::SettingsHudView*>(Game::UI::Hud::HudManager::FindView(
            fresh.Get<Game::UI::GameView>(), typeid(Game::UI::SettingsHudView)));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->IsActive());
        EXPECT_EQ(Shown(view->SoundOffButton()), c.offShown);
        EXPECT_EQ(Shown(view->SoundOnButton()), !c.offShown);
        EXPECT_EQ(Shown(view->MusicOffButton()), c.offShown);
        EXPECT_EQ(Shown(view->MusicOnButton()), !c.offShown);
        // Opening the screen already writes the state back as 0 or 1. For the row with 5 the key
        // goes 5, then 1 on opening, then 0 after the press; for the absent row it goes from
        // nothing to 0, then 1.
        EXPECT_EQ(fresh.Store().GetInt("SoundVolume", -1), c.offShown ? 1 : 0) << "the shown state is stored";

        // Press the shown sound button, then the shown music button.
        ASSERT_TRUE(c.offShown ? view->SoundOffButton()->Click() : view->SoundOnButton()->Click());
        EXPECT_EQ(fresh.Store().GetInt("SoundVolume", -1), c.offShown ? 0 : 1);
        EXPECT_EQ(Shown(view->SoundOffButton()), !c.offShown);
        EXPECT_EQ(Shown(view->SoundOnButton()), c.offShown);
        ASSERT_TRUE(c.offShown ? view->MusicOffButton()->Click() : view->MusicOnButton()->Click());
        // One flip away from the starting state, so the sound press before it must have left the
        // music switch alone.
        EXPECT_EQ(fresh.Store().GetInt("MusicVolume", -1), c.offShown ? 0 : 1);
        EXPECT_EQ(Shown(view->MusicOnButton()), c.offShown);
    }
}

// Both open screens listen to the same view, so one press on a close button reaches the two of
// them and the count drops from 2 to 0, not to 1.
TEST_F(ModalScreens, TwoSettingsScreensShareTheViewAndEitherCloseButtonClosesBoth) {
    BootIntoPlay();
    // Both rounds run in one game, so the second also shows that the screens can be opened again
    // after being closed.
    for (const char* close : {"HUD/Settings/Panel/Close", "HUD/Settings/CloseBg"}) {
        SCOPED_TRACE(close);
        ASSERT_TRUE(Click("HUD/GamePlay/SettingsButton"));
        ASSERT_TRUE(Click("HUD/GamePlay/SettingsButton"));
        EXPECT_EQ(OpenCount<SettingsHudMediator>(), 2);
        ASSERT_TRUE(Click(close));
        EXPECT_EQ(OpenCount<SettingsHudMediator>(), 0);
        EXPECT_FALSE(ViewOf<Game::UI::SettingsHudView>().IsActive());
        game.Step(2);
        // Taken as the baseline after closing, so the check does not depend on which state the
        // switch was left in.
        const int sound = game.Store().GetInt("SoundVolume", -1);
        // A closed screen no longer handles its switches.
        ASSERT_FALSE(Click("HUD/Settings/Panel/SoundOn")) << "hidden with its screen";
        EXPECT_EQ(game.Store().GetInt("SoundVolume", -1), sound);
    }
}

// The pack actions are called on the view itself, which exists with the store closed too, so what
// decides the payment is whether the open screen is subscribed to the pack events.
TEST_F(ModalScreens, APackPaysWithItsEventOnlyWhileTheStoreIsOpen) {
    BootIntoPlay();
    Game::UI::StorePacks& packs = *ViewOf<Game::UI::StoreHudView>().StorePacks();
    Game::GameManager& manager = Manager();
    const int cash = manager.Model.Cash;
    const auto packEvents = [this] {
        std::vector<std::string> found;
        for (const std::string& e : game.Analytics().Events()) {
            // rfind with position 0 can match only at the start of the string, which makes this a
            // prefix test.
            if (e.rfind("Cash_Pack_Purchased_Amount_", 0) == 0) {
                found.push_back(e);
            }
        }
        return found;
    };

    packs.PurchasePackOneAction(500);
    EXPECT_EQ(manager.Model.Cash, cash) << "closed store: nothing credited";
    EXPECT_TRUE(packEvents().empty());

    ASSERT_TRUE(Click("HUD/GamePlay/StoreButton"));
    packs.PurchasePackOneAction(500);
    EXPECT_EQ(manager.Model.Cash, cash + 500);
    EXPECT_THAT(packEvents(), testing::ElementsAre("Cash_Pack_Purchased_Amount_500"));
    // Reads the stored text and not the model, so a credit that stayed in memory would fail here.
    EXPECT_THAT(game.Store().GetString("model", ""),
                testing::HasSubstr("\"Cash\":" + std::to_string(cash + 500)))
        << "saved";

    // The scene's pack control pays its own amount.
    ASSERT_TRUE(Click("HUD/Store/Packs/Panel/Pack3"));
    // The total was cash + 500 before this press, so Pack3 pays 2500.
    EXPECT_EQ(manager.Model.Cash, cash + 3000);

    ASSERT_TRUE(Click("HUD/Store/Packs/Panel/Close"));
    EXPECT_EQ(OpenCount<StoreHudMediator>(), 0);
    game.Step(2);
    for (Core::Event<int>* event : packs.Events()) {
        EXPECT_TRUE(event->IsEmpty()) << "the closed screen left every pack event";
    }
    packs.PurchasePackFiveAction(10000);
    EXPECT_EQ(manager.Model.Cash, cash + 3000);
    // One event for the 500 and one for Pack3; the calls made while the store was closed added
    // none.
    EXPECT_EQ(packEvents().size(), 2u);
}

// Keeps the values in order of arrival. Delegates hold its address, so it has to stay alive for as
// long as it is subscribed.
struct LevelSpy {
    std::vector<int> levels;
    std::vector<int> progress;
    void OnLevel(int lvl) { levels.push_back(lvl); }
    void OnProgress(int p) { progress.push_back(p); }
};

TEST_F(ModalScreens, TheLevelSliderAtThreeSavesOnReleaseRaisesLevelChangedAndOpensTheAreasUpToThree) {
    BootIntoPlay();
    Game::GameManager& manager = Manager();
    LevelSpy spy;
    manager.LEVEL_CHANGED.Add(Core::Delegate<void(int)>::Bind<&LevelSpy::OnLevel>(&spy));
    manager.PROGRESS_CHANGED.Add(Core::Delegate<void(int)>::Bind<&LevelSpy::OnProgress>(&spy));
    // Keeps the loop over the areas further down from passing merely because there is nothing to
    // go through.
    ASSERT_GE(manager.AreasMap.Count(), 2);

    Huds().ShowAdditional<DeveloperHudMediator>();
    Game::UI::DeveloperHudView& view = ViewOf<Game::UI::DeveloperHudView>();
    EXPECT_FALSE(game.Get<Game::UI::GameView>().Joystick->Enabled()) << "no walking under the screen";
    Platform::Slider& lvl = *view.LvlSlider();
    EXPECT_EQ(lvl.MinValue(), 1.0f);
    EXPECT_EQ(lvl.MaxValue(), static_cast<float>(game.Get<Game::Level::LevelView>().MaxLevels()));
    EXPECT_EQ(view.Lvl(), 1);
    EXPECT_EQ(view.Progress(), 5);
    EXPECT_EQ(view.ProgressText()->GetText(), "Progress 5");
    EXPECT_FALSE(view.AddCashButton()->gameObject().ActiveSelf()) << "not a developer device";
    EXPECT_TRUE(spy.levels.empty()) << "nothing saved before the release";

    // Moving the slider changes only the label; the save and the events wait for the release.
    lvl.SetValue(3.0f);
    EXPECT_EQ(view.LvlText()->GetText(), "Level 3");
    EXPECT_TRUE(spy.levels.empty());
    // Stands in for the release without any pointer input. The path from a real press through the
    // slider is covered by the last test.
    view.OnPointerUp({});

    EXPECT_EQ(game.Store().GetInt("HotelLvl1", -1), 3);
    // Only the level was moved, yet a release saves progress along with it, which is why both
    // events are raised, with 3 and 5.
    EXPECT_EQ(game.Store().GetInt("HotelProgress1", -1), 5);
    EXPECT_THAT(spy.levels, testing::ElementsAre(3));
    EXPECT_THAT(spy.progress, testing::ElementsAre(5));
    for (const auto& [targetLvl, area] : manager.AreasMap) {
        SCOPED_TRACE("area of level " + std::to_string(targetLvl));
        const bool waiting =
            dynamic_cast<Game::Level::AreaWaitForLevelState*>(area->CurrentState()) != nullptr;
        // The bound is inclusive: the area of level 3 is open at level 3, and only those above it
        // still wait.
        EXPECT_EQ(waiting, targetLvl > 3);
    }

    ASSERT_TRUE(Click("HUD/Developer/Panel/Close"));
    EXPECT_EQ(OpenCount<DeveloperHudMediator>(), 0);
    EXPECT_TRUE(game.Get<Game::UI::GameView>().Joystick->Enabled());
    view.OnPointerUp({});
    EXPECT_EQ(spy.levels.size(), 1u) << "a closed screen saves nothing";
    // Remove is given a delegate built anew, so it has to name the same method and object as the
    // one added. The spy is a local and the game outlives it.
    manager.LEVEL_CHANGED.Remove(Core::Delegate<void(int)>::Bind<&LevelSpy::OnLevel>(&spy));
    manager.PROGRESS_CHANGED.Remove(Core::Delegate<void(int)>::Bind<&LevelSpy::OnProgress>(&spy));
}

TEST_F(ModalScreens, TheDeveloperReloadButtonStartsTheGameAgainOnTheSameSave) {
    BootIntoPlay();
    Huds().ShowAdditional<DeveloperHudMediator>();
    // Good only until the reload; after that Manager() is asked again.
    Game::GameManager* first = &Manager();
    first->Model.Cash = 4321;
    // The restarted game takes its cash from the save, so the amount is stored before the reload.
    first->Model.Save();
    // The new game may well get the old one's addresses: it is told apart by its new hotel scene.
    const int firstScene = Platform::Engine::Current().ActiveScene().Handle();
    ASSERT_TRUE(Click("HUD/Developer/Panel/LoadGameplay"));
    ASSERT_TRUE(game.StepUntil(
        [&] {
            // The first two conditions already hold for the old game, so it is the scene handle
            // that makes the wait last until the new one is up.
            return Play() != nullptr && Play()->Player() != nullptr &&
                   Platform::Engine::Current().ActiveScene().Handle() != firstScene;
        },
        900));
    game.Step(10);
    EXPECT_EQ(Manager().Model.Cash, 4321);
    EXPECT_EQ(OpenCount<DeveloperHudMediator>(), 0) << "the reloaded game starts with no developer screen";
    EXPECT_TRUE(game.Get<Game::UI::GameView>().Joystick->Enabled());
}

// The slider takes the press, so its release is handed on to the screen, which saves.
TEST_F(ModalScreens, PressingTheLevelSliderAtThreeAndLettingGoSavesLevelThree) {
    BootIntoPlay();
    Huds().ShowAdditional<DeveloperHudMediator>();
    game.Step();
    Platform::Slider& slider = *ViewOf<Game::UI::DeveloperHudView>().LvlSlider();
    const Platform::Rect rect = slider.gameObject().GetComponent<Platform::RectTransform>()->ScreenRect();
    // Maps the value to a share of the slider's width. With a range of 1 to 5, for example, level
    // 3 gives (3 - 1) / (5 - 1) = 0.5, the middle.
    const float fraction = (3.0f - slider.MinValue()) / (slider.MaxValue() - slider.MinValue());
    const glm::vec2 point{rect.x + rect.width * fraction, rect.Center().y};
    Platform::EventSystem& events = game.Engine().System<Platform::EventSystem>();
    events.InjectPointerDown(0, point);
    // The injected press is handled during this step, so the value can be read only after it.
    game.Step();
    EXPECT_EQ(slider.Value(), 3.0f);
    EXPECT_NE(game.Store().GetInt("HotelLvl1", 1), 3) << "not saved while pressed";
    events.InjectPointerUp(0, point);
    game.Step();
    EXPECT_EQ(game.Store().GetInt("HotelLvl1", -1), 3);
    EXPECT_EQ(Manager().Model.LoadLvl(), 3);
}

} // namespace
