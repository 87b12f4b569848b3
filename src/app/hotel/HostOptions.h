#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Hotel {

struct HostOptions {
    std::filesystem::path content; // empty: none found, and contentProblem says where the game looked
    std::string contentProblem;
    std::filesystem::path data; // empty: the platform's data folder (the player's save)
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::filesystem::path screenshot; // empty: play until the window closes
    int frames = 0; // with a screenshot: frames before it is taken; else a frame limit (0: none)
    std::uint32_t seed = 0;
    bool autoplay = false; // the bot plays from the start (the A key switches it)
    // Not empty: the session is recorded into this replay file, on a virtual clock that advances
    // by the frame times the window measures (so the replay can step the same times).
    std::filesystem::path record;
};

} // namespace Hotel
