/*
 * Turns queued pointer events into handler calls on scene objects, and clicks buttons by path
 * without a pointer. PreUpdate takes the queue, and Handle moves one Pointer record per id through
 * press, drags and release, informing Input along the way. A press fixes the receiving object and
 * its handlers in that record; later events reuse them, with a new hit test only to decide a
 * click. Canvases and handlers must unregister before they die, because the system holds plain
 * pointers to them.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Guard.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

EventHandler::~EventHandler() {
    if (Engine* engine = Engine::TryCurrent()) {
        if (EventSystem* events = engine->FindSystem<EventSystem>()) {
            events->Forget(*this);
        }
    }
}

EventSystem::EventSystem() : _input(Engine::Current().System<Input>()) {
    _queue.reserve(64);
    _handling.reserve(64);
    _pointers.reserve(ReusePointersFrom);
    _canvases.reserve(16);
}

EventSystem::~EventSystem() = default;

void EventSystem::Queue(Kind kind, int pointerId, glm::vec2 value) {
    // A NaN delta let through here would stay in the pointer's position through each later drag.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
        Log::Warning("EventSystem: pointer " + std::to_string(pointerId) +
                     " event with a position that is not a number ignored");
        return;
    }
    _queue.push_back(RawEvent{kind, pointerId, value});
}

void EventSystem::InjectPointerDown(int pointerId, glm::vec2 position) {
    Queue(Kind::Down, pointerId, position);
}

void EventSystem::InjectPointerMove(int pointerId, glm::vec2 position) {
    Queue(Kind::Move, pointerId, position);
}

void EventSystem::InjectPointerDrag(int pointerId, glm::vec2 delta) {
    Queue(Kind::Drag, pointerId, delta);
}

void EventSystem::InjectPointerUp(int pointerId, glm::vec2 position) {
    Queue(Kind::Up, pointerId, position);
}

void EventSystem::InjectPointerUp(int pointerId) {
    Queue(Kind::UpInPlace, pointerId, glm::vec2(0.0f));
}

void EventSystem::Inject(const RawPointerEvent& event) {
    Queue(event.kind, event.pointerId, event.value);
}

void EventSystem::PreUpdate() {
    _input.BeginFrame();
    // Events injected by handlers wait for the next frame.
    _handling.swap(_queue);
    // The swap leaves handlers a separate queue to append to, so an injection cannot reallocate
    // the vector being walked.
    for (const RawEvent& event : _handling) {
        // The tap goes first, so a click by path made inside a handler reaches it after the event
        // that caused it.
        if (_tap != nullptr) {
            _tap->OnPointerEvent(event);
        }
        Handle(event);
    }
    _handling.clear();
}

// Finds the record for an id or makes one, even if the id only hovers. The reference holds for one
// event: adding a record may move the others.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : _pointers) {
        if (p.id == id) {
            return p;
        }
    }
    // Touch screens may number every new finger afresh: reuse a released slot rather than
    // growing without end.
    if (_pointers.size() >= ReusePointersFrom) {
        for (Pointer& p : _pointers) {
            if (!p.down) {
                // Taking over the targets vector keeps its storage; Release left it empty. The
                // position restarts at zero.
                p = Pointer{id, false, glm::vec2(0.0f), PointerEventData{}, nullptr, std::move(p.targets)};
                return p;
            }
        }
    }
    // Also reached when all 16 records are down: a held press is not evicted, so a 17th pointer
    // grows the list.
    Pointer& p = _pointers.emplace_back();
    p.id = id;
    p.targets.reserve(8);
    return p;
}

const EventSystem::Pointer* EventSystem::FindPointer(int id) const {
    for (const Pointer& p : _pointers) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

void EventSystem::Handle(const RawEvent& event) {
    Pointer& pointer = PointerFor(event.pointerId);
    switch (event.kind) {
    case Kind::Down:
        if (pointer.down) {
            // A second press without a release: the first one ends without a click.
            Release(pointer, pointer.position, false);
        }
        Press(pointer, event.value);
        return;
    case Kind::Move:
    case Kind::Drag: {
        // From (10, 10), a Move to (14, 10) and a Drag by (4, 0) both give position (14, 10) and
        // delta (4, 0).
        const glm::vec2 position = event.kind == Kind::Move ? event.value : pointer.position + event.value;
        const glm::vec2 delta = position - pointer.position;
        pointer.position = position;
        if (!pointer.down) {
            return; // hovering
        }
        _input.Move(pointer.id, position);
        if (delta == glm::vec2(0.0f)) {
            return;
        }
        pointer.data.Position = position;
        pointer.data.Delta = delta;
        Send<IDragHandler>(pointer, [](IDragHandler& h, const PointerEventData& d) { h.OnDrag(d); });
        return;
    }
    case Kind::Up:
    case Kind::UpInPlace:
        if (!pointer.down) {
            if (event.kind == Kind::Up) {
                pointer.position = event.value;
            }
            return;
        }
        Release(pointer, event.kind == Kind::Up ? event.value : pointer.position, true);
        return;
    }
}

void EventSystem::Press(Pointer& pointer, glm::vec2 position) {
    pointer.down = true;
    pointer.position = position;
    _input.Press(pointer.id, position);
    pointer.targets.clear();
    // Null when nothing was hit, or when neither the topmost graphic's object nor its parents have
    // an enabled handler; the press then reaches Input only.
    pointer.pressed = HandlerObject(RaycastTop(position));
    if (pointer.pressed != nullptr) {
        for (const auto& c : pointer.pressed->Components()) {
            // Disabled handlers are collected too, since Send checks their state at delivery: one
            // enabled during the press still gets the release.
            if (const auto* handler = dynamic_cast<const EventHandler*>(c.get())) {
                pointer.targets.push_back(Target{handler, c.get()});
            }
        }
    }
    pointer.data = PointerEventData{pointer.id, position, glm::vec2(0.0f), position, pointer.pressed};
    Send<IPointerDownHandler>(pointer,
                              [](IPointerDownHandler& h, const PointerEventData& d) { h.OnPointerDown(d); });
}

void EventSystem::Release(Pointer& pointer, glm::vec2 position, bool allowClick) {
    // Must come before the stored position is overwritten, or the delta would be zero.
    pointer.data.Delta = position - pointer.position;
    pointer.data.Position = position;
    pointer.position = position;
    _input.Release(pointer.id, position);
    Send<IPointerUpHandler>(pointer,
                            [](IPointerUpHandler& h, const PointerEventData& d) { h.OnPointerUp(d); });
    // The hit test follows the up handlers, which may have moved, hidden or destroyed the object.
    // Destruction clears pressed through Forget, and the null check keeps a miss from then
    // matching it.
    if (allowClick && pointer.pressed != nullptr && HandlerObject(RaycastTop(position)) == pointer.pressed) {
        Send<IPointerClickHandler>(
            pointer, [](IPointerClickHandler& h, const PointerEventData& d) { h.OnPointerClick(d); });
    }
    // Cleared only now, so IsPointerDown still reports the press inside up and click handlers.
    pointer.down = false;
    pointer.pressed = nullptr;
    pointer.targets.clear();
}

// Calls the targets that implement Interface, in component order. The state is checked per target
// because an earlier handler may have disabled a later one.
template <class Interface, class Call>
void EventSystem::Send(Pointer& pointer, Call call) {
    // By index: a handler may destroy objects, which makes the system forget their handlers.
    for (std::size_t i = 0; i < pointer.targets.size(); ++i) {
        Component* component = pointer.targets[i].component;
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = dynamic_cast<Interface*>(component)) {
            Detail::Guarded([&] { call(*handler, pointer.data); });
        }
    }
}

// Walks up from the hit graphic, so a press on a button's label lands on the button. An enabled
// handler of any kind ends the walk, even one that ignores clicks.
GameObject* EventSystem::HandlerObject(GameObject* hit) {
    for (GameObject* o = hit; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (dynamic_cast<const EventHandler*>(c.get()) != nullptr && c->IsActiveAndEnabled()) {
                return o;
            }
        }
    }
    return nullptr;
}

namespace {

// The last graphic hit in hierarchy order below `object` (drawn last, so on top).
void HitWalk(GameObject& object, glm::vec2 point, GameObject*& hit) {
    if (!object.ActiveSelf()) {
        return;
    }
    for (const auto& c : object.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (graphic == nullptr || !graphic->Enabled() || !graphic->RaycastTarget()) {
            continue;
        }
        const RectTransform* rect = graphic->GetRectTransform();
        if (rect != nullptr && rect->ContainsScreenPoint(point)) {
            hit = &object;
            break;
        }
    }
    // Children overwrite hit after their parent: with siblings A and B both under the point, B
    // beats A, and B's child beats B. They are tested even when the parent's own rectangle missed.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        HitWalk(object.Child(i), point, hit);
    }
}

} // namespace

GameObject* EventSystem::RaycastTop(glm::vec2 screenPoint) const {
    GameObject* best = nullptr;
    int bestOrder = 0;
    // Canvases in the order they were enabled, so a later one wins a tie of sorting order.
    for (const Canvas* canvas : _canvases) {
        // A canvas nested in a root overlay is skipped because the walk from that root reaches its
        // graphics; its own SortingOrder does not affect hits.
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootOverlay()) {
            continue;
        }
        // Equal orders pass, so of orders 0, 5, 5 the last canvas wins if it is hit. bestOrder
        // changes only on a hit, so an empty canvas on top blocks nothing.
        if (best != nullptr && canvas->SortingOrder() < bestOrder) {
            continue;
        }
        GameObject* hit = nullptr;
        HitWalk(canvas->gameObject(), screenPoint, hit);
        if (hit != nullptr) {
            best = hit;
            bestOrder = canvas->SortingOrder();
        }
    }
    return best;
}

GameObject* EventSystem::PressedObject(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    return p != nullptr && p->down ? p->pressed : nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    return p != nullptr && p->down;
}

void EventSystem::AddCanvas(Canvas& canvas) {
    // A repeated call keeps the canvas's place; disabling and enabling it again moves it to the
    // end.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) {
        _canvases.push_back(&canvas);
    }
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

void EventSystem::RelayoutCanvases() {
    for (Canvas* canvas : _canvases) {
        canvas->Relayout();
    }
}

// Blanks entries instead of erasing them, since Send may be walking the same list by index. With
// two handlers on a pressed object, the first call keeps pressed and the second clears it.
void EventSystem::Forget(const EventHandler& handler) {
    for (Pointer& p : _pointers) {
        bool anyLeft = false;
        for (Target& t : p.targets) {
            if (t.handler == &handler) {
                t.handler = nullptr;
                t.component = nullptr;
            }
            anyLeft = anyLeft || t.handler != nullptr;
        }
        if (!anyLeft) {
            // Its object is gone: no click can land on it.
            p.pressed = nullptr;
        }
    }
}

GameObject* FindObjectByPath(std::string_view path) {
    const Engine* engine = Engine::TryCurrent();
    if (engine == nullptr || path.empty()) {
        return nullptr;
    }
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // "HUD/GamePlay" gives root "HUD" and rest "GamePlay". With no slash, or only a trailing one,
    // rest is empty and the root itself is the result.
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& scene : engine->Scenes()) {
        if (!scene->IsLoaded()) {
            continue;
        }
        for (GameObject* root : scene->RootObjects()) {
            if (root->Name() != rootName) {
                continue;
            }
            // A miss moves on to the next root, since several may share a name.
            GameObject* found = rest.empty() ? root : root->Find(rest);
            if (found != nullptr) {
                return found;
            }
        }
    }
    return nullptr;
}

bool ClickByPath(std::string_view path) {
    GameObject* object = FindObjectByPath(path);
    Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
    if (button == nullptr || !button->IsInteractable()) {
        return false;
    }
    // The tap is told before the click, and only once the button is known to accept it, so refused
    // clicks are not reported.
    if (const EventSystem* events = Engine::Current().FindSystem<EventSystem>();
        events != nullptr && events->Tap() != nullptr) {
        events->Tap()->OnClickByPath(path);
    }
    Detail::Guarded([&] { button->Click(); });
    return true;
}

} // namespace Platform
