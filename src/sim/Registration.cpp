#include "sim/Registration.h"

#include "ui/UiComponents.h"

namespace Sim {

// The game has no single registration function yet; until it does, each game library that has
// components registers them here.
void RegisterGameComponents() {
    Game::UI::RegisterUiComponents();
}

} // namespace Sim
