/*
 * Sets up a live engine with one canvas and gives tests short ways to put widgets on it and to
 * record what the pointer does to them. A test adds widgets through the fixture, injects pointer
 * input into the event system, steps the engine and reads the journal its recorders wrote.
 */
#pragma once

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <vector>

namespace UiTest {

// The defaults make a 100 x 100 box in the middle of the parent. With both anchors equal,
// sizeDelta is the size itself; with anchors spread from 0 to 1 it is added to the parent's size,
// so 0 fills the parent.
struct Layout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 position{0.0f};
};

// A live screen-space canvas named "HUD" on the default 540 x 960 screen.
class UiFixture {
public:
    UiFixture() : canvas(Platform::GameObject::Create("HUD")) {
        canvas.AddComponent<Platform::RectTransform>();
        canvas.AddComponent<Platform::Canvas>();
    }

    // A widget with a rectangle and, by default, an image that catches the pointer.
    Platform::GameObject& Widget(const std::string& name, const Layout& layout,
                                 Platform::GameObject* parent = nullptr, bool image = true) {
        // Without a parent the widget goes straight under the canvas, as its newest child.
        Platform::GameObject& o =
            Platform::GameObject::Create(name, &(parent ? *parent : canvas).transform());
        auto& rect = o.AddComponent<Platform::RectTransform>();
        rect.SetLayout(layout.anchorMin, layout.anchorMax, layout.pivot, layout.sizeDelta, layout.position);
        if (image) {
            o.AddComponent<Platform::Image>();
        }
        return o;
    }

    Platform::EventSystem& Events() { return engine.System<Platform::EventSystem>(); }

    Platform::Engine engine; // first: the canvas is made in it
    Platform::GameObject& canvas;
};

// Writes every pointer event it receives into a shared journal.
class PointerRecorder : public Platform::Component,
                        public Platform::IPointerDownHandler,
                        public Platform::IDragHandler,
                        public Platform::IPointerUpHandler {
public:
    struct Entry {
        std::string what;
        int pointerId;
        glm::vec2 position;
        glm::vec2 delta;
        glm::vec2 pressPosition;
    };
    explicit PointerRecorder(std::vector<Entry>* journal, std::string tag = "")
        : _journal(journal), _tag(std::move(tag)) {}

    void OnPointerDown(const Platform::PointerEventData& e) override { Note("down", e); }
    void OnDrag(const Platform::PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(const Platform::PointerEventData& e) override { Note("up", e); }

private:
    void Note(const char* what, const Platform::PointerEventData& e) {
        // The event is copied into the entry, so the journal stays readable after the event and
        // the recorder are gone. The tag comes first: "lower." and "down" give "lower.down".
        _journal->push_back(Entry{_tag + what, e.PointerId, e.Position, e.Delta, e.PressPosition});
    }
    // Not owned: the vector must outlive the component.
    std::vector<Entry>* _journal;
    std::string _tag;
};

} // namespace UiTest
