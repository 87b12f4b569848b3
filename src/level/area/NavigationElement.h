#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <string>

namespace Game::Level {

// An on-screen marker that points at its object while enabled: the arrow at the screen's edge
// that leads the player to an area or the elevator whose pay-in zone is open.
class NavigationElement : public Platform::Component {
public:
    const std::string& Icon() const { return _icon; }

    void Fields(Platform::FieldVisitor& f) override { f("_icon", _icon); }

private:
    std::string _icon = "NavigationArrow";
};

} // namespace Game::Level
