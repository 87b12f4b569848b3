#pragma once

namespace Game::UI {

// Enters the screen widgets and the floating entity label in the component registry, so scene
// files can name them. Safe to call more than once.
void RegisterWidgetComponents();

} // namespace Game::UI
