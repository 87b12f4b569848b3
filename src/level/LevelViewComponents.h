#pragma once

namespace Game::Level {

// Enters the views that hotel scenes place (places, characters, cash, carried items, lines and
// the customer-flow trigger) in the component registry, so scene files can name them. Safe to
// call more than once.
void RegisterLevelViewComponents();

} // namespace Game::Level
