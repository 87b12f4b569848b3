#include "ui/hud/HudManager.h"

#include "core/TypeName.h"

#include <algorithm>
#include <stdexcept>

namespace Game::UI::Hud {

void HudManager::HideSingle() {
    if (!_openedHud) {
        throw std::logic_error("HudManager::HideSingle: no single screen is open");
    }
    std::unique_ptr<Mediator<>> closing = std::move(_openedHud);
    closing->InternalHide();
    closing->Unmediate();
    Platform::DeferDelete(std::move(closing));
}

IHud& HudManager::Prepare(Mediator<>& mediator) const {
    _injector->Inject(mediator);
    const std::type_info& viewType = mediator.ViewType();
    for (BaseHud* hud : _gameView->AllHuds()) {
        if (hud != nullptr && typeid(*hud) == viewType) {
            return *hud;
        }
    }
    throw std::logic_error("HudManager: no " + Core::TypeName(viewType) + " is listed in GameView.Huds for " +
                           Core::TypeName(typeid(mediator)));
}

void HudManager::Show(Mediator<>& mediator, IHud& view) {
    mediator.Mediate(view);
    mediator.InternalShow();
}

void HudManager::RemoveAdditional(const Mediator<>* mediator) {
    const auto it = std::find_if(_additionalHuds.begin(), _additionalHuds.end(),
                                 [mediator](const auto& entry) { return entry.get() == mediator; });
    if (it == _additionalHuds.end()) {
        return;
    }
    std::unique_ptr<Mediator<>> closed = std::move(*it);
    _additionalHuds.erase(it);
    Platform::DeferDelete(std::move(closed));
}

} // namespace Game::UI::Hud
