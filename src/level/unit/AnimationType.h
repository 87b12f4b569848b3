#pragma once

#include "platform/scene/FieldVisitor.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Game::Level {

// The animations of a character. Each name is also the name of the animator state that plays it.
enum class AnimationType : std::int32_t {
    Walk = 0,
    Idle = 1,
    Sleep = 2,
    Clean = 3,
    Throw = 4,
    Toilet = 5,
    Reception = 6,
    Carry = 7,
    Sit = 8,
    Dance = 9,
    Power = 10,
    OnItem = 11,
    Defeat = 12,
    Skate = 13,
};

// The animator state name of an animation; empty for a value outside the enumeration.
std::string_view AnimationStateName(AnimationType type);

} // namespace Game::Level

template <>
struct Platform::EnumTraits<Game::Level::AnimationType> {
    static constexpr std::array<EnumEntry, 14> Entries = {{
        {0, "Walk"},
        {1, "Idle"},
        {2, "Sleep"},
        {3, "Clean"},
        {4, "Throw"},
        {5, "Toilet"},
        {6, "Reception"},
        {7, "Carry"},
        {8, "Sit"},
        {9, "Dance"},
        {10, "Power"},
        {11, "OnItem"},
        {12, "Defeat"},
        {13, "Skate"},
    }};
};
