#pragma once

#include "platform/scene/FieldVisitor.h"

#include <array>
#include <cstdint>
#include <string>

namespace Game::Domain {

// The kind of a place. Its name is part of the place's saved identifier, so names and values
// never change. WC is a toilet block; Soda has no model or controller.
enum class EntityType : std::int32_t {
    None = 0,
    Reception = 1,
    Room = 2,
    WC = 3,
    Cleaner = 4,
    Utility = 5,
    Area = 6,
    Elevator = 7,
    Loader = 8,
    Soda = 9,
    Creation = 10,
};

// The value's name ("Room"); a value without a name gives its number in decimal.
std::string ToString(EntityType type);

} // namespace Game::Domain

template <>
struct Platform::EnumTraits<Game::Domain::EntityType> {
    static constexpr std::array<EnumEntry, 11> Entries = {{
        {0, "None"},
        {1, "Reception"},
        {2, "Room"},
        {3, "WC"},
        {4, "Cleaner"},
        {5, "Utility"},
        {6, "Area"},
        {7, "Elevator"},
        {8, "Loader"},
        {9, "Soda"},
        {10, "Creation"},
    }};
};
