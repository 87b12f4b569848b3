#pragma once

#include "level/player/PlayerView.h"

namespace Game::Level {

// The character the user steers. So far it only holds its view, whose transform is the player
// position that the game manager's spatial queries measure from.
class PlayerController {
public:
    explicit PlayerController(PlayerView& view) : _view(&view) {}
    virtual ~PlayerController() = default;
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    PlayerView& View() const { return *_view; }

private:
    PlayerView* _view;
};

} // namespace Game::Level
