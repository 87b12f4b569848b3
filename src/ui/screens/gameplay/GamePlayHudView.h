#pragma once

#include "ui/hud/BaseHud.h"

namespace Game::UI {

// The overlay shown while a hotel is played. Its texts, bar and buttons come with the gameplay
// screen.
class GamePlayHudView : public Hud::BaseHud {};

} // namespace Game::UI
