/*
 * Finds a name by scanning the enumeration's entry table for the same value, not by position.
 */
#include "level/unit/AnimationType.h"

namespace Game::Level {

std::string_view AnimationStateName(AnimationType type) {
    for (const Platform::EnumEntry& entry : Platform::EnumTraits<AnimationType>::Entries) {
        if (entry.value == static_cast<int>(type)) {
            return entry.name;
        }
    }
    return {};
}

} // namespace Game::Level
