#pragma once

#include "level/unit/UnitView.h"
#include "platform/fx/ParticleSystem.h"

namespace Game::Level {

// The character of a cleaner, with the effect played when it is hired or trained.
class CleanerUnitView : public UnitView {
public:
    void PlayUnitParticles() {
        if (_particles != nullptr) {
            _particles->Play();
        }
    }

    void Fields(Platform::FieldVisitor& f) override {
        UnitView::Fields(f);
        f("_particles", _particles);
    }

private:
    Platform::ParticleSystem* _particles = nullptr;
};

} // namespace Game::Level
