/*
 * Maps physical keys to steering keys and keeps the held ones as bits of one byte, from which the
 * direction is worked out on demand, so the order of presses does not matter.
 */
#include "render/input/KeyStick.h"

namespace Render {

std::optional<StickKey> StickKeyFor(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_W:
        return StickKey::W;
    case SDL_SCANCODE_A:
        return StickKey::A;
    case SDL_SCANCODE_S:
        return StickKey::S;
    case SDL_SCANCODE_D:
        return StickKey::D;
    case SDL_SCANCODE_UP:
        return StickKey::Up;
    case SDL_SCANCODE_LEFT:
        return StickKey::Left;
    case SDL_SCANCODE_DOWN:
        return StickKey::Down;
    case SDL_SCANCODE_RIGHT:
        return StickKey::Right;
    default:
        return std::nullopt;
    }
}

// Setting a set bit or clearing a clear one changes nothing, so repeated calls need no check.
void KeyStick::SetKey(StickKey key, bool down) {
    if (down) {
        _held = static_cast<std::uint8_t>(_held | Bit(key));
    } else {
        _held = static_cast<std::uint8_t>(_held & ~Bit(key));
    }
}

// Diagonals are not normalised: W with D gives (1, 1), about 1.41 long.
glm::vec2 KeyStick::Direction() const {
    const bool up = Held(StickKey::W) || Held(StickKey::Up);
    const bool down = Held(StickKey::S) || Held(StickKey::Down);
    const bool left = Held(StickKey::A) || Held(StickKey::Left);
    const bool right = Held(StickKey::D) || Held(StickKey::Right);
    return {static_cast<float>(right) - static_cast<float>(left),
            static_cast<float>(up) - static_cast<float>(down)};
}

} // namespace Render
