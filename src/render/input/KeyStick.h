#pragma once

#include <cstdint>
#include <optional>

#include <SDL_scancode.h>
#include <glm/glm.hpp>

namespace Render {

// The eight keys that steer: W A S D and the arrows.
enum class StickKey : std::uint8_t { W, A, S, D, Up, Left, Down, Right };

// The steering key of a physical key position (layout independent), if it is one.
std::optional<StickKey> StickKeyFor(SDL_Scancode scancode);

// Which steering keys are held, and the stick direction they give: h and v are each -1, 0 or 1
// (right and up positive). Opposite keys cancel; W and Up (and so on) count once together.
class KeyStick {
public:
    void SetKey(StickKey key, bool down);
    void ReleaseAll() { _held = 0; }
    bool AnyHeld() const { return _held != 0; }
    glm::vec2 Direction() const;

private:
    bool Held(StickKey key) const { return (_held & Bit(key)) != 0; }
    static std::uint8_t Bit(StickKey key) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(key));
    }

    std::uint8_t _held = 0;
};

} // namespace Render
