#pragma once

#include "core/injection/Inject.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/hud/Mediator.h"
#include "ui/screens/settings/SettingsHudView.h"

namespace Game::UI {

// The settings screen: each switch shows the button of its stored state, and pressing that button
// flips the state through the audio controller, which stores it.
class SettingsHudMediator : public Hud::Mediator<SettingsHudView> {
public:
    void Show() override;
    void Hide() override;

    void SetSoundOnBtn();
    void SetSoundOffBtn();
    void SetMusicOnBtn();
    void SetMusicOffBtn();
    void OnCloseButtonClick();

private:
    AudioController* Audio() const;

    Injection::Inject<Hud::HudManager> _hudManager{this};
    Injection::Inject<GameView> _gameView{this};
};

} // namespace Game::UI
