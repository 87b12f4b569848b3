#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace Platform {

// The one seeded random source of the game (xoshiro128**). Same seed, same draws, on every
// machine: no standard-library distributions are involved.
class Random {
public:
    static void Seed(std::uint32_t seed);
    static std::uint32_t CurrentSeed();
    // An integer in [min, max); max <= min gives min.
    static int Range(int min, int max);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // 0..1 inclusive.
    static float Value();
    static glm::vec3 InsideUnitSphere();
    static std::uint32_t NextBits();
    // The generator's four words, for a checksum of the game's state.
    static std::array<std::uint32_t, 4> Words();
};

} // namespace Platform
