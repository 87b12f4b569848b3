#pragma once

#include "config/GameConfig.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "level/toilet/ToiletModuleView.h"
#include "modules/Module.h"

#include <memory>
#include <vector>

namespace Game::Level {

class ItemToiletController;
class PlayerController;
class ToiletController;

// The toilet blocks of the hotel: it builds a controller for each block its module view found,
// enters them in the game manager's registries and starts them, and when the player stops next
// to a cabin out of paper it asks for a roll to be handed over there. Disposing it ends the
// blocks and empties their registry. The module owns the controllers it builds.
class ToiletModule final : public Module<ToiletModuleView> {
public:
    explicit ToiletModule(ToiletModuleView& view);
    ~ToiletModule() override;

    void Initialize() override;
    void Dispose() override;

    // The blocks built, in the order of their views.
    const std::vector<std::unique_ptr<ToiletController>>& Toilets() const { return _toilets; }

    // The cabin nearest the player over the floor (x and z only) within the cabins' reach, over
    // every block in order and its cabins in cabin order; the first met wins a tie. Null without
    // a player or with no cabin in reach.
    ItemToiletController* FindNearestCabine() const;

private:
    void SetToilets();
    void OnPlayerIdle();

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<LevelView> _levelView{this};
    Injection::Inject<Injection::Context> _context{this};
    Injection::Inject<Config::GameConfig> _config{this};
    std::vector<std::unique_ptr<ToiletController>> _toilets;
    // The player whose stops the module hears, kept to unsubscribe from the same one.
    PlayerController* _player = nullptr;
    bool _isDisposed = false;
};

} // namespace Game::Level
