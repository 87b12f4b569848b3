/*
 * Turns a parsed input script into pointer events and button clicks as the frame clock advances.
 * Play flattens the steps into a list of timed actions, PreUpdate runs those that have come due,
 * and Run passes the step's index to the handler for its kind. The handlers look up their scene
 * objects at that moment, so a step may aim at something that did not exist when Play was called.
 * HoldStick and LetGoOfStick drive pointer 0 directly and keep their own state, apart from the
 * action list.
 */
#include "sim/InputPlayer.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "sim/LoadedScenes.h"
#include "ui/joystick/Joystick.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace Sim {

namespace {

// Frame times are sums of a binary fraction; a step at 1.0 s is due in frame 60 at 1/60 s.
constexpr double TimeSlack = 1e-9;

// Three decimals keep neighbouring frames apart in a message: at 1/60 s, frames 60 and 61 print as
// 1.000 s and 1.017 s.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

// Whether the object is the target or lies inside it.
bool IsWithin(const Platform::GameObject* object, const Platform::GameObject& target) {
    // Climbs through the parents comparing identity, so a hit on a label inside a button counts as
    // a hit on the button. A null object, from a raycast that met nothing, gives false.
    for (const Platform::Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr;
         t = t->Parent()) {
        if (&t->gameObject() == &target) {
            return true;
        }
    }
    return false;
}

std::string Point(glm::vec2 point) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(point.x), static_cast<double>(point.y));
    return text;
}

} // namespace

// Frame count times the configured step, so a script follows simulated time however fast the
// frames are really run.
double InputPlayer::FrameTime() {
    return static_cast<double>(Platform::Time::FrameCount()) *
           Platform::Engine::Current().Options().frameTime;
}

// Actions refer to steps by index, and _pressed is indexed the same way, so _script.steps must
// stay unchanged until the next Play.
void InputPlayer::Play(InputScript script) {
    _script = std::move(script);
    _actions.clear();
    _next = 0;
    _pressed.assign(_script.steps.size(), false);
    for (std::size_t i = 0; i < _script.steps.size(); ++i) {
        const ScriptStep& step = _script.steps[i];
        std::visit(
            [&](const auto& action) {
                using A = std::decay_t<decltype(action)>;
                // One stick step becomes two actions with the same index: at 2 s held for 0.5 s, a
                // press at 2.0 and a release at 2.5.
                if constexpr (std::is_same_v<A, StickStep>) {
                    _actions.push_back(Action{step.at, Kind::StickPress, i});
                    _actions.push_back(Action{step.at + action.duration, Kind::StickRelease, i});
                } else if constexpr (std::is_same_v<A, ClickStep>) {
                    _actions.push_back(Action{step.at, Kind::Click, i});
                } else if constexpr (std::is_same_v<A, PointerStep>) {
                    _actions.push_back(Action{step.at, Kind::Pointer, i});
                }
            },
            step.action);
    }
    // Stability matters within a step too: with a duration of 0, press and release share one time
    // and the press was pushed first. The other way round, the release would find nothing pressed
    // and the finger would stay down.
    std::stable_sort(_actions.begin(), _actions.end(),
                     [](const Action& a, const Action& b) { return a.at < b.at; });
}

void InputPlayer::PreUpdate() {
    if (_next == _actions.size()) {
        return;
    }
    const double now = FrameTime();
    // With 1/60 s frames a step at 0.51 s waits for frame 31 (0.517 s), since frame 30 is only at
    // 0.5 s. The loop takes everything due, so steps less than a frame apart can run together.
    while (_next < _actions.size() && _actions[_next].at <= now + TimeSlack) {
        // Advance first: an action may not run twice, even when it throws.
        const Action action = _actions[_next++];
        Run(action);
    }
}

void InputPlayer::Run(const Action& action) {
    switch (action.kind) {
    case Kind::StickPress:
        PressStick(action.step);
        return;
    case Kind::StickRelease:
        ReleaseStick(action.step);
        return;
    case Kind::Click:
        Click(action.step);
        return;
    case Kind::Pointer:
        Pointer(action.step);
        return;
    }
}

Platform::GameObject* InputPlayer::FindPanel() const {
    // A path given by the script decides alone: if it finds nothing the result is null, with no
    // fallback to the joystick.
    if (!_script.panel.empty()) {
        return Platform::FindObjectByPath(_script.panel);
    }
    auto* joystick = FirstComponentInLoadedScenes<Game::UI::Joystick>();
    return joystick != nullptr ? &joystick->gameObject() : nullptr;
}

void InputPlayer::PressStick(std::size_t step) {
    Platform::GameObject* panel = FindPanel();
    if (panel == nullptr) {
        Warn(step, _script.panel.empty() ? std::string("no joystick in the loaded scenes")
                                         : "no panel object at '" + _script.panel + "'");
        return;
    }
    const auto* rect = panel->GetComponent<Platform::RectTransform>();
    if (rect == nullptr) {
        Warn(step, "the stick's panel '" + panel->Path() + "' has no RectTransform");
        return;
    }
    const auto& stick = std::get<StickStep>(_script.steps[step].action);
    const glm::vec2 centre = rect->ScreenRect().Center();
    CheckLanding(step, centre, *panel, "the stick's panel");
    if (const auto* joystick = panel->GetComponent<Game::UI::Joystick>();
        joystick != nullptr && !joystick->IsActiveAndEnabled()) {
        Warn(step, "the joystick on '" + panel->Path() + "' is switched off, so the stick does not move");
    }
    auto& events = Platform::Engine::Current().System<Platform::EventSystem>();
    // The order counts: the stick must be engaged by the small move before the real one is
    // measured. Axes (0.5, -1) then give a drag of (42.5, -85).
    events.InjectPointerDown(0, centre);
    events.InjectPointerDrag(0, EngageMove);
    events.InjectPointerDrag(0, stick.axes * StickRadius);
    _pressed[step] = true;
}

