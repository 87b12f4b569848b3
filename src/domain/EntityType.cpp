/*
 * Turns an entity type into text by searching its name table, with the decimal number as the
 * fallback.
 */
#include "domain/EntityType.h"

namespace Game::Domain {

std::string ToString(EntityType type) {
    const int value = static_cast<int>(type);
    for (const Platform::EnumEntry& entry : Platform::EnumTraits<EntityType>::Entries) {
        if (entry.value == value) {
            return std::string(entry.name);
        }
    }
    return std::to_string(value);
}

} // namespace Game::Domain
