/*
 * Guards the character's optional scene parts, so callers can ask for a sound, an effect or an
 * agent switch without checking that the scene supplies it. The public sound methods in the header
 * go through Play and Stop here, and a null reference turns the call into nothing.
 */
#include "level/player/PlayerView.h"

#include "platform/audio/AudioSource.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Game::Level {

glm::vec3 PlayerView::AimPosition() const {
    return _aimTransform != nullptr ? _aimTransform->Position() : Position();
}

void PlayerView::PlayDust() const {
    if (_dustParticle != nullptr) {
        _dustParticle->Play();
    }
}

void PlayerView::StopDust() const {
    if (_dustParticle != nullptr) {
        _dustParticle->Stop();
    }
}

// Switches the particle's whole game object on or off, where the dust methods start and stop the
// system itself.
void PlayerView::SetUnitParticleVisible(bool visible) const {
    if (Platform::ParticleSystem* particle = UnitParticle()) {
        particle->gameObject().SetActive(visible);
    }
}

void PlayerView::SetAgentEnabled(bool enabled) const {
    if (Platform::NavMeshAgent* agent = NavMeshAgent()) {
        agent->SetEnabled(enabled);
    }
}

void PlayerView::Play(Platform::AudioSource* source) {
    if (source != nullptr) {
        source->Play();
    }
}

void PlayerView::Stop(Platform::AudioSource* source) {
    if (source != nullptr) {
        source->Stop();
    }
}

// The base class's fields are visited first, then this class's own under their member names.
// _currentState is not visited; it changes through SetCurrentState alone.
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
