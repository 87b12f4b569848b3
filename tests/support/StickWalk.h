#pragma once

#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "support/HeadlessGame.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"

#include <glm/glm.hpp>

#include <cmath>

namespace Support {

// Walks the player of a headless game with the on-screen stick, as a finger would: presses the
// stick's panel, then every frame pushes it toward the target (turned by the camera rig's yaw)
// until the player stands within `reach` of the target on the floor (true) or the frames run out;
// then lets go and steps two frames so the player stops. `player` is the player's transform.
inline bool WalkWithStick(HeadlessGame& game, const Platform::Transform& player, glm::vec3 target,
                          float reach, int maxFrames) {
    constexpr glm::vec2 stickCentre{270.0f, 480.0f};
    constexpr float stickRadius = 85.0f;
    Platform::EventSystem& events = game.Engine().System<Platform::EventSystem>();
    events.InjectPointerDown(0, stickCentre - glm::vec2(0.0f, 1.0f));
    events.InjectPointerMove(0, stickCentre);
    game.Step();
    bool arrived = false;
    for (int frame = 0; frame < maxFrames; ++frame) {
        const glm::vec3 to = target - player.Position();
        if (glm::length(glm::vec2(to.x, to.z)) < reach) {
            arrived = true;
            break;
        }
        const auto& rig = *game.Get<Game::UI::GameView>().CameraController;
        const float cameraYaw = glm::radians(rig.transform().LocalEulerAngles().y);
        const float angle = std::atan2(to.x, to.z) - cameraYaw;
        events.InjectPointerMove(0, stickCentre + glm::vec2(std::sin(angle), std::cos(angle)) * stickRadius);
        game.Step();
    }
    events.InjectPointerUp(0);
    game.Step(2);
    return arrived;
}

} // namespace Support
