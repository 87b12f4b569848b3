#pragma once

#include "core/listeners/OneListener.h"

namespace Core {

class IObservable;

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

// Base of the models that views show. Code that changes a model sets its fields and then calls
// SetChanged(), which tells every observer at once, on the same call stack. The observer slots
// follow the rules of the listener lists: an observer removed before its turn is skipped, one
// added during a notification is first told at the next one.
//
// The observers belong to the object at run time only: a copy of a model starts with none.
class Observable : public IObservable {
public:
    ~Observable() override = default;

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
    class Observers : public BaseOneListener<IObserver*> {
    public:
        void Notify(IObservable& observable) {
            InvokeEach([&observable](IObserver* observer) { observer->OnObjectChanged(observable); });
        }
    };

    Observers _observers;
    bool _isChanged = false;
};

} // namespace Core
