#include "GameRegistration.h"

namespace Hotel {

void RegisterGameComponents() {
    // The game libraries do not offer a registration function yet; once Game::RegisterGameComponents()
    // exists, this calls it.
}

} // namespace Hotel
