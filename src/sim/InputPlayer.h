#pragma once

#include "platform/engine/Engine.h"
#include "sim/InputScript.h"

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {
class GameObject;
}

namespace Sim {

// Plays an input script into the running engine. It runs first in the input phase of each frame,
// so the pointer events it queues are routed by the UI event system in the same frame, and the
// clicks it makes happen during that frame. A step runs in the first frame whose time (frames
// times the frame time) reaches its `at`; steps due in the same frame run by time, then in file
// order.
//
// A stick step is pointer 0 pressed on the middle of the joystick's panel, one pixel of movement
// to the right that engages the stick where the finger is (it reads (0, 0) there), a move by
// (h, v) x 85 pixels, then the release `for` seconds later. A step that finds nothing to act on
// (no panel, no clickable button at the path) is a warning in the log; the run goes on.
//
// A press lands where the UI event system will route it: on the object of the topmost
// raycast-target graphic under the point. A stick press that lands outside its panel (another
// screen covers it, like the splash screen at the start) or on a joystick that is switched off,
// and a click on a button that another screen covers, are warnings too; they are played all the
// same, as a finger would, so the run stays what the script says. Dump steps are the
// simulation's; the player skips them.
class InputPlayer final : public Platform::EngineSystem {
public:
    // The joystick's largest handle distance, in pixels of the overlay.
    static constexpr float StickRadius = 85.0f;
    // The first movement that engages the stick.
    static constexpr glm::vec2 EngageMove{1.0f, 0.0f};

    int Priority() const override { return -100; }
    void PreUpdate() override;

    // Replaces what is being played.
    void Play(InputScript script);
    // Steps (and stick releases) still to come.
    std::size_t Pending() const { return _actions.size() - _next; }
    // Warns of every step still to come when the run ends at `end` seconds: it was never played.
    // A stick still held is not one: it ends the run pressed.
    void WarnUnplayed(double end) const;

    // Live hands for a program that plays (the autoplay bot), making the same events as the
    // script's steps, at once. A script and live hands are not used together.
    //
    // Holds pointer 0 on the stick at `axes` (each -1..1, together within the unit circle): the
    // first call presses the middle of the panel and engages the stick there, later calls drag
    // the finger to the new axes. False when there is no panel to press.
    bool HoldStick(glm::vec2 axes);
    // Lifts the finger off the stick; nothing when it is not held.
    void LetGoOfStick();
    bool IsHoldingStick() const { return _holding; }
    // Clicks the Button at the object path as a click step does; false when nothing was clicked.
    bool ClickButton(const std::string& path);

private:
    enum class Kind { StickPress, StickRelease, Click, Pointer };
    struct Action {
        double at;
        Kind kind;
        std::size_t step;
    };

    // The time of the frame being run, in seconds from the start.
    static double FrameTime();
    void Run(const Action& action);
    void PressStick(std::size_t step);
    void ReleaseStick(std::size_t step);
    void Click(std::size_t step);
    void Pointer(std::size_t step);
    Platform::GameObject* FindPanel() const;
    // Warns when a press at `point` would not reach `target`; `what` names the target.
    void CheckLanding(std::size_t step, glm::vec2 point, const Platform::GameObject& target,
                      const std::string& what) const;
    void Warn(std::size_t step, const std::string& problem) const;

    InputScript _script;
    std::vector<Action> _actions; // by time, file order among equal times
    std::size_t _next = 0;
    // Per step: whether its stick press happened, so that only a real press is released.
    std::vector<bool> _pressed;
    // The live stick: whether the finger is down, and the axes it is at.
    bool _holding = false;
    glm::vec2 _heldAxes{0.0f};
};

} // namespace Sim
