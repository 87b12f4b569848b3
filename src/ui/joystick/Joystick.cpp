#include "ui/joystick/Joystick.h"

namespace Game::UI {

void Joystick::SpritesVisibility(bool) {}

} // namespace Game::UI
