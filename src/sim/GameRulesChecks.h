#pragma once

// The game's own rules on what the reading checks found: the hotel scenes' places, level tables
// and music, and the start scene's game view. The game holds its start scene to the same rules
// when it starts, and each hotel before it is entered.

#include "sim/ContentChecker.h"

namespace Sim {

// Every hotel scene with a root LevelView, against the saved levels when the check has a store.
class HotelRulesCheck final : public ContentCheck {
public:
    std::string_view Name() const override { return "hotel rules"; }
    void Run(CheckContext& context, ProblemList& problems) override;
};

// The start scene's game view: the camera rig, the joystick and the screens the game flow opens,
// and a player template for every hotel of the build list.
class GameViewCheck final : public ContentCheck {
public:
    std::string_view Name() const override { return "game view"; }
    void Run(CheckContext& context, ProblemList& problems) override;
};

} // namespace Sim
