#pragma once

#include "sim/GameProbe.h"

#include <string>
#include <typeinfo>

namespace Sim {

// The game's side of the dump, read through the start-up component of the loaded scenes and its
// root context:
//   gameState  the class of the current top-level state;
//   model      the game manager's live model during play, otherwise the saved model as the game
//              would read it (read without touching the store);
//   hotel      level, progress, maxProgress and maxLevels of the hotel being played, and its
//              progress table { area number: reward } in the table's order;
//   player     state, position, yaw and carried items of the player during play, and its guide
//              trail { "active", "target" } (target: the id of the place it leads to, null while
//              it is off);
//   camera     position and yaw step of the camera rig;
//   entities   during play, the places of the game manager's registries and the entity module's
//              cleaners (HotelProbeRegistries.h
//   items      says how each kind appears) and the spots on offer; empty lists while nothing
//              is registered;
//   screens    the open screens' mediators, additional screens in opening order, then the single
//              screen.
//   customers  during play, the reception module's customers in the order they came:
//              { "state", "position", "area", "look", "room" } (room: the id of the room given
//              to it, null before);
//   staff      during play, the receptionists in desk order as
//              { "id", "type", "state", "position", "carried" }, then the cleaners in the order
//              of their views, each with its `model` as in `entities`; the loaders join as they
//              are built;
//   cash       during play, the cash module's notes: { "onPiles", "toPlayer", "toZones" }, all 0
//              while the hotel has no cash module.
//   gameplayHud while the gameplay screen shows, what its widgets show: the cash, level and
//              progress texts, the bar's fill and whether the hotels button is there.
class HotelProbe final : public GameProbe {
public:
    std::optional<Json> GameState() const override;
    std::optional<Json> Model() const override;
    std::optional<Json> Hotel() const override;
    std::optional<Json> Player() const override;
    std::optional<Json> Camera() const override;
    std::optional<Json> Entities() const override;
    std::optional<Json> Items() const override;
    std::optional<Json> Customers() const override;
    std::optional<Json> Staff() const override;
    std::optional<Json> Cash() const override;
    std::optional<Json> Screens() const override;
    std::optional<Json> Overlay() const override;
    std::optional<Json> GameplayHud() const override;
    std::optional<Json> PlayerGlance() const override;

    // A class name without its namespaces: "Game::States::GamePlayState" gives "GamePlayState".
    static std::string ShortName(const std::type_info& type);
};

} // namespace Sim
