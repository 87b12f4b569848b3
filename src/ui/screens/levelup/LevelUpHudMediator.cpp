#include "ui/screens/levelup/LevelUpHudMediator.h"

#include "config/GameConstants.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

#include <string>

namespace Game::UI {

void LevelUpHudMediator::Show() {
    const int lvl = _gameManager->Model.LoadLvl();
    LevelUpHudView& view = View();
    if (Platform::Text* text = view.LvlText()) {
        text->SetText(std::to_string(lvl));
    }
    if (Platform::Text* text = view.RewardText()) {
        text->SetText(std::string(GameConstants::CashIconString()) + " " + std::to_string(_reward));
    }
    Level::LevelView& levelView = *_levelView;
    const std::vector<std::string>& tracks = levelView.AudioClip();
    if (Platform::AudioSource* music = levelView.MusicSource()) {
        if (lvl >= 1 && static_cast<std::size_t>(lvl) <= tracks.size()) {
            music->Clip = tracks[static_cast<std::size_t>(lvl - 1)];
            music->Play();
        } else {
            // The hotel's rules ask for a track per level; the music goes on as it was.
            Platform::Log::Error(levelView.gameObject().Path() +
                                 ": LevelView._audioClip: no track for level " + std::to_string(lvl));
        }
    }
    Platform::Analytics::Send("Level_Unlocked_" + std::to_string(lvl));
    if (Platform::Button* close = view.CloseButton()) {
        close->OnClick.AddListener<&LevelUpHudMediator::OnCloseButtoClick>(this);
    }
}

void LevelUpHudMediator::Hide() {
    if (Platform::Button* close = View().CloseButton()) {
        close->OnClick.RemoveListener<&LevelUpHudMediator::OnCloseButtoClick>(this);
    }
    // Closed by the end of the hotel rather than by its button: the reward is still the player's.
    AddReward();
}

void LevelUpHudMediator::AddReward() {
    if (_isRewarded) {
        return;
    }
    _isRewarded = true;
    Domain::GameModel& model = _gameManager->Model;
    model.Cash += _reward;
    model.Save();
    model.SetChanged();
}

void LevelUpHudMediator::OnCloseButtoClick() {
    AddReward();
    // Closes every open level-up screen: they share the one view.
    _hudManager->HideAdditional<LevelUpHudMediator>();
    if (Services::AdsController* ads = Services::AdsController::Instance()) {
        ads->ShowInterstitialAd();
    }
}

} // namespace Game::UI
