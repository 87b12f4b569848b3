#pragma once

#include "ui/hud/ComponentPoolFactory.h"

namespace Game::Level {

// The cash module's view on the start scene's game view: the pool of cash notes itself.
class CashModuleView : public UI::ComponentPoolFactory {};

} // namespace Game::Level
