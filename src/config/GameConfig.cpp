/*
 * Fetches the shared, read-only tuning record from the resources by name.
 */
#include "config/GameConfig.h"

#include "platform/resources/Resources.h"

namespace Game::Config {

std::shared_ptr<const GameConfig> GameConfig::Load() {
    return Platform::Resources::Load<GameConfig>("GameConfig");
}

} // namespace Game::Config
