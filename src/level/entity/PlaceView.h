#pragma once

#include "level/entity/EntityWithHudView.h"
#include "platform/tween/TweenManager.h"

namespace Platform {
class ParticleSystem;
}

namespace Game::Level {

class ItemView;

// A place built on the hotel floor: its pay-in zone, the object that shows it built, the object
// shown while it is in use, the effect of a pay-in, and the squash it plays when bought or
// upgraded.
class PlaceView : public EntityWithHudView {
public:
    // The squash: how many times it springs, each step lasting maxDuration / (2 * vibrationCount)
    // seconds.
    float maxDuration = 0.6f;
    int vibrationCount = 1;

    ItemView* ItemBuyUpdateView() const { return _itemBuyUpdateView; }
    Platform::GameObject* MeshesHolder() const { return _meshesHolder; }
    Platform::GameObject* MeshHolderUsedState() const { return _meshHolderUsedState; }
    Platform::ParticleSystem* PlaceParticle() const { return _placeParticle; }

    // Plays the squash on the place's own transform.
    Platform::Sequence Vibrate();

    void Fields(Platform::FieldVisitor& f) override;

private:
    ItemView* _itemBuyUpdateView = nullptr;
    Platform::GameObject* _meshesHolder = nullptr;
    Platform::GameObject* _meshHolderUsedState = nullptr;
    Platform::ParticleSystem* _placeParticle = nullptr;
};

} // namespace Game::Level
