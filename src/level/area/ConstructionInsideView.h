#pragma once

#include "level/area/ConstructionItemView.h"

#include <string>
#include <vector>

namespace Game::Level {

// The interiors a room can be furnished with, one mesh each, with the picture of each choice
// that the room upgrade screen shows.
class ConstructionInsideView : public ConstructionItemView {
public:
    // Sprite names, one per mesh.
    const std::vector<std::string>& Icons() const { return _icons; }

    void Fields(Platform::FieldVisitor& f) override {
        ConstructionItemView::Fields(f);
        f("_icons", _icons);
    }

private:
    std::vector<std::string> _icons;
};

} // namespace Game::Level
