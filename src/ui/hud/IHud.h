#pragma once

namespace Platform {
class GameObject;
}

namespace Game::UI::Hud {

// What the screen framework needs of a screen view: showing and hiding it, and its scene object.
class IHud {
public:
    virtual ~IHud() = default;

    virtual void SetIsActive(bool value) = 0;
    virtual Platform::GameObject& gameObject() const = 0;
};

} // namespace Game::UI::Hud
