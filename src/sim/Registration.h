#pragma once

namespace Sim {

// Registers the game's components for scene files, as the game programs do at start-up. Safe to
// call more than once.
void RegisterGameComponents();

} // namespace Sim
