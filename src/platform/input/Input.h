#pragma once

#include "platform/engine/Engine.h"

#include <vector>

#include <glm/glm.hpp>

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger (or the mouse) on the screen this frame, in pixels from the bottom-left corner.
struct Touch {
    int FingerId = 0;
    glm::vec2 Position{0.0f};
    // Movement since the previous frame.
    glm::vec2 DeltaPosition{0.0f};
    TouchPhase Phase = TouchPhase::Began;
};

// The device's touches as the game reads them: the pointers that are down, in the order they
// went down; a lifted pointer stays listed as Ended until the next frame's input. The UI event
// system feeds it from the raw pointer events before it routes them, so a handler that reads
// GetTouch during a pointer event sees that event's position.
class Input final : public EngineSystem {
public:
    static int TouchCount();
    // Throws std::out_of_range when index is not below TouchCount().
    static Touch GetTouch(int index);

    // Called by the event system.
    void BeginFrame();
    void Press(int id, glm::vec2 position);
    void Move(int id, glm::vec2 position);
    void Release(int id, glm::vec2 position);

    const std::vector<Touch>& Touches() const { return _touches; }

private:
    Touch* FindLive(int id);

    std::vector<Touch> _touches;
};

} // namespace Platform
