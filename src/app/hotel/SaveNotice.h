#pragma once

#include <string>

namespace Platform {
class KeyValueStore;
}

namespace Hotel {

// What the window tells the player about saving: "" while saves work; while they fail, a line
// that says the progress is not being saved, why, and that the game keeps trying.
std::string SaveNotice(const Platform::KeyValueStore& store);

} // namespace Hotel
