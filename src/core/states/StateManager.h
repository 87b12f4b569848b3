#pragma once

#include "core/IDisposable.h"
#include "core/Log.h"
#include "core/TypeName.h"
#include "core/collections/Dictionary.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "core/listeners/OneListener.h"
#include "core/states/State.h"
#include "platform/memory/DeferredDeletion.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace Core {

// A state machine over the state base T. Exactly one state is current from the first switch on;
// every switch injects the new state, then disposes the old one before initializing the new one.
//
// Switches are synchronous and may nest: a state's Initialize() may switch again, which disposes
// that state before its successor is initialized. A state's Dispose() may switch too (say, through
// an event it raises on leaving): the state it switches to is initialized at once, and the switch
// under way then leaves that one in turn, so the state asked for last by the outer caller ends up
// current, every state initialized is disposed once, and none is disposed twice. Read Current()
// again after a switch that may nest. A state that stops being current is never deleted on the
// spot, since its own callback may still be running; it goes to deferred deletion and is freed
// after the frame.
//
// The machine must be injected (its Injector member) before its first switch.
template <class T>
class StateManager : public Injection::Injectable, public IDisposable {
    static_assert(std::is_base_of_v<State, T>, "a state machine runs states");

public:
    StateManager() = default;
    ~StateManager() override = default;

private:
    OneListener<T*> _onChangeState;

public:
    // Called with the current state after each switch.
    const ListenerEvent<T*> CHANGE_STATE{_onChangeState};

    bool IsSendLogs() const { return _isSendLogs; }
    void SetIsSendLogs(bool value) { _isSendLogs = value; }

    // The current state, or null.
    T* Current() const { return _state; }

    // Switches to a fresh state, which the machine owns from now on.
    void SwitchToState(std::unique_ptr<T> state) {
        if (!state) {
            throw std::invalid_argument("StateManager::SwitchToState: null state");
        }
        InjectState(*state);
        T* raw = state.get();
        SetCurrent(raw, std::move(state));
    }

    // Switches to the machine's cached state of type S, creating it on first use. The cached state
    // is injected, disposed and initialized again on every switch to it.
    template <class S>
    void SwitchToState() {
        static_assert(std::is_base_of_v<T, S>, "the state is not one of this machine's states");
        static_assert(std::is_default_constructible_v<S>,
                      "a state reached by type needs a default constructor");
        const std::type_index type(typeid(S));
        T* state = nullptr;
        if (std::unique_ptr<T>* cached = _statesMap.TryGetValue(type)) {
            state = cached->get();
        } else {
            auto created = std::make_unique<S>();
            state = created.get();
            _statesMap.Add(type, std::move(created));
        }
        InjectState(*state);
        SetCurrent(state, nullptr);
    }

    // Disposes the current state and forgets the cached states. CHANGE_STATE listeners stay.
    void Dispose() override {
        LeaveCurrent();
        for (auto& [type, cached] : _statesMap) {
            Retire(std::move(cached));
        }
        _statesMap.Clear();
    }

private:
    void InjectState(T& state) {
        if (!_injector) {
            throw std::logic_error("StateManager: switched before the machine was injected");
        }
        _injector->Inject(state);
    }

    void SetCurrent(T* state, std::unique_ptr<T> owned) {
        LeaveCurrent();
        // A switch made from inside the leaving state's Dispose() ends that state's period here.
        _isLeaving = false;
        ++_switches;
        _state = state;
        _ownedState = std::move(owned);
        // The name is composed only for a line that is written: a switch costs no demangling.
        if (_isSendLogs && Log::IsInfoWritten()) {
            Log::Info("Change state " + TypeName(typeid(*state)));
        }
        state->Initialize();
        // Initialize() may have switched again; report the state that is current now.
        _onChangeState.Invoke(_state);
    }

    // Disposes the current state until none is current. A switch from inside a Dispose() finds the
    // state already leaving and only makes its own state current, which the loop then leaves too.
    void LeaveCurrent() {
        while (_state != nullptr && !_isLeaving) {
            T* const old = _state;
            // The old state may be running the callback that asked for this switch, and a switch
            // from inside its Dispose() replaces _ownedState: it is retired from here, not freed.
            std::unique_ptr<T> oldOwned = std::move(_ownedState);
            const unsigned switches = _switches;
            _isLeaving = true;
            try {
                old->Dispose();
            } catch (...) {
                if (_switches == switches) {
                    // Nothing else became current: the failed state stays current, as it was.
                    _isLeaving = false;
                    _ownedState = std::move(oldOwned);
                } else {
                    Retire(std::move(oldOwned));
                }
                throw;
            }
            Retire(std::move(oldOwned));
            if (_switches == switches) {
                _isLeaving = false;
                _state = nullptr;
            }
        }
    }

    static void Retire(std::unique_ptr<T> state) {
        if (state) {
            Platform::DeferDelete(std::move(state));
        }
    }

    bool _isSendLogs = true;
    Injection::Inject<Injection::Injector> _injector{this};
    Dictionary<std::type_index, std::unique_ptr<T>> _statesMap{10};
    // The current state when it was passed in fresh (cached states are owned by the map).
    std::unique_ptr<T> _ownedState;
    T* _state = nullptr;
    // The current state's Dispose() is running.
    bool _isLeaving = false;
    // Counts the states made current, so a leave can tell whether a Dispose() switched.
    unsigned _switches = 0;
};

} // namespace Core
