#pragma once

#include "platform/log/Log.h"

namespace Core {

// The game's diagnostic channel is the engine log: Info writes nothing visible, Warning, Error
// and Exception go to the engine's warning and error logs.
using Log = Platform::Log;

} // namespace Core
