/*
 * Ties the names CameraController, Joystick and AudioController to their classes in the shared
 * registry, so it has to run before anything looks them up there.
 */
#include "ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/audio/AudioController.h"
#include "ui/camera/CameraController.h"
#include "ui/joystick/Joystick.h"

namespace Game::UI {

void RegisterUiComponents() {
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Instance();
    registry.Register<CameraController>("CameraController");
    registry.Register<Joystick>("Joystick");
    registry.Register<AudioController>("AudioController");
}

} // namespace Game::UI
