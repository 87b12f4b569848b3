#pragma once

#include "platform/engine/Engine.h"

#include <glm/glm.hpp>

namespace Platform {

enum class ScreenOrientation { AutoRotation, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The size of the screen in pixels (origin bottom-left, y up) as the running program reports it.
// The window program sets it from its window; headless runs keep the portrait default. Without
// a running engine the readings are the defaults.
class Screen final : public EngineSystem {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;
    static constexpr float DefaultDpi = 160.0f;

    static int Width();
    static int Height();
    static glm::vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    static float Dpi();
    static ScreenOrientation Orientation();

    // Both sides must be positive (throws std::invalid_argument). Screen-space canvases are laid
    // out again at once, so positions read from their transforms follow the new size.
    static void SetResolution(int width, int height);
    // Must be positive (throws std::invalid_argument).
    static void SetDpi(float dpi);
    static void SetOrientation(ScreenOrientation orientation);

private:
    static const Screen* Find();

    int _width = DefaultWidth;
    int _height = DefaultHeight;
    float _dpi = DefaultDpi;
    ScreenOrientation _orientation = ScreenOrientation::AutoRotation;
};

} // namespace Platform
