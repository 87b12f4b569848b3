/*
 * Connects the settings buttons to their handlers while the screen is shown, and keeps one button
 * of each on/off pair visible. Show reads the stored sound and music values and applies them
 * through the same four setters that the clicks use. Each setter swaps its pair of buttons and
 * then tells the audio controller. Hide detaches what Show attached.
 */
#include "ui/screens/settings/SettingsHudMediator.h"

#include "platform/scene/GameObject.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "ui/audio/AudioController.h"

namespace Game::UI {

namespace {

// The handler is a template argument, so Show and Hide name it in the same way and the removal
// matches the listener that was added. A missing button is skipped.
template <auto Method>
void Listen(Platform::Button* button, SettingsHudMediator* mediator) {
    if (button != nullptr) {
        button->OnClick.AddListener<Method>(mediator);
    }
}

template <auto Method>
void StopListening(Platform::Button* button, SettingsHudMediator* mediator) {
    if (button != nullptr) {
        button->OnClick.RemoveListener<Method>(mediator);
    }
}

// Switches the button's whole object, not just its ability to be clicked.
void SetShown(Platform::Button* button, bool shown) {
    if (button != nullptr) {
        button->gameObject().SetActive(shown);
    }
}

} // namespace

void SettingsHudMediator::Show() {
    SettingsHudView& view = View();
    Listen<&SettingsHudMediator::OnCloseButtonClick>(view.CloseButton(), this);
    Listen<&SettingsHudMediator::OnCloseButtonClick>(view.CloseBgButton(), this);
    // The pairs are crossed on purpose: the "on" button is the one visible while sound is on, so
    // pressing it turns sound off.
    Listen<&SettingsHudMediator::SetSoundOffBtn>(view.SoundOnButton(), this);
    Listen<&SettingsHudMediator::SetSoundOnBtn>(view.SoundOffButton(), this);
    Listen<&SettingsHudMediator::SetMusicOffBtn>(view.MusicOnButton(), this);
    Listen<&SettingsHudMediator::SetMusicOnBtn>(view.MusicOffButton(), this);

    const Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    // Zero, which is also the fallback passed for an unset key, selects the on state; any other
    // value selects off.
    if (store.GetInt(AudioController::SoundVolume, 0) != 0) {
        SetSoundOffBtn();
    } else {
        SetSoundOnBtn();
    }
    if (store.GetInt(AudioController::MusicVolume, 0) != 0) {
        SetMusicOffBtn();
    } else {
        SetMusicOnBtn();
    }
}

// Has to mirror the list in Show: a listener left behind would be added again on the next Show.
void SettingsHudMediator::Hide() {
    SettingsHudView& view = View();
    StopListening<&SettingsHudMediator::OnCloseButtonClick>(view.CloseButton(), this);
    StopListening<&SettingsHudMediator::OnCloseButtonClick>(view.CloseBgButton(), this);
    StopListening<&SettingsHudMediator::SetSoundOffBtn>(view.SoundOnButton(), this);
    StopListening<&SettingsHudMediator::SetSoundOnBtn>(view.SoundOffButton(), this);
    StopListening<&SettingsHudMediator::SetMusicOffBtn>(view.MusicOnButton(), this);
    StopListening<&SettingsHudMediator::SetMusicOnBtn>(view.MusicOffButton(), this);
}

// May be null; the setters then still swap the buttons and leave the audio alone.
AudioController* SettingsHudMediator::Audio() const {
    return _gameView->AudioController;
}

void SettingsHudMediator::SetSoundOnBtn() {
    SetShown(View().SoundOnButton(), true);
    SetShown(View().SoundOffButton(), false);
    if (AudioController* audio = Audio()) {
        audio->SetSoundOn();
    }
}

void SettingsHudMediator::SetSoundOffBtn() {
    SetShown(View().SoundOnButton(), false);
    SetShown(View().SoundOffButton(), true);
    if (AudioController* audio = Audio()) {
        audio->SetSoundOff();
    }
}

void SettingsHudMediator::SetMusicOnBtn() {
    SetShown(View().MusicOnButton(), true);
    SetShown(View().MusicOffButton(), false);
    if (AudioController* audio = Audio()) {
        audio->SetMusicOn();
    }
}

void SettingsHudMediator::SetMusicOffBtn() {
    SetShown(View().MusicOnButton(), false);
    SetShown(View().MusicOffButton(), true);
    if (AudioController* audio = Audio()) {
        audio->SetMusicOff();
    }
}

void SettingsHudMediator::OnCloseButtonClick() {
    _hudManager->HideAdditional<SettingsHudMediator>();
}

} // namespace Game::UI
