#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "ui/hud/HudManager.h"
#include "ui/hud/Mediator.h"
#include "ui/screens/levelup/LevelUpHudView.h"

namespace Game::UI {

// The level-up screen: shows the hotel's new level and the reward, plays the new level's music,
// and pays the reward when it is closed. The reward is paid exactly once: by the close button, or,
// when the screen is closed otherwise (the hotel is left with it open), at that moment.
class LevelUpHudMediator : public Hud::Mediator<LevelUpHudView> {
public:
    explicit LevelUpHudMediator(int reward) : _reward(reward) {}

    void Show() override;
    void Hide() override;

    int Reward() const { return _reward; }
    bool IsRewarded() const { return _isRewarded; }

private:
    void OnCloseButtoClick();
    // Adds the reward to the cash, saves and announces the model; once.
    void AddReward();

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<Level::LevelView> _levelView{this};
    Injection::Inject<Hud::HudManager> _hudManager{this};
    int _reward = 0;
    bool _isRewarded = false;
};

} // namespace Game::UI
