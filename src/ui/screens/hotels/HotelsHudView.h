#pragma once

#include "ui/hud/BaseHud.h"

namespace Game::UI {

// The screen on which the player picks another hotel. Its slots and close button come with the
// hotel choice.
class HotelsHudView : public Hud::BaseHud {};

} // namespace Game::UI
