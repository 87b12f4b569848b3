#pragma once

#include "core/listeners/OneListener.h"

#include <type_traits>

namespace Core {

class IObservable;
class Observable;

class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnObjectChanged(IObservable& observable) = 0;
};

class IObservable {
public:
    virtual ~IObservable() = default;
    virtual void SetChanged() = 0;
    virtual void AddObserver(IObserver* observer) = 0;
    virtual void RemoveObserver(IObserver* observer) = 0;
};

namespace Detail {

// One entry of a model's list of references to it (see ModelRef).
class ModelLink {
protected:
    ModelLink() = default;
    ~ModelLink() { Link(nullptr); }
    ModelLink(const ModelLink&) = delete;
    ModelLink& operator=(const ModelLink&) = delete;

    Observable* Linked() const { return _observable; }
    // Leaves the model referred to so far and joins the given one's list (none for null).
    void Link(Observable* observable);

private:
    friend class Core::Observable;

    Observable* _observable = nullptr;
    ModelLink* _previous = nullptr;
    ModelLink* _next = nullptr;
};

} // namespace Detail

// Base of the models that views show. Code that changes a model sets its fields and then calls
// SetChanged(), which tells every observer at once, on the same call stack. The observer slots
// follow the rules of the listener lists: an observer removed before its turn is skipped, one
// added during a notification is first told at the next one.
//
// A model may end before the views and other objects that refer to it: every ModelRef to it
// becomes null then, so whoever holds one never reaches the dead model (not even to unbind).
// An observer ending first must remove itself; the model views do that on destruction.
//
// The observers and references belong to the object at run time only: a copy of a model starts
// with none, and assigning a model keeps the target's own.
class Observable : public IObservable {
public:
    ~Observable() override;

    void SetChanged() override;
    void Commit() { _isChanged = false; }
    void SetChangedAndCommit();

    // Adds the observer; one already present moves to the end of the order (unless it is the only
    // one), with no count change.
    void AddObserver(IObserver* observer) override;
    void RemoveObserver(IObserver* observer) override;
    void Clear();

    bool IsChanged() const { return _isChanged; }
    void SetIsChanged(bool value) { _isChanged = value; }

    int ObserversCount() const { return _observers.Count(); }

protected:
    Observable() = default;
    Observable(const Observable& other) : IObservable(other), _isChanged(other._isChanged) {}
    Observable& operator=(const Observable& other) {
        _isChanged = other._isChanged;
        return *this;
    }

    // Called with the new live count when an observer is added or removed, and by Clear().
    virtual void OnObserversChanged(int count);

private:
    friend class Detail::ModelLink;

    class Observers : public BaseOneListener<IObserver*> {
    public:
        void Notify(IObservable& observable) {
            InvokeEach([&observable](IObserver* observer) { observer->OnObjectChanged(observable); });
        }
    };

    Observers _observers;
    Detail::ModelLink* _links = nullptr;
    bool _isChanged = false;
};

// A pointer to a model that becomes null when the model is destroyed: what a view or any other
// long-lived object holds of a model it shows or observes, so the order in which owners end
// their models and views does not matter. Linking and unlinking allocate nothing.
template <class T>
class ModelRef : private Detail::ModelLink {
    static_assert(std::is_base_of_v<Observable, T>, "only observable models are referred to");

public:
    ModelRef() = default;
    explicit ModelRef(T* model) { Link(model); }
    ModelRef(const ModelRef& other) : ModelLink() { Link(other.Linked()); }
    ~ModelRef() = default;

    ModelRef& operator=(const ModelRef& other) {
        Link(other.Linked());
        return *this;
    }
    ModelRef& operator=(T* model) {
        Link(model);
        return *this;
    }

    // The model, or null when none was given or it has been destroyed.
    T* Get() const { return static_cast<T*>(Linked()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Linked() != nullptr; }
};

inline void Detail::ModelLink::Link(Observable* observable) {
    if (observable == _observable) {
        return;
    }
    if (_observable != nullptr) {
        (_previous != nullptr ? _previous->_next : _observable->_links) = _next;
        if (_next != nullptr) {
            _next->_previous = _previous;
        }
        _previous = nullptr;
        _next = nullptr;
    }
    _observable = observable;
    if (observable != nullptr) {
        _next = observable->_links;
        if (_next != nullptr) {
            _next->_previous = this;
        }
        observable->_links = this;
    }
}

} // namespace Core
