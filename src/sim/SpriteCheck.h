#pragma once

// Every sprite that content names has an icon: a vector file icons/<name>.svg of the content
// folder. Sprites are named by images (Image.Sprite), by the sprite tags of rich texts
// (Text.Text), by the room interiors' choices (ConstructionInsideView._icons), by the hotels of
// GameConfig (GameConfig.Hotels[i].Icon) and by the game's own texts (the cash icon of prices).

#include "sim/ContentChecker.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Sim {

// Whether the content has an icon for a sprite name.
using HasIcon = std::function<bool(std::string_view)>;

// The icon file of a sprite, as messages name it: "icons/CashIcon.svg".
std::string IconFileLabel(std::string_view sprite);

// An icon file of the content folder that exists and holds a vector picture.
bool IconFileExists(std::string_view sprite);

// One problem per sprite with no icon, at the first place that names it, naming the file, the
// object path, the field and the sprite, and how many more places name it:
//   scenes/Start.json: HUD/GamePlay/CashPanel/CashIcon: Image.Sprite: no icon for sprite 'Cash'
//   (no file icons/Cash.svg); named at 2 more places
std::vector<std::string> SpriteProblems(const CheckContext& context, const HasIcon& hasIcon);

// The scenes of the build list and GameConfig, read as the checker reads them, held to the
// icons `hasIcon` knows. Content that cannot be read gives no sprite problem: its reading
// problems come first, from whoever reads it for real.
std::vector<std::string> ContentSpriteProblems(const HasIcon& hasIcon);

class SpritesCheck final : public ContentCheck {
public:
    std::string_view Name() const override { return "sprites"; }
    void Run(CheckContext& context, ProblemList& problems) override;
};

} // namespace Sim
