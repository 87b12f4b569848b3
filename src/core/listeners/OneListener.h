#pragma once

#include "core/Delegate.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Core {

// A list of listeners that may be changed while it is being invoked. A removed listener leaves an
// empty slot behind; an invocation calls the slots that existed when it began and skips empty
// ones, so a listener removed before its turn is not called and one added during the call is
// first called next time, even after a RemoveAll() in the same call. Empty slots are dropped after an
// invocation that finds the live count out of step with the list length, and by an append outside an
// invocation that would otherwise grow the storage; removal itself never moves anything.
//
// T is the slot type: a Delegate, or a pointer to an observer interface. A default-constructed T
// is the empty slot, and T converts to bool.
template <class T>
class BaseOneListener {
public:
    BaseOneListener() = default;
    BaseOneListener(const BaseOneListener&) = delete;
    BaseOneListener& operator=(const BaseOneListener&) = delete;

    // Appends the listener. One that is already listed is moved to the end of the order, unless
    // it is the only live one. Returns true when the listener was not listed before.
    bool Add(T action) {
        if (!action) {
            return false;
        }
        const auto it = std::find(_list.begin(), _list.end(), action);
        if (it == _list.end()) {
            MakeRoom();
            _list.push_back(action);
            ++_count;
            return true;
        }
        if (_count != 1) {
            *it = T{};
            MakeRoom();
            _list.push_back(action);
        }
        return false;
    }

    // Makes room for `count` slots, so that adding as many listeners takes no memory.
    void Reserve(std::size_t count) { _list.reserve(count); }

    // Clears the listener's slot. Returns true when it was listed.
    bool Remove(T action) {
        if (!action) {
            return false;
        }
        const auto it = std::find(_list.begin(), _list.end(), action);
        if (it == _list.end()) {
            return false;
        }
        *it = T{};
        --_count;
        return true;
    }

    // Removes every listener. During an invocation the slots are only cleared, so listeners added
    // afterwards land beyond the invocation's starting length and wait for the next invocation.
    void RemoveAll() {
        if (_invoking > 0) {
            std::fill(_list.begin(), _list.end(), T{});
        } else {
            _list.clear();
        }
        _count = 0;
    }

    bool Contains(T action) const {
        return action && std::find(_list.begin(), _list.end(), action) != _list.end();
    }

    // Live listeners.
    int Count() const { return _count; }

    // The raw slots in order, empty ones included.
    auto begin() const { return _list.cbegin(); }
    auto end() const { return _list.cend(); }
    std::size_t SlotCount() const { return _list.size(); }

protected:
    // Calls `call(slot)` for every live slot that existed when the invocation began. Nothing is
    // caught: an exception ends the invocation and leaves the slots as they are.
    template <class Call>
    void InvokeEach(Call&& call) {
        if (_count == 0) {
            return;
        }
        const std::size_t startLength = _list.size();
        {
            const InvocationScope scope(_invoking);
            for (std::size_t i = 0; i < startLength && i < _list.size(); ++i) {
                // A copy: the call may grow the list and move its storage.
                const T slot = _list[i];
                if (slot) {
                    call(slot);
                }
            }
        }
        // An invocation nested inside another one leaves the slots alone, so the outer loop's
        // indices stay valid; the outermost one compacts.
        if (_invoking == 0 && static_cast<std::size_t>(_count) != _list.size()) {
            Compact();
        }
    }

private:
    struct InvocationScope {
        explicit InvocationScope(int& depth) : _depth(depth) { ++_depth; }
        ~InvocationScope() { --_depth; }
        InvocationScope(const InvocationScope&) = delete;
        InvocationScope& operator=(const InvocationScope&) = delete;
        int& _depth;
    };

    // Before an append that would grow the storage: outside an invocation the empty slots go
    // first, so a list that is added to and removed from but never invoked (a zone nobody stands
    // on, listened to by every state that passes) does not grow without end.
    void MakeRoom() {
        if (_invoking == 0 && _list.size() == _list.capacity() &&
            static_cast<std::size_t>(_count) != _list.size()) {
            Compact();
        }
    }

    void Compact() {
        // Keeps the order of the live slots; moves nothing into new storage.
        _list.erase(std::remove(_list.begin(), _list.end(), T{}), _list.end());
    }

    std::vector<T> _list;
    int _count = 0;
    int _invoking = 0;
};

// The listener list over callbacks with zero to four arguments.
template <class... Args>
class OneListener : public BaseOneListener<Delegate<void(Args...)>> {
    static_assert(sizeof...(Args) <= 4, "listener lists take at most four arguments");

public:
    using Callback = Delegate<void(Args...)>;

    void Invoke(Args... args) {
        this->InvokeEach([&](const Callback& callback) { callback(args...); });
    }
};

// The add-and-remove face of a listener list that its owner invokes. An owner exposes it as a
// public member (`TICK`) and keeps the list itself private.
template <class... Args>
class ListenerEvent {
public:
    using Callback = Delegate<void(Args...)>;

    explicit ListenerEvent(OneListener<Args...>& list) noexcept : _list(&list) {}
    ListenerEvent(const ListenerEvent&) = delete;
    ListenerEvent& operator=(const ListenerEvent&) = delete;

    void Add(Callback callback) const { _list->Add(callback); }
    void Remove(Callback callback) const { _list->Remove(callback); }

private:
    OneListener<Args...>* _list;
};

} // namespace Core
