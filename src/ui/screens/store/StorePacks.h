#pragma once

#include "core/listeners/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIEvent.h"

#include <array>

namespace Game::UI {

// The store's five cash packs. The pack controls call PurchasePack…Action with their amount when a
// pack is taken, and each raises its event with that amount when it has listeners.
//
// The events belong to this component, so to the running game: when the start scene goes (a reset
// reloads it), so do they, and no listener outlives the screen that added it.
class StorePacks : public Platform::Component, public Platform::SceneCallable {
public:
    Core::Event<int> PURCHASE_PACK_ONE;
    Core::Event<int> PURCHASE_PACK_TWO;
    Core::Event<int> PURCHASE_PACK_THREE;
    Core::Event<int> PURCHASE_PACK_FOUR;
    Core::Event<int> PURCHASE_PACK_FIVE;

    void PurchasePackOneAction(int coins) const { Raise(PURCHASE_PACK_ONE, coins); }
    void PurchasePackTwoAction(int coins) const { Raise(PURCHASE_PACK_TWO, coins); }
    void PurchasePackThreeAction(int coins) const { Raise(PURCHASE_PACK_THREE, coins); }
    void PurchasePackFourAction(int coins) const { Raise(PURCHASE_PACK_FOUR, coins); }
    void PurchasePackFiveAction(int coins) const { Raise(PURCHASE_PACK_FIVE, coins); }

    // The five events in pack order.
    std::array<Core::Event<int>*, 5> Events() {
        return {&PURCHASE_PACK_ONE, &PURCHASE_PACK_TWO, &PURCHASE_PACK_THREE, &PURCHASE_PACK_FOUR,
                &PURCHASE_PACK_FIVE};
    }

    bool CallFromScene(std::string_view method, const Platform::SceneArgument& argument) override;

private:
    static void Raise(const Core::Event<int>& event, int coins) {
        if (!event.IsEmpty()) {
            event.Invoke(coins);
        }
    }
};

} // namespace Game::UI
