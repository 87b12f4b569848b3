#pragma once

#include "level/item/ItemAimView.h"
#include "level/unit/AnimationType.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Transform.h"

namespace Game::Level {

// A toilet cabin: the spot a roll of paper is delivered to, the point a customer stands on
// inside, how the customer faces and moves in there, the effect while it is in use and its door.
class ItemToiletCabineView : public ItemAimView {
public:
    static constexpr float _closeDoorDelay = 2.0f;
    static constexpr float _opneAngle = 110.0f;

    float UnitAngle() const { return _unitAngle; }
    AnimationType UnitAnimationType() const { return _unitAnimationType; }
    Platform::ParticleSystem* ToiletParticle() const { return _toiletParticle; }
    Platform::Transform* Door() const { return _door; }

    // The door swings open or shut at once; a cabin without a door ignores both.
    void OpenDoor() const;
    void CloseDoor() const;
    // Shuts the door two seconds from now.
    void CloseDoorWithDelay();

    void Fields(Platform::FieldVisitor& f) override;

private:
    float _unitAngle = 0.0f;
    AnimationType _unitAnimationType = AnimationType::Toilet;
    Platform::ParticleSystem* _toiletParticle = nullptr;
    Platform::Transform* _door = nullptr;
};

} // namespace Game::Level
