#pragma once

#include "platform/scene/FieldVisitor.h"

#include <array>
#include <cstdint>

namespace Game::Level {

// What an interaction spot is for. Designers set it on the spot's view.
enum class ItemType : std::int32_t {
    None = 0,
    Clean = 1,
    CashPile = 2,
    BuyUpdate = 3,
    ReceptionDesk = 4,
    DropInventory = 5,
    GetInventory = 6,
    ShowHud = 7,
};

} // namespace Game::Level

template <>
struct Platform::EnumTraits<Game::Level::ItemType> {
    static constexpr std::array<EnumEntry, 8> Entries = {{
        {0, "None"},
        {1, "Clean"},
        {2, "CashPile"},
        {3, "BuyUpdate"},
        {4, "ReceptionDesk"},
        {5, "DropInventory"},
        {6, "GetInventory"},
        {7, "ShowHud"},
    }};
};
