/*
 * Sells cash packs while the store is open. Show attaches one handler to every event the packs
 * offer, and Hide detaches it. The number an event carries is the cash to add, so the handler need
 * not know which pack was taken.
 */
#include "ui/screens/store/StoreHudMediator.h"

#include "core/Delegate.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/hud/GameView.h"
#include "ui/screens/store/StorePacks.h"

#include <string>

namespace Game::UI {

void StoreHudMediator::Show() {
    StoreHudView& view = View();
    if (Platform::Button* close = view.CloseButton()) {
        close->OnClick.AddListener<&StoreHudMediator::OnCloseButtonClick>(this);
    }
    if (StorePacks* packs = view.StorePacks()) {
        for (Core::Event<int>* event : packs->Events()) {
            event->Add(::Core::Delegate<void(int)>::Bind<&StoreHudMediator::AddCash>(this));
        }
    } else {
        // The screen still opens and can be closed; the log names the scene file and object whose
        // field is empty.
        Platform::Log::Error(GameView::SceneFileOf(view.gameObject()) + ": " + view.gameObject().Path() +
                             ": StoreHudView._storePacks: no packs; the store sells nothing");
    }
}

// Without the removal, the next Show would attach AddCash again and one pack could pay twice.
void StoreHudMediator::Hide() {
    StoreHudView& view = View();
    if (Platform::Button* close = view.CloseButton()) {
        close->OnClick.RemoveListener<&StoreHudMediator::OnCloseButtonClick>(this);
    }
    if (StorePacks* packs = view.StorePacks()) {
        for (Core::Event<int>* event : packs->Events()) {
            event->Remove(::Core::Delegate<void(int)>::Bind<&StoreHudMediator::AddCash>(this));
        }
    }
}

void StoreHudMediator::AddCash(int cash) {
    Platform::Analytics::Send("Cash_Pack_Purchased_Amount_" + std::to_string(cash));
    Domain::GameModel& model = _gameManager->Model;
    Platform::Log::Info("Store: a pack of " + std::to_string(cash) + " cash was taken");
    // A pack of 500 on top of 100 leaves 600. The sum is saved before SetChanged, so listeners
    // react to an amount already handed to Save.
    model.Cash += cash;
    Platform::Log::Info("Store: cash is now " + std::to_string(model.Cash));
    model.Save();
    model.SetChanged();
}

void StoreHudMediator::OnCloseButtonClick() {
    _hudManager->HideAdditional<StoreHudMediator>();
}

} // namespace Game::UI
