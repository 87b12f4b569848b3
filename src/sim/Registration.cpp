#include "sim/Registration.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/audio/AudioController.h"
#include "ui/camera/CameraController.h"
#include "ui/joystick/Joystick.h"

namespace Sim {

// The game libraries have no registration function of their own yet; until they do, the
// components that exist are registered here under their class names, as the game will name them.
void RegisterGameComponents() {
    auto& registry = Platform::ComponentRegistry::Instance();
    registry.Register<Game::UI::CameraController>("CameraController");
    registry.Register<Game::UI::Joystick>("Joystick");
    registry.Register<Game::UI::AudioController>("AudioController");
}

} // namespace Sim
