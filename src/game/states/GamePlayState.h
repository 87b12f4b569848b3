#pragma once

#include "config/GameConfig.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "core/timer/Timer.h"
#include "game/states/GameState.h"
#include "level/LevelView.h"
#include "modules/Module.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace Game {
class GameManager;
}

namespace Game::Level {
class PlayerController;
class PlayerView;
} // namespace Game::Level

namespace Game::States {

// Runs the loaded hotel: its game manager, the player, the level music, the level modules and
// the interstitial countdown. The machine keeps one play state and enters it again for every
// hotel, so Initialize builds everything afresh and Dispose leaves nothing of the hotel behind.
class GamePlayState : public GameState {
public:
    GamePlayState();
    ~GamePlayState() override;

    void Initialize() override;
    void Dispose() override;

    GameManager* Manager() const { return _gameManager.get(); }
    Level::PlayerController* Player() const { return _player.get(); }
    // Seconds left until the next interstitial advertisement.
    float CountDown() const { return countDown; }
    const std::vector<std::unique_ptr<Level::Module<>>>& LevelModules() const { return _levelModules; }

private:
    void InitLevelModules();
    // Makes a module with the TView found on `viewOwner`'s object, lists it, injects it and
    // initializes it, so each module may rely on the ones made before it. Without its view on
    // that object the module is not made (hotel-sim --check reports shipped scenes that lack one).
    template <class TModule, class TView>
    void AddModule(const Platform::Component& viewOwner) {
        TView* view = viewOwner.GetComponent<TView>();
        if (view == nullptr) {
            return;
        }
        auto created = std::make_unique<TModule>(*view);
        TModule& module = *created;
        _levelModules.push_back(std::move(created));
        _injector->Inject(module);
        module.Initialize();
    }
    void DisposeLevelModules();
    void OnTick();

    Injection::Inject<Injection::Injector> _injector{this};
    Injection::Inject<Injection::Context> _context{this};
    Injection::Inject<UI::GameView> _gameView{this};
    Injection::Inject<UI::Hud::HudManager> _hudManager{this};
    Injection::Inject<Config::GameConfig> _config{this};
    Injection::Inject<Level::LevelView> _levelView{this};
    Injection::Inject<::Core::Timer> _timer{this};

    std::unique_ptr<GameManager> _gameManager;
    Level::PlayerView* _playerView = nullptr;
    std::unique_ptr<Level::PlayerController> _player;
    std::vector<std::unique_ptr<Level::Module<>>> _levelModules;
    float countDown = 0.0f;
};

} // namespace Game::States
