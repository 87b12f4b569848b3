/*
 * Hands the level-up screen's close button and its two texts to a field visitor, each under its
 * name.
 */
#include "ui/screens/levelup/LevelUpHudView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Game::UI {

void LevelUpHudView::Fields(Platform::FieldVisitor& f) {
    f("_closeButton", _closeButton);
    f("_lvlText", _lvlText);
    f("_rewardText", _rewardText);
}

} // namespace Game::UI
