#pragma once

#include "sim/GameProbe.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sim {

// A moment at which a run may stop (hotel-sim --stop-when), read from what the probe shows:
//   game=STATE     the top-level game state is of that class (game=GameLoadLevelState)
//   player=STATE   the player is in the state of that class (player=PlayerCleaningState)
//   screen=NAME    the screen of that mediator is open (screen=LevelUpHudMediator)
//   staff=STATE    a member of the staff is in the state of that class (staff=LoaderWalkState)
//   icons          progress icons are in flight to the progress bar
// followed, when wanted, by @SECONDS: it counts only from that much game time on, and ~SECONDS: it
// must hold that long without a break (player=PlayerOnItemState@5~0.1).
struct StopCondition {
    enum class Kind { Game, Player, Screen, Staff, Icons };

    Kind kind = Kind::Player;
    std::string value; // the state or screen; empty for icons
    double after = 0.0;
    double held = 0.0;

    // Throws std::invalid_argument saying what is wrong.
    static StopCondition Parse(std::string_view text);
    bool Holds(const GameProbe& probe) const;
    // As written on the command line: "player=PlayerCleaningState".
    std::string Text() const;

    bool operator==(const StopCondition&) const = default;
};

// Watches the conditions frame by frame: it fires at the first frame at which one of them, counting
// from its `after` on, has held without a break for its `held` seconds (0: at the first frame it
// holds). The first that fires is the one named.
class StopWatch {
public:
    explicit StopWatch(std::vector<StopCondition> conditions);

    // Called once a frame with the game time; true from the frame it fires on.
    bool Check(const GameProbe& probe, double now);
    // The condition that fired, once it has.
    const StopCondition* Fired() const { return _fired ? &_conditions[*_fired] : nullptr; }

private:
    std::vector<StopCondition> _conditions;
    // Per condition: since when it has held, counting from its `after`.
    std::vector<std::optional<double>> _since;
    std::optional<std::size_t> _fired;
};

} // namespace Sim
