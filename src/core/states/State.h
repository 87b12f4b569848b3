#pragma once

#include "core/IDisposable.h"
#include "core/injection/Inject.h"

namespace Core {

// One state of a state machine. Initialize() starts its behaviour (adding tick and event
// listeners), Dispose() stops it. The machine injects the state's Inject members every time it
// becomes current.
class State : public Injection::Injectable, public IDisposable {
public:
    ~State() override = default;

    virtual void Initialize() = 0;
    void Dispose() override = 0;

protected:
    State() = default;
};

} // namespace Core
