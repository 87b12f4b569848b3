#include "CloseGame.h"

#include "platform/engine/Engine.h"
#include "platform/storage/KeyValueStore.h"

#include <exception>
#include <iostream>

namespace Hotel {

int CloseGame(std::unique_ptr<Platform::Engine> engine, int status) {
    if (engine) {
        engine->Quit();
        engine.reset();
    }
    // Whatever the game saved while it quit and its scenes went down reaches the disk.
    if (Platform::KeyValueStore::IsInstalled()) {
        try {
            Platform::KeyValueStore::Uninstall().reset();
        } catch (const std::exception& e) {
            std::cerr << "hotel: cannot save: " << e.what() << '\n';
            status = status == 0 ? 1 : status;
        }
    }
    return status;
}

} // namespace Hotel
