/*
 * Hands a place's scene references and squash settings to the field visitor, base fields first,
 * and plays the squash on request.
 */
#include "level/entity/PlaceView.h"

#include "level/item/ItemView.h"
#include "platform/fx/ParticleSystem.h"
#include "ui/views/EntityHudView.h"
#include "ui/widgets/SquashAnimation.h"

namespace Game::Level {

void PlaceView::Fields(Platform::FieldVisitor& f) {
    EntityWithHudView::Fields(f);
    f("_itemBuyUpdateView", _itemBuyUpdateView);
    f("_meshesHolder", _meshesHolder);
    f("_meshHolderUsedState", _meshHolderUsedState);
    f("_placeParticle", _placeParticle);
    f("maxDuration", maxDuration);
    f("vibrationCount", vibrationCount);
}

Platform::Sequence PlaceView::Vibrate() {
    // With the defaults, 0.6 seconds and 1 spring, each step lasts 0.6 / (2 * 1) = 0.3 seconds.
    return UI::SquashAnimation::Play(transform(), maxDuration, vibrationCount);
}

} // namespace Game::Level
