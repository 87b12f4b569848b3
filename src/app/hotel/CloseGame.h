#pragma once

#include <memory>

namespace Platform {
class Engine;
}

namespace Hotel {

// The end of the window program, whatever ended it (the window closed, the frames ran out, a
// problem stopped the game): the app-quit notification while the game's scenes are still live,
// then the engine with its scenes (whose ends may still save), then the saved store flushed and
// closed. Answers the exit status: `status`, or 1 when a clean run cannot write its store.
int CloseGame(std::unique_ptr<Platform::Engine> engine, int status);

} // namespace Hotel
