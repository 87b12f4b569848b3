/*
 * Registers the fields of the game view under their names, locks the screen to portrait when the
 * component wakes, and names the scene file an object belongs to for content messages.
 */
#include "ui/hud/GameView.h"

#include "platform/resources/ContentPaths.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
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

std::string GameView::SceneFileOf(const Platform::GameObject& object) {
    const Platform::Scene* scene = object.GetScene();
    if (scene == nullptr) {
        return "(no scene)";
    }
    const int index = scene->BuildIndex();
    // Only an index inside the build list has a path to look up. With 3 build scenes, 0 to 2 give
    // the label of that path, while -1 or 3 falls through to the scene's own name.
    if (index >= 0 && index < Platform::SceneManager::BuildSceneCount()) {
        return Platform::ContentPaths::Label(Platform::SceneManager::BuildScenePath(index));
    }
    return scene->Name();
}

void GameView::Awake() {
    SetHudBG();
}

void GameView::SetHudBG() {
    Platform::Screen::SetOrientation(Platform::ScreenOrientation::Portrait);
}

} // namespace Game::UI
