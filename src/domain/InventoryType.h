#pragma once

#include "platform/scene/FieldVisitor.h"

#include <array>
#include <cstdint>

namespace Game::Domain {

// The kind of a carried item. Saved as its integer value in the player's list of carried kinds.
enum class InventoryType : std::int32_t {
    None = 0,
    ToiletPaper = 1,
};

} // namespace Game::Domain

template <>
struct Platform::EnumTraits<Game::Domain::InventoryType> {
    static constexpr std::array<EnumEntry, 2> Entries = {{{0, "None"}, {1, "ToiletPaper"}}};
};
