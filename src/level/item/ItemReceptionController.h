#pragma once

#include "level/item/BoundItemView.h"
#include "level/item/ItemController.h"
#include "level/item/ItemView.h"
#include "platform/scene/Transform.h"

namespace Game::Level {

// A reception desk spot, where a waiting customer is served. Its view draws the serving time
// left.
class ItemReceptionController final : public ItemController {
public:
    // The transform is normally the view's own.
    ItemReceptionController(Platform::Transform& transform, float radius, ItemType type, ItemView& view)
        : ItemController(transform, radius, type), _view(view, Model()) {}

    ItemView& View() const { return _view.Get(); }

private:
    BoundItemView<ItemView> _view;
};

} // namespace Game::Level
