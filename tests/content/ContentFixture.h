#pragma once

#include "game/RegisterGameComponents.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace ContentTest {

// The game's own content folder.
inline std::filesystem::path ContentDir() {
    return HOTEL_SOURCE_DIR "/content";
}

// An engine on the game's content with every component of the game registered.
class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() { Game::RegisterGameComponents(); }

    std::unique_ptr<Platform::Engine> engine =
        std::make_unique<Platform::Engine>(Platform::EngineOptions{.contentDir = ContentDir()});
};

} // namespace ContentTest
