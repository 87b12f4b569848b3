#pragma once

#include "level/unit/UnitView.h"
#include "platform/fx/ParticleSystem.h"

namespace Game::Level {

// The character of a paper carrier, with the effect played when it is hired or trained.
class LoaderUnitView : public UnitStaffView {
public:
    void PlayLoaderParticles() {
        if (_particles != nullptr) {
            _particles->Play();
        }
    }

    void Fields(Platform::FieldVisitor& f) override {
        UnitStaffView::Fields(f);
        f("_particles", _particles);
    }

private:
    Platform::ParticleSystem* _particles = nullptr;
};

} // namespace Game::Level