void InputPlayer::ReleaseStick(std::size_t step) {
    // A press that found no panel left the flag false; lifting pointer 0 anyway could end a hold
    // that belongs to another step.
    if (!_pressed[step]) {
        return;
    }
    _pressed[step] = false;
    Platform::Engine::Current().System<Platform::EventSystem>().InjectPointerUp(0);
}

void InputPlayer::Click(std::size_t step) {
    const std::string& path = std::get<ClickStep>(_script.steps[step].action).path;
    Platform::GameObject* object = Platform::FindObjectByPath(path);
    if (object == nullptr) {
        Warn(step, "no object at '" + path + "' to click");
        return;
    }
    // ClickByPath only tells whether it clicked, so the missing object and the missing Button are
    // tested here to give each its own warning.
    const auto* button = object->GetComponent<Platform::Button>();
    if (button == nullptr) {
        Warn(step, "'" + path + "' has no Button to click");
        return;
    }
    // Where a finger would tap it, judged before the click can change the screens.
    if (const auto* rect = object->GetComponent<Platform::RectTransform>();
        rect != nullptr && button->IsInteractable()) {
        CheckLanding(step, rect->ScreenRect().Center(), *object, "the button");
    }
    if (!Platform::ClickByPath(path)) {
        Warn(step, "the button '" + path + "' cannot be clicked (inactive, disabled or not interactable)");
    }
}

void InputPlayer::Pointer(std::size_t step) {
    const auto& pointer = std::get<PointerStep>(_script.steps[step].action);
    auto& events = Platform::Engine::Current().System<Platform::EventSystem>();
    switch (pointer.phase) {
    case PointerPhase::Down:
        // The parser refuses a down event without a position, so the optional is filled here. A
        // script built in code must keep the same rule.
        events.InjectPointerDown(pointer.id, *pointer.position);
        return;
    case PointerPhase::Drag:
        events.InjectPointerDrag(pointer.id, pointer.delta);
        return;
    case PointerPhase::Up:
        if (pointer.position) {
            events.InjectPointerUp(pointer.id, *pointer.position);
        } else {
            events.InjectPointerUp(pointer.id);
        }
        return;
    }
}

bool InputPlayer::HoldStick(glm::vec2 axes) {
    auto& events = Platform::Engine::Current().System<Platform::EventSystem>();
    if (_holding) {
        // Drags are relative, so only the change is sent: from (1, 0) to (0, 1) the finger moves
        // by (-85, 85). Unchanged axes queue nothing.
        if (axes != _heldAxes) {
            events.InjectPointerDrag(0, (axes - _heldAxes) * StickRadius);
            _heldAxes = axes;
        }
        return true;
    }
    // Unlike PressStick, this logs no warning and does not check what covers the panel. On failure
    // _holding stays false, so a later call tries the press again.
    Platform::GameObject* panel = FindPanel();
    const auto* rect = panel != nullptr ? panel->GetComponent<Platform::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return false;
    }
    events.InjectPointerDown(0, rect->ScreenRect().Center());
    events.InjectPointerDrag(0, EngageMove);
    events.InjectPointerDrag(0, axes * StickRadius);
    _holding = true;
    _heldAxes = axes;
    return true;
}

void InputPlayer::LetGoOfStick() {
    if (!_holding) {
        return;
    }
    // With the flag cleared, a second call lifts nothing and the next HoldStick starts with a new
    // press.
    _holding = false;
    Platform::Engine::Current().System<Platform::EventSystem>().InjectPointerUp(0);
}

bool InputPlayer::ClickButton(const std::string& path) {
    return Platform::ClickByPath(path);
}

void InputPlayer::WarnUnplayed(double end) const {
    // A stick step that never began still has both its actions in the list; passing over the
    // release leaves one warning for it.
    for (std::size_t i = _next; i < _actions.size(); ++i) {
        if (_actions[i].kind != Kind::StickRelease) {
            Warn(_actions[i].step, "the run ended at " + Seconds(end) + ", before this step");
        }
    }
}

void InputPlayer::CheckLanding(std::size_t step, glm::vec2 point, const Platform::GameObject& target,
                               const std::string& what) const {
    // The raycast sees the screen as it is now, so callers ask before they queue the press or make
    // the click.
    const Platform::GameObject* hit =
        Platform::Engine::Current().System<Platform::EventSystem>().RaycastTop(point);
    if (IsWithin(hit, target)) {
        return;
    }
    const std::string where = "a press at " + Point(point) + " lands on ";
    const std::string instead = ", not on " + what + " '" + target.Path() + "'";
    Warn(step, hit == nullptr ? where + "nothing" + instead : where + "'" + hit->Path() + "'" + instead);
}

void InputPlayer::Warn(std::size_t step, const std::string& problem) const {
    // The parser's label leads the message, as in: input steps[3] at 1.500 s: no object at 'A/B'
    // to click.
    const ScriptStep& s = _script.steps[step];
    Platform::Log::Warning("input " + s.where + " at " + Seconds(s.at) + ": " + problem);
}

} // namespace Sim
