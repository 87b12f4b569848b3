/*
 * Notifies observers of model changes, reports changes in their number through a hook, and nulls
 * the remaining references on destruction.
 */
#include "core/observable/Observable.h"

namespace Core {

Observable::~Observable() {
    // Every reference to the model reads null from now on.
    while (Detail::ModelLink* link = _links) {
        // The head advances first, because the link's own _next is cleared below.
        _links = link->_next;
        link->_observable = nullptr;
        link->_previous = nullptr;
        link->_next = nullptr;
    }
}

void Observable::SetChanged() {
    _isChanged = true;
    _observers.Notify(*this);
}

void Observable::SetChangedAndCommit() {
    SetChanged();
    // Observers still see IsChanged() as true; the flag drops once all have returned.
    _isChanged = false;
}

void Observable::AddObserver(IObserver* observer) {
    if (_observers.Add(observer)) {
        OnObserversChanged(_observers.Count());
    }
}

void Observable::RemoveObserver(IObserver* observer) {
    if (_observers.Remove(observer)) {
        OnObserversChanged(_observers.Count());
    }
}

void Observable::Clear() {
    _observers.RemoveAll();
    OnObserversChanged(0);
}

void Observable::OnObserversChanged(int) {}

} // namespace Core
