#pragma once

#include "level/area/AreaView.h"

namespace Game::Level {

// A numbered area of the hotel floor. So far it holds its view, whose configuration gives the
// area's number.
class AreaController {
public:
    explicit AreaController(AreaView& view) : _view(&view) {}
    AreaController(const AreaController&) = delete;
    AreaController& operator=(const AreaController&) = delete;

    AreaView& View() const { return *_view; }

private:
    AreaView* _view;
};

} // namespace Game::Level
