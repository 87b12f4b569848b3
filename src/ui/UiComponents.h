#pragma once

namespace Game::UI {

// Registers the UI components with the component registry under their class names, so that
// scene files can name them. Safe to call more than once.
void RegisterUiComponents();

} // namespace Game::UI
