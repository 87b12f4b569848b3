#pragma once

#include "core/IDisposable.h"
#include "core/injection/Inject.h"

namespace Game::Level {

template <class TView = void>
class Module;

// One aspect of a loaded hotel (the reception, the places, the toilets ...). The play state
// makes the modules in a fixed order, injects each and initializes it before making the next,
// and disposes them in the same order when the hotel ends. `Module<>` is the base the play state
// holds; modules derive from `Module<TheirView>`.
template <>
class Module<void> : public Injection::Injectable, public Core::IDisposable {
public:
    ~Module() override = default;

    // Builds the module's controllers and subscribes to events and ticks.
    virtual void Initialize() = 0;
    // Unsubscribes everything Initialize subscribed and disposes the controllers it built.
    void Dispose() override = 0;

protected:
    Module() = default;
};

// A module with the scene view that holds its scene references.
template <class TView>
class Module : public Module<> {
public:
    explicit Module(TView& view) : _view(&view) {}

protected:
    TView* _view;
};

} // namespace Game::Level
