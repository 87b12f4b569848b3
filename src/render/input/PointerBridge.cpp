/*
 * Translates SDL events into pointer presses, moves and releases on the running engine's event
 * system. Mouse and finger events are passed on as they arrive in Handle, while key events there
 * only change the held keys, which Update turns into the motion of pointer 0. Mouse, fingers and
 * keys all draw their ids from one bit mask, so an id has a single holder from press to release.
 * Position conversions rest on the sizes and box stored by SetViewport, which has to be called
 * again when the window changes size.
 */
#include "render/input/PointerBridge.h"

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>

namespace Render {

namespace {
Platform::EventSystem& Events() {
    return Platform::Engine::Current().System<Platform::EventSystem>();
}
} // namespace

void PointerBridge::SetViewport(glm::ivec2 windowSize, glm::ivec2 pixelSize) {
    // Both sizes are kept at 1 or more because ToScreen and OnGame divide by the window size.
    _windowSize = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    _pixelSize = glm::max(glm::vec2(pixelSize), glm::vec2(1.0f));
    _box = Letterbox::Fit(glm::ivec2(_pixelSize));
}

// Subtracts the bar and flips y: with a 608 x 1080 box at (656, 0), pixel (960, 1080) becomes
// (304, 0). Points off the game are not clamped, so a drag can give negative values.
glm::vec2 PointerBridge::PixelToScreen(glm::vec2 pixel) const {
    const glm::vec2 min(_box.min);
    return {pixel.x - min.x, min.y + static_cast<float>(_box.size.y) - pixel.y};
}

glm::vec2 PointerBridge::ToScreen(float windowX, float windowY) const {
    // Mouse coordinates name a pixel of the window; the event lands on its centre.
    const glm::vec2 scale = _pixelSize / _windowSize;
    // With two pixels per window unit, x = 10 becomes 10.5 * 2 = 21, the middle of the span from
    // 20 to 22.
    return PixelToScreen(glm::vec2(windowX + 0.5f, windowY + 0.5f) * scale);
}

bool PointerBridge::OnGame(float windowX, float windowY) const {
    const glm::vec2 scale = _pixelSize / _windowSize;
    return _box.Contains(glm::vec2(windowX + 0.5f, windowY + 0.5f) * scale);
}

// SDL gives finger positions as fractions of the window, so they scale straight to pixels, without
// the mouse's half-unit step.
glm::vec2 PointerBridge::FingerToScreen(float x, float y) const {
    return PixelToScreen(glm::vec2(x, y) * _pixelSize);
}

// The lower third's centre is a sixth of the height: (270, 160) in a 540 x 960 box.
glm::vec2 PointerBridge::StickCentre() const {
    return {static_cast<float>(_box.size.x) * 0.5f, static_cast<float>(_box.size.y) / 6.0f};
}

bool PointerBridge::IsHeld(int pointerId) const {
    // The range test comes first because shifting by a negative or too large id is undefined.
    return pointerId >= 0 && pointerId < MaxPointers && (_held & (1u << pointerId)) != 0;
}

// Needs an id from 0 to MaxPointers - 1, which both callers ensure.
bool PointerBridge::AcquireId(int id) {
    if (IsHeld(id)) {
        return false;
    }
    _held |= 1u << id;
    return true;
}

int PointerBridge::Acquire() {
    for (int id = 0; id < MaxPointers; ++id) {
        if (AcquireId(id)) {
            return id;
        }
    }
    return -1;
}

void PointerBridge::ReleaseId(int id) {
    if (id >= 0 && id < MaxPointers) {
        _held &= ~(1u << id);
    }
}

PointerBridge::Finger* PointerBridge::FindFinger(SDL_TouchID touch, SDL_FingerID finger) {
    for (Finger& f : _fingers) {
        // A freed slot keeps its old touch and finger ids, so only slots with a pointer may match.
        if (f.pointer >= 0 && f.touch == touch && f.finger == finger) {
            return &f;
        }
    }
    return nullptr;
}

void PointerBridge::Down(int id, glm::vec2 position) {
    Events().InjectPointerDown(id, position);
}

void PointerBridge::Move(int id, glm::vec2 position) {
    Events().InjectPointerMove(id, position);
}

void PointerBridge::Up(int id, glm::vec2 position) {
    // Injected before the id is freed, so the id cannot go to a new press until its release has
    // been sent.
    Events().InjectPointerUp(id, position);
    ReleaseId(id);
}

bool PointerBridge::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touch screens also report their fingers as a mouse; the finger events cover those.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            // A mouse event made from a touch counts as handled; the other mouse buttons are left
            // to the caller.
            return event.button.which == SDL_TOUCH_MOUSEID;
        }
        const glm::vec2 at = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            const bool onGame =
                OnGame(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (_enabled && _mousePointer < 0 && onGame) {
                _mousePointer = Acquire();
                if (_mousePointer >= 0) {
                    Down(_mousePointer, at);
                }
            }
        } else if (_mousePointer >= 0) {
            // Position is not tested here, so a drag that ends on a bar still lifts its pointer.
            Up(_mousePointer, at);
            _mousePointer = -1;
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && _mousePointer >= 0) {
            Move(_mousePointer,
                 ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        return true;
    case SDL_FINGERDOWN: {
        const SDL_TouchFingerEvent& t = event.tfinger;
        // A second press of a finger already followed is dropped; otherwise it would take two
        // slots and its release would free only one.
        if (!_enabled || FindFinger(t.touchId, t.fingerId) != nullptr ||
            !_box.Contains(glm::vec2(t.x, t.y) * _pixelSize)) {
            return true;
        }
        auto slot =
            std::find_if(_fingers.begin(), _fingers.end(), [](const Finger& f) { return f.pointer < 0; });
        if (slot == _fingers.end()) {
            return true; // more fingers than we follow
        }
        // Ten fingers, the mouse and the keys need at most 12 ids, fewer than the 16 there are.
        const int id = Acquire();
        if (id >= 0) {
            *slot = Finger{t.touchId, t.fingerId, id};
            Down(id, FingerToScreen(t.x, t.y));
        }
        return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& t = event.tfinger;
        if (Finger* f = FindFinger(t.touchId, t.fingerId)) {
            if (event.type == SDL_FINGERMOTION) {
                Move(f->pointer, FingerToScreen(t.x, t.y));
            } else {
                Up(f->pointer, FingerToScreen(t.x, t.y));
                f->pointer = -1;
            }
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const auto key = StickKeyFor(event.key.keysym.scancode);
        if (!key) {
            return false;
        }
        // Releases count even while disabled, but repeats never press: a key held through a pause
        // steers again only after a fresh press.
        if (event.type == SDL_KEYUP) {
            _keys.SetKey(*key, false);
        } else if (_enabled && event.key.repeat == 0) {
            _keys.SetKey(*key, true);
        }
        return true;
    }
    default:
        return false;
    }
}

// Works from the keys' state at this moment, so a key pressed and released between two calls sends
// nothing. Opposite keys keep the pointer down at the centre, since keys are still held.
void PointerBridge::Update() {
    if (_keys.AnyHeld()) {
        const glm::vec2 direction = _keys.Direction();
        if (!_stickDown) {
            if (!AcquireId(0)) {
                return; // the mouse or a finger has pointer 0; wait for it
            }
            _stickDown = true;
            // Fixed for the whole press, so a resize does not shift the origin under a held stick.
            _stickCentre = StickCentre();
            Down(0, _stickCentre);
            // The joystick engages on its first movement: move even when the keys cancel out.
            Move(0, _stickCentre + direction * StickReach);
            _stickDirection = direction;
        } else if (direction != _stickDirection) {
            Move(0, _stickCentre + direction * StickReach);
            _stickDirection = direction;
        }
    } else if (_stickDown) {
        // Lifts at the last position sent; the keys' own direction is already (0, 0) by now.
        Up(0, _stickCentre + _stickDirection * StickReach);
        _stickDown = false;
    }
}

void PointerBridge::ReleaseAll() {
    // Without a running engine there is nobody to tell, and only the bridge's own state is reset.
    if (Platform::Engine::TryCurrent() != nullptr) {
        for (int id = 0; id < MaxPointers; ++id) {
            if (IsHeld(id)) {
                Events().InjectPointerUp(id);
            }
        }
    }
    // Cleared after the loop, which needs the mask to know whom to lift. Keys and _stickDown are
    // reset too, so the next Update neither presses again nor sends a second release.
    _held = 0;
    _mousePointer = -1;
    for (Finger& f : _fingers) {
        f.pointer = -1;
    }
    _keys.ReleaseAll();
    _stickDown = false;
}

void PointerBridge::SetEnabled(bool enabled) {
    // Only the change from enabled to disabled lifts pointers; enabling restores none of them.
    if (!enabled && _enabled) {
        ReleaseAll();
    }
    _enabled = enabled;
}

} // namespace Render
