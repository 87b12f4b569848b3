#pragma once

#include "platform/scene/Component.h"
#include "ui/hud/BaseHud.h"

#include <string>
#include <vector>

namespace Platform {
class GameObject;
class RectTransform;
} // namespace Platform

namespace Game::UI {

class AudioController;
class CameraController;
class Joystick;

// The start scene's UI root: the screen views, the player templates per hotel and the shared
// scene services the game reaches through it.
class GameView : public Platform::Component {
public:
    // One player template per hotel; hotel h uses element h - 1.
    std::vector<Platform::GameObject*> Player;
    // Every screen view of the scene, hidden at start.
    std::vector<Hud::BaseHud*> Huds;
    Game::UI::Joystick* Joystick = nullptr;
    Game::UI::CameraController* CameraController = nullptr;
    Platform::RectTransform* HudBG = nullptr;
    Game::UI::AudioController* AudioController = nullptr;
    // Seconds between two interstitial advertisements during play.
    float InterstialAdTimer = 60.0f;

    // The screen views, in the order of Huds.
    const std::vector<Hud::BaseHud*>& AllHuds() const { return Huds; }

    void Fields(Platform::FieldVisitor& f) override;

    // The scene file this view was read from, as content messages name it ("scenes/Start.json").
    std::string SceneFile() const { return SceneFileOf(gameObject()); }
    // The same for any live object; "(no scene)" for a detached one.
    static std::string SceneFileOf(const Platform::GameObject& object);

protected:
    void Awake() override;

private:
    // The game is played upright: the screen is locked to portrait.
    void SetHudBG();
};

} // namespace Game::UI
