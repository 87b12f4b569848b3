#pragma once

namespace Core {

// An object with an explicit end of use. A context disposes the disposable objects it holds when
// it is disposed itself.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Core
