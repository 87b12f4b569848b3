#pragma once

#include "level/player/PlayerFindEntityState.h"

namespace Game::Level {

// The player walking while the stick is held: it turns toward the stick's direction, seen from
// the camera rig's heading, and walks along its own heading, slower the further it still has
// to turn. Releasing the stick stops it after that frame's step.
class PlayerWalkState : public PlayerFindEntityState {
public:
    void Initialize() override;
    void Dispose() override;

    // The signed smallest turn, in degrees within [-180, 180], from one heading to another.
    static float DeltaAngle(float from, float to);

private:
    void OnTick();

    float _walkSpeed = 0.0f;
    float _rotateSpeed = 0.0f;
    float _walkSoundTimer = 0.0f;
};

} // namespace Game::Level
