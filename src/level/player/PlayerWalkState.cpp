/*
 * Turns and moves the player by the stick once per timer tick, between Initialize and Dispose. A
 * tick first turns the body part of the way toward the stick's direction, then steps along the new
 * heading at a speed cut by the angle that was still open. When the stick is no longer touched,
 * the tick ends by switching to the idle state.
 */
#include "level/player/PlayerWalkState.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerIdleState.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Transform.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Time.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/joystick/Joystick.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

namespace Game::Level {

namespace {

constexpr float RadiansToDegrees = 57.29578f;
// A walk bonus that a store entry may give; nothing in the game writes it.
constexpr const char* SpeedValueKey = "SpeedValue";
// Off by this many degrees or more, the player only turns.
constexpr float NoWalkAngle = 90.0f;
// A heading shorter than this is no direction at all.
constexpr float MinDirectionLength = 1e-5f;

} // namespace

// Wraps the difference into 0 to 360, then takes the shorter way round. From 350 to 10 the
// difference is -340, which wraps to 20; from 10 to 350 it is 340, which becomes -20. The clamp
// catches rounding just outside the range.
float PlayerWalkState::DeltaAngle(float from, float to) {
    const float difference = to - from;
    const float r = std::clamp(difference - 360.0f * std::floor(difference / 360.0f), 0.0f, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

void PlayerWalkState::Initialize() {
    StartEntityCheck();
    PlayerController& player = *_player;
    PlayerView& view = player.View();
    view.SetAgentEnabled(true);
    // Both speeds are read once on entry, so a change to the model during a walk counts from the
    // next walk on.
    _walkSpeed = player.Model.WalkSpeed +
                 static_cast<float>(Platform::KeyValueStore::Current().GetInt(SpeedValueKey, 0));
    _rotateSpeed = player.Model.RotateSpeed;
    view.PlayDust();
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&PlayerWalkState::OnTick>(this));
    view.Walk(CarriedCount(*_gameManager));
}

void PlayerWalkState::Dispose() {
    StopEntityCheck();
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&PlayerWalkState::OnTick>(this));
}

void PlayerWalkState::OnTick() {
    const UI::GameView& gameView = *_gameView;
    // The axes keep their last values once released, so the releasing frame still steps.
    const float h = gameView.Joystick->Horizontal;
    const float v = gameView.Joystick->Vertical;
    const float dt = Platform::Time::DeltaTime();
    const float push = h * h + v * v;

    PlayerView& view = _player->View();
    Platform::Transform& body = view.transform();
    const float cameraYaw = gameView.CameraController->transform().LocalEulerAngles().y;
    // With h as the first argument, pushing straight up gives 0 degrees and pushing right gives
    // 90, both added to the camera's yaw.
    const float target = cameraYaw + std::atan2(h, v) * RadiansToDegrees;
    const glm::vec3 euler = body.LocalEulerAngles();
    const float yaw = euler.y;
    const float d = DeltaAngle(yaw, target);

    // The fraction of the open angle turned this frame, capped at 1 so a long frame cannot
    // overshoot. With push 1, dt 0.02 and a rotate speed of 10 it is 0.2: 18 of 90 degrees.
    const float turn = std::clamp(push * dt * _rotateSpeed, 0.0f, 1.0f);
    body.SetLocalEulerAngles(glm::vec3(0.0f, yaw + turn * d, euler.z));

    // Uses the angle from before this frame's turn: 45 degrees off gives half speed, 90 or more
    // gives none.
    const float speed = std::sqrt(push) * (1.0f - std::min(std::abs(d) / NoWalkAngle, 1.0f)) * _walkSpeed;
    // Read after the rotation is written, so the step follows the new heading.
    glm::vec3 forward = body.Forward();
    const float length = glm::length(forward);
    forward = length > MinDirectionLength ? forward / length : glm::vec3(0.0f);
    const glm::vec3 position = body.Position();
    body.SetPosition(Platform::Navigation::Move(position, forward * (speed * dt)));

    _walkSoundTimer += dt;
    if (_walkSoundTimer > view.WalkSoundTime()) {
        _walkSoundTimer = 0.0f;
        view.PlayWalkSound();
    }

    if (!gameView.Joystick->IsTouched) {
        _player->SwitchToState(std::make_unique<PlayerIdleState>());
    }
}

} // namespace Game::Level
