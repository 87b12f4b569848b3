#pragma once

#include "core/Delegate.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace Core {

// An event: callbacks raised synchronously in subscription order. A raise calls exactly the
// callbacks that were subscribed when it began, even one that is removed while it runs, and
// none that is added while it runs. The subscriber list is an immutable vector replaced on every
// change, so a raise only copies one shared pointer and allocates nothing.
//
// Subscribing the same callback twice calls it twice; Remove takes out its latest subscription.
template <class... Args>
class Event {
public:
    using Callback = Delegate<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(Callback callback) {
        if (!callback) {
            return;
        }
        auto next = std::make_shared<List>();
        next->reserve(Count() + 1);
        if (_subscribers) {
            next->assign(_subscribers->begin(), _subscribers->end());
        }
        next->push_back(callback);
        _subscribers = std::move(next);
    }

    void Remove(Callback callback) {
        if (!_subscribers || !callback) {
            return;
        }
        const auto found = std::find(_subscribers->rbegin(), _subscribers->rend(), callback);
        if (found == _subscribers->rend()) {
            return;
        }
        if (_subscribers->size() == 1) {
            _subscribers.reset();
            return;
        }
        auto next = std::make_shared<List>();
        next->reserve(_subscribers->size() - 1);
        const auto at = std::prev(found.base());
        next->insert(next->end(), _subscribers->cbegin(), at);
        next->insert(next->end(), std::next(at), _subscribers->cend());
        _subscribers = std::move(next);
    }

    void RemoveAll() { _subscribers.reset(); }

    std::size_t Count() const { return _subscribers ? _subscribers->size() : 0; }
    bool IsEmpty() const { return !_subscribers; }
    bool Contains(Callback callback) const {
        return _subscribers &&
               std::find(_subscribers->begin(), _subscribers->end(), callback) != _subscribers->end();
    }

    // Nothing is caught: a throwing callback ends the raise.
    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = _subscribers;
        if (!snapshot) {
            return;
        }
        for (const Callback& callback : *snapshot) {
            callback(args...);
        }
    }

private:
    using List = std::vector<Callback>;
    std::shared_ptr<const List> _subscribers;
};

} // namespace Core
