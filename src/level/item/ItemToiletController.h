#pragma once

#include "level/item/BoundItemView.h"
#include "level/item/ItemController.h"
#include "level/toilet/ItemToiletCabineView.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>

namespace Game::Level {

// A toilet cabin: it serves a number of visits and then needs toilet paper. Its view shows it as
// available or used (out of paper) and draws the delivery under way.
class ItemToiletController final : public ItemController {
public:
    // The toilet block's id, the cabin view's kind and the cabin's index in the block, e.g.
    // Hotel1WC1DropInventory0: the key its visits are saved under.
    std::string ID;
    // Seconds a customer stays inside.
    float StayDuration = 0.0f;
    // Visits since the cabin last got paper, and how many it serves on one supply.
    int VisitsCount = 0;
    int VisitsCountMax = 0;

    // The transform is normally the view's own; `area` is the toilet block's.
    ItemToiletController(Platform::Transform& transform, float radius, ItemType type,
                         ItemToiletCabineView& view, std::string id, int area);

    // The id of cabin `index` of the toilet block `toiletId` whose cabin view has kind `type`.
    static std::string CabineID(std::string_view toiletId, ItemType type, int index);

    // The cabin may take another customer: it has visits left on its paper.
    bool IsAvailable() const { return VisitsCount < VisitsCountMax; }
    ItemToiletCabineView& View() const { return _view.Get(); }
    // False once the view has gone with its scene (the game closing with the hotel loaded).
    bool IsViewAlive() const { return !_viewLife.expired(); }

private:
    BoundItemView<ItemToiletCabineView> _view;
    std::weak_ptr<const void> _viewLife;
};

} // namespace Game::Level
