#pragma once

#include <glm/glm.hpp>

namespace Platform {

class GameObject;

// What a pointer handler is told about one pointer event. Positions are screen pixels from the
// bottom-left corner.
struct PointerEventData {
    int PointerId = 0;
    glm::vec2 Position{0.0f};
    // Movement since the pointer's previous event (zero for a press).
    glm::vec2 Delta{0.0f};
    // Where the pointer went down.
    glm::vec2 PressPosition{0.0f};
    // The object that received the press, or null.
    GameObject* PointerPress = nullptr;
};

// Common base of the pointer handler interfaces. A component implements the interfaces it
// needs; the event system forgets a handler when it is destroyed.
class EventHandler {
public:
    EventHandler() = default;
    virtual ~EventHandler();
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
};

class IPointerDownHandler : public virtual EventHandler {
public:
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

// Every movement of a pressed pointer, sent to the object that received its press.
class IDragHandler : public virtual EventHandler {
public:
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler : public virtual EventHandler {
public:
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// A press and a release over the same object.
class IPointerClickHandler : public virtual EventHandler {
public:
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace Platform
