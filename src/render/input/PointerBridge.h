#pragma once

#include "render/input/KeyStick.h"
#include "render/input/Letterbox.h"

#include <array>
#include <cstdint>

#include <SDL_events.h>
#include <glm/glm.hpp>

namespace Render {

// Turns the window's mouse, touch fingers and steering keys into the platform's pointer events
// (EventSystem of the running engine), so the game sees the same press, drag and release it
// sees in headless runs. Positions become pixels of the letterboxed game from its bottom-left
// corner; a press on the bars beside the game is not the game's (a drag that leaves the game
// goes on).
//
// Pointer ids are handed out lowest free first: the mouse's left button and the first finger
// get pointer 0 when it is free. The steering keys drive pointer 0 as a virtual finger on the
// joystick panel: the first key pressed presses at the centre of the lower third of the
// game, the held keys move it to (h, v) x StickReach pixels from there, and letting go of
// every key releases it. While something else holds pointer 0 the keys wait for it.
class PointerBridge {
public:
    static constexpr float StickReach = 85.0f;
    static constexpr int MaxPointers = 16;

    // The window's size in its own units (mouse coordinates) and in pixels; the game is the
    // letterbox that fits the pixels.
    void SetViewport(glm::ivec2 windowSize, glm::ivec2 pixelSize);
    const Letterbox& Box() const { return _box; }
    // Mouse, touch and steering key events; true when the event was one of them.
    bool Handle(const SDL_Event& event);
    // Once per frame, before the engine steps: the steering keys press, move or lift pointer 0.
    void Update();
    // Lifts every pointer and forgets the held keys.
    void ReleaseAll();
    // A disabled bridge lifts what it holds and ignores input until enabled again (pause).
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }

    // A point in window units (top-left origin) as game pixels from the game's bottom-left.
    glm::vec2 ToScreen(float windowX, float windowY) const;
    // Whether a point in window units lies on the game rather than on a bar beside it.
    bool OnGame(float windowX, float windowY) const;
    // Where the steering keys press: the centre of the lower third of the game.
    glm::vec2 StickCentre() const;
    bool IsHeld(int pointerId) const;

private:
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        int pointer = -1;
    };

    int Acquire();
    bool AcquireId(int id);
    void ReleaseId(int id);
    Finger* FindFinger(SDL_TouchID touch, SDL_FingerID finger);
    void Down(int id, glm::vec2 position);
    void Move(int id, glm::vec2 position);
    void Up(int id, glm::vec2 position);
    glm::vec2 FingerToScreen(float x, float y) const;
    glm::vec2 PixelToScreen(glm::vec2 pixel) const;

    glm::vec2 _windowSize{540.0f, 960.0f};
    glm::vec2 _pixelSize{540.0f, 960.0f};
    Letterbox _box;
    std::uint32_t _held = 0; // one bit per pointer id
    bool _enabled = true;

    int _mousePointer = -1;
    std::array<Finger, 10> _fingers{};

    KeyStick _keys;
    bool _stickDown = false;
    glm::vec2 _stickCentre{0.0f};
    glm::vec2 _stickDirection{0.0f};
};

} // namespace Render
