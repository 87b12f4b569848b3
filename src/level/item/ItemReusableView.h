#pragma once

#include "level/item/ItemFillBarView.h"

namespace Platform {
class ParticleSystem;
}

namespace Game::Level {

class ConstructionItemView;

// A spot that is shown either as available or as used, each with its own set of variant meshes,
// and that has an effect its owner plays once the spot has been cleaned.
class ItemReusableView : public ItemFillBarView {
public:
    // Shows only mesh visualIndex of the available set (or of the used set) and hides the other
    // set entirely. An index outside the set shows none of its meshes.
    void SetVisual(bool isAvailable, int visualIndex) const;

    ConstructionItemView* Available() const { return _available; }
    ConstructionItemView* Used() const { return _used; }
    Platform::ParticleSystem* CleanedEffectParticle() const { return _cleanedEffectParticle; }

    void Fields(Platform::FieldVisitor& f) override;

private:
    ConstructionItemView* _available = nullptr;
    ConstructionItemView* _used = nullptr;
    Platform::ParticleSystem* _cleanedEffectParticle = nullptr;
};

} // namespace Game::Level
