/*
 * Connects mediators to the views already in the scene and takes them apart again. Opening runs in
 * a fixed order: inject the mediator, find its view, hand the view over, then show it. Closing
 * hides before it unmediates, because hiding goes through the view and throws once that is gone.
 * Closed mediators are handed to deferred deletion.
 */
#include "ui/hud/HudManager.h"

#include "core/TypeName.h"
#include "platform/resources/ContentError.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <stdexcept>

namespace Game::UI::Hud {

void HudManager::HideSingle() {
    if (!_openedHud) {
        throw std::logic_error("HudManager::HideSingle: no single screen is open");
    }
    // Ownership leaves the member before Hide runs, so code called from Hide already finds no
    // single screen open.
    std::unique_ptr<Mediator<>> closing = std::move(_openedHud);
    closing->InternalHide();
    closing->Unmediate();
    Platform::DeferDelete(std::move(closing));
}

namespace {

// "Game::UI::SplashScreenHudView" -> "SplashScreenHudView"
std::string ClassName(const std::type_info& type) {
    std::string name = Core::TypeName(type);
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

} // namespace

BaseHud* HudManager::FindView(const GameView& gameView, const std::type_info& viewType) {
    for (BaseHud* hud : gameView.AllHuds()) {
        // The comparison is on the dynamic type, so a view of a class derived from viewType does
        // not match. Null entries are skipped because typeid on a null pointer's target throws.
        if (hud != nullptr && typeid(*hud) == viewType) {
            return hud;
        }
    }
    return nullptr;
}

std::string HudManager::MissingViewProblem(std::string_view file, const GameView& gameView,
                                           const std::type_info& viewType,
                                           const std::type_info& mediatorType) {
    return std::string(file) + ": " + gameView.gameObject().Path() + ": GameView.Huds: no " +
           ClassName(viewType) + " is listed; " + ClassName(mediatorType) + " has no view to open";
}

IHud& HudManager::Prepare(Mediator<>& mediator) const {
    _injector->Inject(mediator);
    const std::type_info& viewType = mediator.ViewType();
    // A missing view is found before anything is shown.
    if (BaseHud* hud = FindView(*_gameView, viewType)) {
        return *hud;
    }
    throw Platform::ContentError(
        {MissingViewProblem(_gameView->SceneFile(), *_gameView, viewType, typeid(mediator))});
}

void HudManager::Show(Mediator<>& mediator, IHud& view) {
    mediator.Mediate(view);
    mediator.InternalShow();
}

void HudManager::RemoveAdditional(const Mediator<>* mediator) {
    // Searches by address, since an index taken before Hide may be stale if Hide closed other
    // screens.
    const auto it = std::find_if(_additionalHuds.begin(), _additionalHuds.end(),
                                 [mediator](const auto& entry) { return entry.get() == mediator; });
    if (it == _additionalHuds.end()) {
        return;
    }
    // Taken out first, because erasing an owning entry would destroy the mediator on the spot.
    std::unique_ptr<Mediator<>> closed = std::move(*it);
    _additionalHuds.erase(it);
    Platform::DeferDelete(std::move(closed));
}

} // namespace Game::UI::Hud
