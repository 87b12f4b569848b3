#pragma once

#include "platform/engine/Engine.h"
#include "platform/ui/PointerEvents.h"

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class Canvas;
class Component;
class GameObject;
class Input;

// One pointer event as the event system handles it: `value` is the position, or the delta of a
// drag (nothing for a release in place).
enum class PointerEventKind { Down, Move, Drag, Up, UpInPlace };
struct RawPointerEvent {
    PointerEventKind kind;
    int pointerId;
    glm::vec2 value;
};

// Hears every input that reaches the widgets, as it takes effect: each pointer event when the
// event system handles it, and each button clicked by path. A recorder of sessions listens here.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void OnPointerEvent(const RawPointerEvent& event) = 0;
    virtual void OnClickByPath(std::string_view path) = 0;
};

// Routes raw pointer events to the widgets of the screen-space canvases. Events are queued by
// the programs (mouse, touch, the simulator's script) and handled at the start of the next
// frame, in order:
//   down  goes to the topmost raycast-target graphic under the point (canvas sorting order,
//         then hierarchy order); from there the first object up the parents with an enabled
//         pointer handler receives the press. A topmost graphic without such a handler takes
//         the press itself and nothing else does, so a screen blocks what lies under it.
//   move  of a pressed pointer goes as a drag, with its delta since the pointer's last event,
//         to the object that received its press, even once the pointer has left it.
//   up    goes to the object that received the press; when the release is over that same
//         object, its click handlers (a Button) follow.
// Handlers that are disabled or inactive receive nothing. Handler exceptions are logged.
class EventSystem final : public EngineSystem {
public:
    EventSystem();
    ~EventSystem() override;

    int Priority() const override { return 0; }
    void PreUpdate() override;

    void InjectPointerDown(int pointerId, glm::vec2 position);
    void InjectPointerMove(int pointerId, glm::vec2 position);
    // A move by `delta` from wherever the pointer is when the event is handled.
    void InjectPointerDrag(int pointerId, glm::vec2 delta);
    void InjectPointerUp(int pointerId, glm::vec2 position);
    // Released where it last was.
    void InjectPointerUp(int pointerId);
    // Queues an event as a tap heard it (a replay).
    void Inject(const RawPointerEvent& event);

    // The one listener to the handled input, or null; the caller keeps it alive while set.
    void SetTap(InputTap* tap) { _tap = tap; }
    InputTap* Tap() const { return _tap; }

    // The object of the topmost raycast-target graphic under a screen point, or null.
    GameObject* RaycastTop(glm::vec2 screenPoint) const;
    // The object holding a pointer's press, or null.
    GameObject* PressedObject(int pointerId) const;
    bool IsPointerDown(int pointerId) const;
    // How many pointers the system keeps track of (released ones are recycled).
    std::size_t TrackedPointers() const { return _pointers.size(); }

    // The enabled canvases in the order they were enabled (for drawing: sort them by
    // SortingOrder, keeping this order among equals).
    const std::vector<Canvas*>& Canvases() const { return _canvases; }

    // Called by canvases and layout.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void RelayoutCanvases();
    void Forget(const EventHandler& handler);

private:
    static constexpr std::size_t ReusePointersFrom = 16;

    using Kind = PointerEventKind;
    using RawEvent = RawPointerEvent;
    struct Target {
        const EventHandler* handler;
        Component* component;
    };
    struct Pointer {
        int id = 0;
        bool down = false;
        glm::vec2 position{0.0f};
        PointerEventData data;
        GameObject* pressed = nullptr;
        std::vector<Target> targets;
    };

    void Queue(Kind kind, int pointerId, glm::vec2 value);
    void Handle(const RawEvent& event);
    Pointer& PointerFor(int id);
    const Pointer* FindPointer(int id) const;
    void Press(Pointer& pointer, glm::vec2 position);
    void Release(Pointer& pointer, glm::vec2 position, bool allowClick);
    // The first object from `hit` up whose components include an enabled pointer handler.
    static GameObject* HandlerObject(GameObject* hit);
    template <class Interface, class Call>
    void Send(Pointer& pointer, Call call);

    Input& _input;
    std::vector<RawEvent> _queue;
    std::vector<RawEvent> _handling;
    std::vector<Pointer> _pointers;
    std::vector<Canvas*> _canvases;
    InputTap* _tap = nullptr;
};

// The object at a path of names from a scene root ("HUD/GamePlay/SettingsButton"), searched in
// the loaded scenes in load order; null when there is none.
GameObject* FindObjectByPath(std::string_view path);
// Clicks the Button at that path at once, as a user would; false when there is no such object,
// it has no Button, or the button cannot be clicked (inactive, disabled, not interactable).
// Whatever lies over the button on screen does not matter. A listener's exception is logged.
bool ClickByPath(std::string_view path);

} // namespace Platform
