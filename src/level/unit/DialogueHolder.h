#pragma once

#include "platform/scene/FieldVisitor.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Game::Level {

// The occasions on which a character may say a line in its speech bubble.
enum class DialogueTypeName : std::int32_t {
    Index_0_Walk = 0,
    Index_1_OnItem = 1,
    Index_2_Reception = 2,
    Index_3_Clean = 3,
    Index_4_PassInventory = 4,
    Index_5_GetInventory = 5,
    Index_6_Toilet = 6,
    Index_7_ToRoom = 7,
    Index_8_InRoom = 8,
    Index_9_ToToilet = 9,
    Index_10_InToilet = 10,
    Index_11_ToRemove = 11,
    Index_12_CashLow = 12,
};

// The lines of one occasion.
struct DialogueType {
    DialogueTypeName TypeName = DialogueTypeName::Index_0_Walk;
    std::vector<std::string> DialogueLines;

    void Fields(Platform::FieldVisitor& f) {
        f("TypeName", TypeName);
        f("DialogueLines", DialogueLines);
    }
};

// A designer asset with the bubble lines of a kind of character. Entry k holds the lines of the
// occasion whose value is k: the bubble looks the lines up by position, not by TypeName.
struct DialogueHolder {
    std::vector<DialogueType> DialogueTypes;

    void Fields(Platform::FieldVisitor& f) { f("DialogueTypes", DialogueTypes); }
};

} // namespace Game::Level

template <>
struct Platform::EnumTraits<Game::Level::DialogueTypeName> {
    static constexpr std::array<EnumEntry, 13> Entries = {{
        {0, "Index_0_Walk"},
        {1, "Index_1_OnItem"},
        {2, "Index_2_Reception"},
        {3, "Index_3_Clean"},
        {4, "Index_4_PassInventory"},
        {5, "Index_5_GetInventory"},
        {6, "Index_6_Toilet"},
        {7, "Index_7_ToRoom"},
        {8, "Index_8_InRoom"},
        {9, "Index_9_ToToilet"},
        {10, "Index_10_InToilet"},
        {11, "Index_11_ToRemove"},
        {12, "Index_12_CashLow"},
    }};
};
