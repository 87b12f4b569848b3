#pragma once

#include <nlohmann/json.hpp>

namespace Game::UI {

class EntityHudView;

// What the player sees of a place's floating label, for the state dump: { "active", "face",
// "info", "price" }; { "active": false } for a place without one.
nlohmann::ordered_json LabelDump(const EntityHudView* label);

} // namespace Game::UI
