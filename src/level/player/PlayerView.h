#pragma once

#include "level/unit/UnitView.h"

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace Platform {
class AudioSource;
class ParticleAttractor;
class ParticleSystem;
class Transform;
} // namespace Platform

namespace Game::Level {

// The player's character on the scene: a carrying character with the sounds of its work, the
// point that collected cash flies to, the dust of its steps and the guide trail to a new zone.
class PlayerView : public UnitStaffView {
public:
    // Where flying cash heads for; the character's own position without an aim transform.
    glm::vec3 AimPosition() const;
    Platform::AudioSource* LowCashAudioSource() const { return _lowCashAudioSource; }
    Platform::AudioSource* OnItemAudioSource() const { return _onItemAudioSource; }
    Platform::AudioSource* ReceptionAudioSource() const { return _receptionAudioSource; }
    Platform::AudioSource* CleanAudioSource() const { return _cleanAudioSource; }
    Platform::AudioSource* CollectAudioSource() const { return _collectAudioSource; }
    Platform::AudioSource* WalkAudioSource() const { return _walkAudioSource; }
    float WalkSoundTime() const { return _walkSoundTime; }
    Platform::ParticleSystem* PathwayParticle() const { return _pathwayParticle; }
    Platform::ParticleAttractor* ParticleAttractorDestination() const {
        return _particleAttractorDestination;
    }
    Platform::ParticleSystem* DustParticle() const { return _dustParticle; }

    // The type name of the player's current state, for inspection.
    const std::string& CurrentState() const { return _currentState; }
    void SetCurrentState(std::string_view state) { _currentState = state; }

    void Fields(Platform::FieldVisitor& f) override;

private:
    Platform::Transform* _aimTransform = nullptr;
    std::string _currentState;
    Platform::AudioSource* _lowCashAudioSource = nullptr;
    Platform::AudioSource* _onItemAudioSource = nullptr;
    Platform::AudioSource* _receptionAudioSource = nullptr;
    Platform::AudioSource* _cleanAudioSource = nullptr;
    Platform::AudioSource* _collectAudioSource = nullptr;
    Platform::AudioSource* _walkAudioSource = nullptr;
    float _walkSoundTime = 0.5f;
    Platform::ParticleSystem* _pathwayParticle = nullptr;
    Platform::ParticleAttractor* _particleAttractorDestination = nullptr;
    Platform::ParticleSystem* _dustParticle = nullptr;
};

} // namespace Game::Level
