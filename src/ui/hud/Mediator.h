#pragma once

#include "core/TypeName.h"
#include "core/injection/Inject.h"
#include "ui/hud/IHud.h"

#include <stdexcept>
#include <type_traits>
#include <typeinfo>

namespace Game::UI::Hud {

template <class TView = void>
class Mediator;

// The part of a screen that connects its view to the game. One is made each time the screen
// opens and dropped when it closes; its Inject members are filled when it opens. `Mediator<>`
// is the base the screen framework holds; screens derive from `Mediator<TheirView>`.
template <>
class Mediator<void> : public Injection::Injectable {
public:
    virtual ~Mediator() = default;

    // The exact class of the view this mediator drives.
    virtual const std::type_info& ViewType() const = 0;
    virtual void Mediate(IHud& view) = 0;
    virtual void Unmediate() = 0;
    // Shows the view, then lets the screen attach itself.
    virtual void InternalShow() = 0;
    // Hides the view, then lets the screen detach itself.
    virtual void InternalHide() = 0;

protected:
    Mediator() = default;
};

template <class TView>
class Mediator : public Mediator<> {
    static_assert(std::is_base_of_v<IHud, TView>, "a mediator drives a screen view");

public:
    const std::type_info& ViewType() const final { return typeid(TView); }

    void Mediate(IHud& view) override {
        auto* typed = dynamic_cast<TView*>(&view);
        if (typed == nullptr) {
            throw std::logic_error(Core::TypeName(typeid(*this)) + " drives a " + Core::TypeName<TView>() +
                                   ", not a " + Core::TypeName(typeid(view)));
        }
        _view = typed;
    }

    void Unmediate() override { _view = nullptr; }

    void InternalShow() override {
        View().SetIsActive(true);
        Show();
    }

    void InternalHide() override {
        View().SetIsActive(false);
        Hide();
    }

    virtual void Show() = 0;
    virtual void Hide() = 0;

protected:
    // The view, while the mediator is mediating; throws otherwise.
    TView& View() const {
        if (_view == nullptr) {
            throw std::logic_error(Core::TypeName(typeid(*this)) + " has no view");
        }
        return *_view;
    }
    bool HasView() const { return _view != nullptr; }

private:
    TView* _view = nullptr;
};

} // namespace Game::UI::Hud
