#pragma once

#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "platform/memory/DeferredDeletion.h"
#include "ui/hud/GameView.h"
#include "ui/hud/Mediator.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Game::UI::Hud {

// Opens and closes the screens of the game by mediator type. A screen's view already exists in
// the scene (listed in GameView::Huds, hidden); opening makes a mediator, injects it, gives it the
// first listed view of exactly its view class and shows it. There is at most one single screen and
// any number of additional screens.
//
// A closed mediator may be the one whose callback asked for the close, so it is freed after the
// frame, never on the spot.
class HudManager : public Injection::Injectable {
public:
    HudManager() = default;
    HudManager(const HudManager&) = delete;
    HudManager& operator=(const HudManager&) = delete;

    // Opens T as the single screen, closing the single screen that is open.
    template <class T, class... Args>
    T& ShowSingle(Args&&... args) {
        if (_openedHud) {
            HideSingle();
        }
        std::unique_ptr<T> created = Create<T>(std::forward<Args>(args)...);
        T& mediator = *created;
        IHud& view = Prepare(mediator);
        _openedHud = std::move(created);
        Show(mediator, view);
        return mediator;
    }

    // Closes the single screen. Throws when none is open.
    void HideSingle();

    // Opens another screen of type T over the open ones. A T that is already open is left open: a
    // second call drives the same view with a second mediator.
    template <class T, class... Args>
    T& ShowAdditional(Args&&... args) {
        std::unique_ptr<T> created = Create<T>(std::forward<Args>(args)...);
        T& mediator = *created;
        IHud& view = Prepare(mediator);
        try {
            Show(mediator, view);
        } catch (...) {
            Platform::DeferDelete(std::move(created));
            throw;
        }
        _additionalHuds.push_back(std::move(created));
        return mediator;
    }

    // Closes every open additional screen of type T, the most recently opened first.
    template <class T>
    void HideAdditional() {
        for (std::size_t i = _additionalHuds.size(); i-- > 0;) {
            if (i >= _additionalHuds.size()) {
                // A screen's Hide closed others; go on from the end.
                i = _additionalHuds.size();
                continue;
            }
            Mediator<>* mediator = _additionalHuds[i].get();
            if (dynamic_cast<T*>(mediator) == nullptr) {
                continue;
            }
            mediator->InternalHide();
            mediator->Unmediate();
            RemoveAdditional(mediator);
        }
    }

    // The single screen, or null.
    Mediator<>* OpenedHud() const { return _openedHud.get(); }
    // The additional screens in opening order. Screens that hid themselves stay listed until a
    // HideAdditional of their type.
    const std::vector<std::unique_ptr<Mediator<>>>& AdditionalHuds() const { return _additionalHuds; }

    // The view of exactly `viewType` listed in the game view's Huds, or null.
    static BaseHud* FindView(const GameView& gameView, const std::type_info& viewType);
    // The content problem of a screen whose view is not listed, naming the scene file, the game
    // view's object and the field.
    static std::string MissingViewProblem(std::string_view file, const GameView& gameView,
                                          const std::type_info& viewType, const std::type_info& mediatorType);

private:
    template <class T, class... Args>
    static std::unique_ptr<T> Create(Args&&... args) {
        static_assert(std::is_base_of_v<Mediator<>, T>, "screens are opened by their mediator");
        static_assert(std::is_constructible_v<T, Args&&...>,
                      "no constructor of the mediator takes these arguments");
        return std::make_unique<T>(std::forward<Args>(args)...);
    }

    // Injects the mediator and finds its view; throws Platform::ContentError when the view is not
    // listed.
    IHud& Prepare(Mediator<>& mediator) const;
    static void Show(Mediator<>& mediator, IHud& view);
    void RemoveAdditional(const Mediator<>* mediator);

    Injection::Inject<GameView> _gameView{this};
    Injection::Inject<Injection::Injector> _injector{this};
    std::unique_ptr<Mediator<>> _openedHud;
    std::vector<std::unique_ptr<Mediator<>>> _additionalHuds;
};

} // namespace Game::UI::Hud
