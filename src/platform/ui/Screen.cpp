/*
 * Reads and changes the screen settings held by the current engine's Screen system. The getters
 * fall back to the default constants when there is no engine or no such system, while the setters
 * ask the engine for the system directly. A changed size is also passed on to the canvases through
 * the event system.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/EventSystem.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Platform {

const Screen* Screen::Find() {
    const Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindSystem<Screen>() : nullptr;
}

int Screen::Width() {
    const Screen* screen = Find();
    return screen != nullptr ? screen->_width : DefaultWidth;
}

int Screen::Height() {
    const Screen* screen = Find();
    return screen != nullptr ? screen->_height : DefaultHeight;
}

float Screen::Dpi() {
    const Screen* screen = Find();
    return screen != nullptr ? screen->_dpi : DefaultDpi;
}

ScreenOrientation Screen::Orientation() {
    const Screen* screen = Find();
    return screen != nullptr ? screen->_orientation : ScreenOrientation::AutoRotation;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Screen::SetResolution: " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is not a screen size");
    }
    Engine& engine = Engine::Current();
    Screen& screen = engine.System<Screen>();
    // Repeating the current size costs no relayout.
    if (screen._width == width && screen._height == height) {
        return;
    }
    screen._width = width;
    screen._height = height;
    // Both sides are already stored, so code reading Screen during the relayout sees the new size.
    if (EventSystem* events = engine.FindSystem<EventSystem>()) {
        events->RelayoutCanvases();
    }
}

void Screen::SetDpi(float dpi) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        throw std::invalid_argument("Screen::SetDpi: " + std::to_string(dpi) + " is not a density");
    }
    Engine::Current().System<Screen>()._dpi = dpi;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    Engine::Current().System<Screen>()._orientation = orientation;
}

} // namespace Platform
