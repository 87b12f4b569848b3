#pragma once

#include "core/observable/Observable.h"
#include "ui/hud/BaseHud.h"

#include <type_traits>

namespace Game::UI::Hud {

// A screen widget bound to one model at a time. It binds and draws at once, with no wait for the
// engine's start; its owner re-binds it when it is reused.
//
// The widget may outlive its model: a model that is destroyed first is simply forgotten (Model()
// reads null, nothing is called), so a later rebind or the widget's own end never reaches it.
template <class T>
class BaseHudWithModel : public BaseHud, public ::Core::IObserver {
    static_assert(std::is_base_of_v<::Core::Observable, T>, "widgets bind to observable models");

public:
    // A widget that goes away while bound stops observing, so the model never calls a dead widget.
    ~BaseHudWithModel() override {
        if (T* model = _model.Get()) {
            model->RemoveObserver(this);
        }
    }

    T* Model() const { return _model.Get(); }

    void SetModel(T* value) {
        if (T* model = _model.Get()) {
            model->RemoveObserver(this);
        }
        OnApplyModel(value);
        _model = value;
        if (value != nullptr) {
            value->AddObserver(this);
            OnModelChanged(*value);
        }
    }

    void OnObjectChanged(::Core::IObservable& observable) override {
        if (T* changed = dynamic_cast<T*>(&observable)) {
            OnModelChanged(*changed);
        } else if (T* model = _model.Get()) {
            OnModelChanged(*model);
        }
    }

protected:
    virtual void OnModelChanged(T& /*model*/) {}
    // Called before the model is bound; must accept null.
    virtual void OnApplyModel(T* /*model*/) {}

private:
    ::Core::ModelRef<T> _model;
};

} // namespace Game::UI::Hud
