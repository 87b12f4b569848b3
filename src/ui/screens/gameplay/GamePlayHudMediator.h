#pragma once

#include "ui/hud/Mediator.h"
#include "ui/screens/gameplay/GamePlayHudView.h"

namespace Game::UI {

// Opens and closes the gameplay overlay. What it shows and its button handlers come with the
// gameplay screen.
class GamePlayHudMediator : public Hud::Mediator<GamePlayHudView> {
public:
    void Show() override {}
    void Hide() override {}
};

} // namespace Game::UI
