#pragma once

namespace Game {

// Enters every component type of the game into the component registry, so scene files can name
// them. Programs and test fixtures call it once before loading a scene; calling it again does
// nothing.
void RegisterGameComponents();

} // namespace Game
