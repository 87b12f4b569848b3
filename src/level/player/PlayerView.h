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

    // The sounds and effects of the player's work. Each does nothing when the scene does not
    // give the player that sound or effect.
    void PlayLowCashSound() const { Play(_lowCashAudioSource); }
    void PlayOnItemSound() const { Play(_onItemAudioSource); }
    void PlayReceptionSound() const { Play(_receptionAudioSource); }
    void StopReceptionSound() const { Stop(_receptionAudioSource); }
    void PlayCleanSound() const { Play(_cleanAudioSource); }
    void StopCleanSound() const { Stop(_cleanAudioSource); }
    void PlayWalkSound() const { Play(_walkAudioSource); }
    void PlayDust() const;
    void StopDust() const;
    // Shows or hides the effect of the player's work.
    void SetUnitParticleVisible(bool visible) const;
    // Switches the path-finding agent on or off.
    void SetAgentEnabled(bool enabled) const;

    // The type name of the player's current state, for inspection.
    const std::string& CurrentState() const { return _currentState; }
    void SetCurrentState(std::string_view state) { _currentState = state; }

    void Fields(Platform::FieldVisitor& f) override;

private:
    static void Play(Platform::AudioSource* source);
    static void Stop(Platform::AudioSource* source);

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
