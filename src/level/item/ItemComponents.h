#pragma once

namespace Game::Level {

// Enters the spot views, the entity view bases and the mesh sets in the component registry, with
// the screen widgets they use, so scene files can name them. Safe to call more than once.
void RegisterItemComponents();

} // namespace Game::Level
