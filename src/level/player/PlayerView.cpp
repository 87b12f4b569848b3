#include "level/player/PlayerView.h"

#include "platform/audio/AudioSource.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Transform.h"

namespace Game::Level {

glm::vec3 PlayerView::AimPosition() const {
    return _aimTransform != nullptr ? _aimTransform->Position() : Position();
}

void PlayerView::Fields(Platform::FieldVisitor& f) {
    UnitStaffView::Fields(f);
    f("_aimTransform", _aimTransform);
    f("_lowCashAudioSource", _lowCashAudioSource);
    f("_onItemAudioSource", _onItemAudioSource);
    f("_receptionAudioSource", _receptionAudioSource);
    f("_cleanAudioSource", _cleanAudioSource);
    f("_collectAudioSource", _collectAudioSource);
    f("_walkAudioSource", _walkAudioSource);
    f("_walkSoundTime", _walkSoundTime);
    f("_pathwayParticle", _pathwayParticle);
    f("_particleAttractorDestination", _particleAttractorDestination);
    f("_dustParticle", _dustParticle);
}

} // namespace Game::Level
