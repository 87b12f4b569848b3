#pragma once

#include "core/Delegate.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace Core {

// An event: callbacks raised synchronously in subscription order. A raise calls exactly the
// callbacks that were subscribed when it began, even one that is removed while it runs, and
// none that is added while it runs.
//
// A raise holds a shared reference to the subscriber list it began with. A change while no raise
// holds the list edits it in place, so it keeps its capacity; a change during a raise writes a
// new list and leaves the raise's list alone, and lists no raise holds any more are kept for the
// next such change. Once the lists have grown, neither subscribing nor raising allocates.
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
        Writable().push_back(callback);
    }

    void Remove(Callback callback) {
        if (!_subscribers || !callback) {
            return;
        }
        const auto found = std::find(_subscribers->rbegin(), _subscribers->rend(), callback);
        if (found == _subscribers->rend()) {
            return;
        }
        const auto index = static_cast<std::ptrdiff_t>(std::prev(found.base()) - _subscribers->begin());
        List& list = Writable();
        list.erase(list.begin() + index);
    }

    void RemoveAll() {
        if (_subscribers && !_subscribers->empty()) {
            Writable().clear();
        }
    }

    std::size_t Count() const { return _subscribers ? _subscribers->size() : 0; }
    bool IsEmpty() const { return Count() == 0; }
    bool Contains(Callback callback) const {
        return _subscribers &&
               std::find(_subscribers->begin(), _subscribers->end(), callback) != _subscribers->end();
    }

    // Nothing is caught: a throwing callback ends the raise.
    void Invoke(Args... args) const {
        if (IsEmpty()) {
            return;
        }
        const std::shared_ptr<const List> snapshot = _subscribers;
        for (const Callback& callback : *snapshot) {
            callback(args...);
        }
    }

private:
    using List = std::vector<Callback>;

    // The current list, ready to be changed: a list a raise holds is replaced by a copy first.
    List& Writable() {
        if (!_subscribers) {
            _subscribers = std::make_shared<List>();
        } else if (_subscribers.use_count() > 1) {
            std::shared_ptr<List> next = TakeSpare();
            next->assign(_subscribers->begin(), _subscribers->end());
            _spares.push_back(std::move(_subscribers));
            _subscribers = std::move(next);
        }
        return *_subscribers;
    }

    // A list that no raise holds any more, or a new one.
    std::shared_ptr<List> TakeSpare() {
        for (auto it = _spares.begin(); it != _spares.end(); ++it) {
            if (it->use_count() == 1) {
                std::shared_ptr<List> spare = std::move(*it);
                _spares.erase(it);
                spare->clear();
                return spare;
            }
        }
        return std::make_shared<List>();
    }

    std::shared_ptr<List> _subscribers;
    // Lists left to raises under way; reused once those end.
    std::vector<std::shared_ptr<List>> _spares;
};

} // namespace Core
