#pragma once

#include "core/IDisposable.h"
#include "core/injection/Inject.h"

#include <cstddef>

namespace Core {

// One state of a state machine. Initialize() starts its behaviour (adding tick and event
// listeners), Dispose() stops it. The machine injects the state's Inject members every time it
// becomes current.
class State : public Injection::Injectable, public IDisposable {
public:
    ~State() override = default;

    virtual void Initialize() = 0;
    void Dispose() override = 0;

    // States come and go with every switch; their memory is kept on free lists by size and
    // reused, so a switch to a fresh state takes nothing from the heap once the game has made one
    // of its size before. Under a sanitizer every state takes fresh memory, so that a state used
    // after its deletion is still caught.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

protected:
    State() = default;
};

} // namespace Core
