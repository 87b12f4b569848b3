#pragma once

#include "core/observable/Observable.h"

namespace Game::Domain {

// The speeds of a walking character.
class UnitModel final : public Core::Observable {
public:
    float WalkSpeed = 0.0f;
    float RotateSpeed = 0.0f;

    UnitModel(float walkSpeed, float rotateSpeed) : WalkSpeed(walkSpeed), RotateSpeed(rotateSpeed) {}
};

} // namespace Game::Domain
