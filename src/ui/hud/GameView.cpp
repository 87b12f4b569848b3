#include "ui/hud/GameView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "ui/audio/AudioController.h"
#include "ui/camera/CameraController.h"
#include "ui/joystick/Joystick.h"

namespace Game::UI {

void GameView::Fields(Platform::FieldVisitor& f) {
    f("Player", Player);
    f("Huds", Huds);
    f("Joystick", Joystick);
    f("CameraController", CameraController);
    f("HudBG", HudBG);
    f("AudioController", AudioController);
    f("InterstialAdTimer", InterstialAdTimer);
}

void GameView::Awake() {
    SetHudBG();
}

void GameView::SetHudBG() {
    Platform::Screen::SetOrientation(Platform::ScreenOrientation::Portrait);
}

} // namespace Game::UI
