#pragma once

// The game's own rules on what the reading checks found: the hotel scenes' places, level tables
// and music, and the player templates of the start scene. The game holds each hotel to the same
// rules before it is entered.

#include "sim/ContentChecker.h"

namespace Sim {

// Every hotel scene with a root LevelView, against the saved levels when the check has a store.
class HotelRulesCheck final : public ContentCheck {
public:
    std::string_view Name() const override { return "hotel rules"; }
    void Run(CheckContext& context, ProblemList& problems) override;
};

// The start scene's game view has a player template for every hotel of the build list.
class PlayerTemplatesCheck final : public ContentCheck {
public:
    std::string_view Name() const override { return "player templates"; }
    void Run(CheckContext& context, ProblemList& problems) override;
};

} // namespace Sim
