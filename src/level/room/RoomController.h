#pragma once

#include "level/entity/EntityController.h"
#include "level/room/RoomView.h"
#include "platform/scene/Transform.h"

namespace Game::Level {

// A room that takes one guest at a time. So far it holds its view and whether it may be given to
// the next customer.
class RoomController : public EntityController {
public:
    // False until the room is available; set false again when the reception reserves it.
    bool IsAvailable = false;

    explicit RoomController(RoomView& view) : _view(&view) {}

    RoomView& View() const { return *_view; }
    Platform::Transform& Transform() const override { return _view->transform(); }

private:
    RoomView* _view;
};

} // namespace Game::Level
