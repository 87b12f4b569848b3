#pragma once

#include "HostOptions.h"

#include <string>
#include <vector>

namespace Hotel {

// Runs the game in a window: the engine with the player's store, the start scene, and the
// frame loop (window events to input, engine step, drawing, swap). Content that cannot be used
// stops the game and shows what is wrong in the window (and on stderr) instead of crashing.
class GameHost {
public:
    explicit GameHost(HostOptions options) : _options(std::move(options)) {}

    // The exit status: 0 when the window was closed or the screenshot written, 2 for unusable
    // content in a screenshot run, 1 when the window or the store cannot be set up.
    int Run();

private:
    HostOptions _options;
};

} // namespace Hotel
