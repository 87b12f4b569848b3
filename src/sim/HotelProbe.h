#pragma once

#include "sim/GameProbe.h"

namespace Sim {

// The game's side of the dump, for what the game has so far:
//   model   the saved model as the game would read it (read without touching the store);
//   hotel   the saved level and progress of the model's hotel, while that hotel's scene is loaded;
//   player  the position and yaw of the player's view, while one is in a loaded scene;
//   camera  the position and yaw step of the camera rig, while one is in a loaded scene.
// The top-level game state, the rest of the hotel, player and camera sections (the camera's
// zoom needs the rig to tell whether it is zoomed in), the entities,
// spots, customers, staff and screens join as the game gains them.
class HotelProbe final : public GameProbe {
public:
    std::optional<Json> Model() const override;
    std::optional<Json> Hotel() const override;
    std::optional<Json> Player() const override;
    std::optional<Json> Camera() const override;
};

} // namespace Sim
