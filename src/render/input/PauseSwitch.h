#pragma once

namespace Render {

class PointerBridge;

// Escape's pause: time stands still (time scale 0) and the game's input is held back until the
// next toggle, which brings back the time scale that was set before the pause.
class PauseSwitch {
public:
    explicit PauseSwitch(PointerBridge& input) : _input(input) {}

    bool Paused() const { return _paused; }
    void Toggle();

private:
    PointerBridge& _input;
    bool _paused = false;
    float _savedScale = 1.0f;
};

} // namespace Render
