#pragma once

#include "level/item/BoundItemView.h"
#include "level/item/ItemController.h"
#include "level/item/ItemReusableView.h"
#include "platform/scene/Transform.h"

namespace Game::Level {

// A cleaning spot of a room: dirty while its Duration is above 0. Its view shows the spot as
// available or used and draws the cleaning left.
class ItemRoomController final : public ItemController {
public:
    // The transform is normally the view's own.
    ItemRoomController(Platform::Transform& transform, float radius, ItemType type, ItemReusableView& view,
                       int area)
        : ItemController(transform, radius, type), _view(view, Model()) {
        Area = area;
    }

    ItemReusableView& View() const { return _view.Get(); }

private:
    BoundItemView<ItemReusableView> _view;
};

} // namespace Game::Level
