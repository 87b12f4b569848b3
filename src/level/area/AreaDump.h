#pragma once

#include <nlohmann/json.hpp>

namespace Game::Level {

class AreaController;

// What the player sees of an area, for the state dump's `view` of its entry:
//   { "label": { "active", "face", "info", "price" }, "marker": enabled,
//     "floors": [shown look per floor], "walls": [{ "toward", "standing", "look" }],
//     "outerWalls": [shown look per outer wall] }
// A look is the index of the mesh shown, -1 for none.
nlohmann::ordered_json AreaDumpView(const AreaController& area);

} // namespace Game::Level
