#pragma once

#include "ui/hud/Mediator.h"
#include "ui/screens/hotels/HotelsHudView.h"

namespace Game::UI {

// Opens and closes the hotel choice. Its slots and the close button's handler come with the
// hotel choice.
class HotelsHudMediator : public Hud::Mediator<HotelsHudView> {
public:
    void Show() override {}
    void Hide() override {}
};

} // namespace Game::UI
