#pragma once

#include "core/observable/BehaviourComponent.h"
#include "core/observable/Observable.h"

#include <type_traits>

namespace Core {

// A scene view bound to one model at a time. It draws nothing before the engine has started it:
// a model given earlier is only remembered, then applied and drawn once at start. From then on
// every change of the model calls OnModelChanged(). On destruction it releases its resources
// and unbinds (OnApplyModel(nullptr) on a started view).
//
// The view may outlive its model: a model that is destroyed first is simply forgotten (Model()
// reads null, nothing is called), so a later rebind or the view's own end never reaches it.
template <class T>
class BehaviourWithModel : public BehaviourComponent, public IObserver {
    static_assert(std::is_base_of_v<Observable, T>, "views bind to observable models");

public:
    // A view deleted without its engine end still stops observing.
    ~BehaviourWithModel() override {
        if (T* model = _model.Get()) {
            model->RemoveObserver(this);
        }
    }

    T* Model() const { return _model.Get(); }

    void SetModel(T* value) {
        if (T* model = _model.Get()) {
            model->RemoveObserver(this);
        }
        if (!_isStarted) {
            _model = value;
            return;
        }
        OnApplyModel(value);
        _model = value;
        if (value != nullptr) {
            value->AddObserver(this);
            OnModelChanged(*value);
        }
    }

    void OnObjectChanged(IObservable& observable) override {
        if (T* changed = dynamic_cast<T*>(&observable)) {
            OnModelChanged(*changed);
        } else if (T* model = _model.Get()) {
            OnModelChanged(*model);
        }
    }

protected:
    virtual void OnModelChanged(T& model) = 0;
    // Called before the model is bound; must accept null.
    virtual void OnApplyModel(T* /*model*/) {}

    void OnStart() override {
        BehaviourComponent::OnStart();
        _isStarted = true;
        if (T* model = _model.Get()) {
            SetModel(model);
        }
    }

    void OnDestroy() final {
        if (!_released) {
            OnReleaseResources();
            SetModel(nullptr);
            _released = true;
        }
    }

private:
    bool _released = false;
    bool _isStarted = false;
    ModelRef<T> _model;
};

} // namespace Core
