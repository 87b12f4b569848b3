/*
 * Runs the developer screen, where sliders edit the stored level and progress and buttons add
 * cash, wipe the store, reload the game or close the screen. Show switches the joystick off, fills
 * the sliders from the model and subscribes the handlers; Hide reverses the subscriptions and
 * switches the joystick on again. Edits go into the game model, are saved, and are then announced
 * to the rest of the game.
 */
#include "ui/screens/developer/DeveloperHudMediator.h"

#include "config/GameConstants.h"
#include "core/Delegate.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "ui/joystick/Joystick.h"

namespace Game::UI {

namespace {

// The handler is a template argument, so Listen and StopListening must be given the same method
// for the removal to match. Absent buttons are skipped in both.
template <auto Method>
void Listen(Platform::Button* button, DeveloperHudMediator* mediator) {
    if (button != nullptr) {
        button->OnClick.AddListener<Method>(mediator);
    }
}

template <auto Method>
void StopListening(Platform::Button* button, DeveloperHudMediator* mediator) {
    if (button != nullptr) {
        button->OnClick.RemoveListener<Method>(mediator);
    }
}

} // namespace

void DeveloperHudMediator::Show() {
    if (Joystick* joystick = _gameView->Joystick) {
        joystick->SetEnabled(false);
    }
    DeveloperHudView& view = View();
    _isDeveloperDevice = GameConstants::IsDeveloperDevice();
    if (Platform::Button* add = view.AddCashButton()) {
        // On other devices the cash and reset buttons are hidden, though their handlers are still
        // attached below.
        add->gameObject().SetActive(_isDeveloperDevice);
    }
    if (Platform::Button* reset = view.ResetButton()) {
        reset->gameObject().SetActive(_isDeveloperDevice);
    }
    const Domain::GameModel& model = _gameManager->Model;
    const Level::LevelView& levelView = *_levelView;
    const int lvl = model.LoadLvl();
    // The upper end of the progress slider depends on the stored level: at level 3 it runs from 0
    // to MaxProgress(3). The level slider starts at 1, not 0.
    view.SetProgressSlider(0, levelView.MaxProgress(lvl), model.LoadProgress());
    view.SetLvlSlider(1, levelView.MaxLevels(), lvl);

    // Subscribed after the sliders are filled, so a SAVE raised while filling them does not reach
    // Save.
    view.SAVE.Add(::Core::Delegate<void()>::Bind<&DeveloperHudMediator::Save>(this));
    Listen<&DeveloperHudMediator::OnCloseButtonClick>(view.CloseButton(), this);
    Listen<&DeveloperHudMediator::OnAddCashButtonClick>(view.AddCashButton(), this);
    Listen<&DeveloperHudMediator::OnResetButtonClick>(view.ResetButton(), this);
    Listen<&DeveloperHudMediator::OnLoadGameplayButtonClick>(view.LoadGameplayButton(), this);
}

void DeveloperHudMediator::Hide() {
    if (Joystick* joystick = _gameView->Joystick) {
        joystick->SetEnabled(true);
    }
    // The view is still available here because InternalHide runs before Unmediate.
    DeveloperHudView& view = View();
    view.SAVE.Remove(::Core::Delegate<void()>::Bind<&DeveloperHudMediator::Save>(this));
    StopListening<&DeveloperHudMediator::OnCloseButtonClick>(view.CloseButton(), this);
    StopListening<&DeveloperHudMediator::OnAddCashButtonClick>(view.AddCashButton(), this);
    StopListening<&DeveloperHudMediator::OnResetButtonClick>(view.ResetButton(), this);
    StopListening<&DeveloperHudMediator::OnLoadGameplayButtonClick>(view.LoadGameplayButton(), this);
}

void DeveloperHudMediator::Save() {
    if (!HasView()) {
        // Closed during the raise that is calling it.
        return;
    }
    const DeveloperHudView& view = View();
    GameManager& gameManager = *_gameManager;
    Domain::GameModel& model = gameManager.Model;
    // Progress and level are both written before saving and announcing, so listeners that read the
    // model see the new pair. The events carry the values read back from the model, not the slider
    // values.
    model.SaveProgress(view.Progress());
    model.SaveLvl(view.Lvl());
    model.Save();
    model.SetChanged();
    gameManager.FireProgressChanged(model.LoadProgress());
    gameManager.FireLevelChanged(model.LoadLvl());
}

void DeveloperHudMediator::OnAddCashButtonClick() {
    Domain::GameModel& model = _gameManager->Model;
    model.Cash += _cash;
    model.Save();
    model.SetChanged();
}

void DeveloperHudMediator::OnResetButtonClick() {
    Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    // Clears the whole key-value store, not just level and progress. The flush comes before the
    // reload is requested.
    store.DeleteAll();
    store.Flush();
    OnLoadGameplayButtonClick();
}

void DeveloperHudMediator::OnLoadGameplayButtonClick() {
    // Loads the first scene of the build list in place of the current one.
    Platform::SceneManager::LoadSceneAsync(0, Platform::LoadSceneMode::Single);
}

void DeveloperHudMediator::OnCloseButtonClick() {
    // This closes the very screen whose button is being handled, so Hide removes the running
    // listener. Deletion is deferred, so the mediator still exists when the call returns. Only the
    // additional screens are searched, so the screen has to be opened with ShowAdditional for this
    // to close it.
    _hudManager->HideAdditional<DeveloperHudMediator>();
}

} // namespace Game::UI
