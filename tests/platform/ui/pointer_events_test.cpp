/*
 * Feeds made-up pointer input to a canvas and checks which object hears it, with what deltas, and
 * what buttons, touches and logs make of it. The fixture puts a recording panel under a corner
 * button; a typical test injects events, runs a frame and then compares the journal and the click
 * count. Screen coordinates have their origin at the bottom left, so the point 490, 900 lies on
 * the button, 100, 100 on the bare panel and 270, 480 in the middle of the screen. Extra widgets
 * are added where stacking matters.
 */
#include "UiFixture.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Platform::GameObject;
using UiTest::Layout;
using UiTest::PointerRecorder;
using UiTest::UiFixture;

// Joins kind and pointer id, so one list shows order, recorder tag and pointer together:
// "upper.down" of pointer 0 becomes "upper.down0".
std::vector<std::string> Kinds(const std::vector<PointerRecorder::Entry>& journal) {
    std::vector<std::string> out;
    for (const auto& e : journal) {
        out.push_back(e.what + std::to_string(e.pointerId));
    }
    return out;
}

// Anchors on opposite corners with no extra size stretch the rectangle over its whole parent,
// which is the 540 x 960 screen for a child of the canvas.
const Layout kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
// 170..370 x 430..530, in the middle of the screen.
const Layout kMiddleBox{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}};
// 440..540 x 860..960, the top-right corner.
const Layout kCornerBox{{1, 1}, {1, 1}, {1, 1}, {100, 100}, {0, 0}};

// A full-screen touch panel, as the joystick sits on, with a button in the top-right corner.
class PointerRouting : public testing::Test {
protected:
    // The panel is made first, so the button is the later sibling and lies on top where the two
    // overlap.
    PointerRouting()
        : panel(ui.Widget("Panel", kFullScreen)), button(ui.Widget("Button", kCornerBox)),
          recorder(panel.AddComponent<PointerRecorder>(&journal)),
          clickable(button.AddComponent<Platform::Button>()) {
        clickable.OnClick.AddListener(this, [this] { ++clicks; });
    }

    void Frame() { ui.engine.Step(); }

    // Declared before ui so that it is destroyed after it: the recorder in ui's scene holds a
    // pointer to this vector. The references below need ui to exist first, as members are set up
    // in this order.
    std::vector<PointerRecorder::Entry> journal;
    UiFixture ui;
    GameObject& panel;
    GameObject& button;
    PointerRecorder& recorder;
    Platform::Button& clickable;
    int clicks = 0;
};

TEST_F(PointerRouting, DragOfPointerZeroReachesTheHandlerWithItsDelta) {
    auto& events = ui.Events();
    events.InjectPointerDown(0, {100, 100});
    events.InjectPointerMove(0, {130, 100});
    Frame();
    events.InjectPointerMove(0, {130, 100}); // no movement: no drag
    // This one is relative: 130, 100 plus 0, 50 gives the position 130, 150 checked below. The
    // release at 130, 160 then carries the remaining delta of 0, 10.
    events.InjectPointerDrag(0, {0, 50});
    events.InjectPointerUp(0, {130, 160});
    Frame();

    ASSERT_THAT(Kinds(journal), testing::ElementsAre("down0", "drag0", "drag0", "up0"));
    EXPECT_EQ(journal[0].delta, glm::vec2(0, 0));
    EXPECT_EQ(journal[1].delta, glm::vec2(30, 0));
    EXPECT_EQ(journal[2].position, glm::vec2(130, 150));
    EXPECT_EQ(journal[2].delta, glm::vec2(0, 50));
    EXPECT_EQ(journal[3].delta, glm::vec2(0, 10));
    for (const auto& e : journal) {
        EXPECT_EQ(e.pressPosition, glm::vec2(100, 100)) << e.what;
    }
}

TEST_F(PointerRouting, EachPointerIsReportedWithItsOwnIdAndDeltas) {
    auto& events = ui.Events();
    events.InjectPointerDown(1, {200, 200});
    events.InjectPointerDown(0, {50, 50});
    events.InjectPointerMove(1, {210, 200});
    events.InjectPointerMove(0, {50, 70});
    events.InjectPointerUp(1);
    Frame();
    // Events of the two pointers come out in the order they went in, and each delta counts from
    // the same pointer's last position: x from 200 to 210 for pointer 1, y from 50 to 70 for
    // pointer 0.
    ASSERT_THAT(Kinds(journal), testing::ElementsAre("down1", "down0", "drag1", "drag0", "up1"));
    EXPECT_EQ(journal[2].delta, glm::vec2(10, 0));
    EXPECT_EQ(journal[3].delta, glm::vec2(0, 20));
    EXPECT_EQ(journal[4].position, glm::vec2(210, 200)) << "released where it last was";
    EXPECT_TRUE(events.IsPointerDown(0));
    EXPECT_FALSE(events.IsPointerDown(1));
}

TEST_F(PointerRouting, DragAndReleaseStayWithThePressedObjectAfterThePointerLeavesIt) {
    auto& events = ui.Events();
    events.InjectPointerDown(0, {100, 100});
    events.InjectPointerMove(0, {490, 900}); // over the button now
    events.InjectPointerUp(0, {490, 900});
    Frame();
    EXPECT_THAT(Kinds(journal), testing::ElementsAre("down0", "drag0", "up0"));
    EXPECT_EQ(clicks, 0) << "the press began on the panel, not on the button";

    // And the other way round: a press on the button released over the panel is no click.
    journal.clear();
    events.InjectPointerDown(0, {490, 900});
    events.InjectPointerUp(0, {100, 100});
    Frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouting, ButtonClicksByPointerAndByPath) {
    auto& events = ui.Events();
    events.InjectPointerDown(3, {490, 900});
    events.InjectPointerMove(3, {495, 905}); // a small slip stays on the button
    events.InjectPointerUp(3, {495, 905});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(journal.empty()) << "the panel under the button hears nothing";

    // A click by path takes effect at once, with no frame in between.
    EXPECT_TRUE(Platform::ClickByPath("HUD/Button"));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(Platform::ClickByPath("HUD/Missing"));
    EXPECT_FALSE(Platform::ClickByPath("HUD/Panel")) << "no button there";
    EXPECT_FALSE(Platform::ClickByPath("Nowhere/Button"));

    // From here the count must stay at 2: pointer, path and direct click are refused while the
    // button is not interactable, and the path also when its object is inactive.
    clickable.SetInteractable(false);
    events.InjectPointerDown(0, {490, 900});
    events.InjectPointerUp(0, {490, 900});
    Frame();
    EXPECT_FALSE(Platform::ClickByPath("HUD/Button"));
    EXPECT_FALSE(clickable.Click());
    clickable.SetInteractable(true);
    button.SetActive(false);
    EXPECT_FALSE(Platform::ClickByPath("HUD/Button"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRouting, ClickByPathLogsAThrowingListenerAndStillReportsTheClick) {
    clickable.OnClick.AddListener(&journal, [] { throw std::runtime_error("listener failed"); });
    Platform::LogCapture log;
    EXPECT_TRUE(Platform::ClickByPath("HUD/Button"));
    // The fixture's counting listener ran too; the exception of the second one went to the log and
    // not to the caller.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Exception, "listener failed"));
}

TEST_F(PointerRouting, TheTopmostGraphicTakesThePress) {
    // Later siblings are drawn over earlier ones; a child over its parent.
    std::vector<PointerRecorder::Entry> boxes;
    auto& lower = ui.Widget("Lower", kMiddleBox);
    lower.AddComponent<PointerRecorder>(&boxes, "lower.");
    auto& upper = ui.Widget("Upper", kMiddleBox);
    upper.AddComponent<PointerRecorder>(&boxes, "upper.");
    auto& events = ui.Events();
    events.InjectPointerDown(0, {270, 480});
    events.InjectPointerUp(0, {270, 480});
    Frame();
    EXPECT_THAT(Kinds(boxes), testing::ElementsAre("upper.down0", "upper.up0"));

    // A label on top without a handler passes the press to its parent's handler.
    boxes.clear();
    auto& label = ui.Widget("Label", kFullScreen, &lower, false);
    label.AddComponent<Platform::Text>();
    // Moving the lower box to the end puts it, and the label that fills it, above the upper box.
    lower.transform().SetAsLastSibling();
    events.InjectPointerDown(0, {270, 480});
    Frame();
    EXPECT_THAT(Kinds(boxes), testing::ElementsAre("lower.down0"));
    // Lifts the pointer before the next part, where another press would otherwise count as a
    // second press of a held pointer.
    events.InjectPointerUp(0, {270, 480});
    Frame();

    // A picture on top that is no raycast target lets the press through; one that is, blocks it.
    boxes.clear();
    auto& cover = ui.Widget("Cover", kFullScreen);
    cover.GetComponent<Platform::Image>()->SetRaycastTarget(false);
    events.InjectPointerDown(0, {270, 480});
    events.InjectPointerUp(0, {270, 480});
    Frame();
    EXPECT_THAT(Kinds(boxes), testing::ElementsAre("lower.down0", "lower.up0"));
    boxes.clear();
    journal.clear();
    // Now the cover takes the press itself. Neither it nor the canvas above it has a handler, so
    // the press ends there and does not fall through to the siblings below.
    cover.GetComponent<Platform::Image>()->SetRaycastTarget(true);
    events.InjectPointerDown(0, {270, 480});
    events.InjectPointerUp(0, {270, 480});
    Frame();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(journal.empty()) << "a modal background shields the panel under it";
}

TEST_F(PointerRouting, AHigherSortingOrderDrawsOverTheHierarchy) {
    std::vector<PointerRecorder::Entry> overlay;
    auto& popupCanvas = GameObject::Create("Popup");
    popupCanvas.AddComponent<Platform::RectTransform>();
    auto& popup = popupCanvas.AddComponent<Platform::Canvas>();
    auto& box = ui.Widget("Box", kMiddleBox, &popupCanvas);
    box.AddComponent<PointerRecorder>(&overlay, "popup.");
    // The first canvas is enabled first, so a tie goes to the popup; a higher order wins outright.
    ui.canvas.GetComponent<Platform::Canvas>()->SetSortingOrder(5);
    auto& events = ui.Events();
    // The middle point is shared by the popup's box and the panel; with the first canvas at order
    // 5 the panel gets the press although the box belongs to the later canvas.
    events.InjectPointerDown(0, {270, 480});
    events.InjectPointerUp(0, {270, 480});
    Frame();
    EXPECT_TRUE(overlay.empty());
    EXPECT_THAT(Kinds(journal), testing::ElementsAre("down0", "up0"));

    popup.SetSortingOrder(6);
    events.InjectPointerDown(0, {270, 480});
    Frame();
    EXPECT_THAT(Kinds(overlay), testing::ElementsAre("popup.down0"));
    EXPECT_EQ(events.PressedObject(0), &box);
}

TEST_F(PointerRouting, ADisabledHandlerHearsNothingEvenMidDrag) {
    auto& events = ui.Events();
    events.InjectPointerDown(0, {100, 100});
    events.InjectPointerMove(0, {120, 100});
    Frame();
    // Switched off between press and release: having been chosen at the press is not enough, the
    // handler must also be enabled when a later event arrives.
    recorder.SetEnabled(false);
    events.InjectPointerMove(0, {140, 100});
    events.InjectPointerUp(0, {140, 100});
    Frame();
    EXPECT_THAT(Kinds(journal), testing::ElementsAre("down0", "drag0"));

    // While disabled it is no handler at all: its panel just blocks.
    events.InjectPointerDown(0, {100, 100});
    Frame();
    EXPECT_EQ(events.PressedObject(0), nullptr);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PointerRouting, AHandlerDestroyedDuringItsPressIsForgotten) {
    auto& events = ui.Events();
    events.InjectPointerDown(0, {100, 100});
    Frame();
    GameObject::Destroy(panel);
    Frame(); // destroyed at the end of this frame
    // The press began on an object that no longer exists; move and release must reach nobody, yet
    // the pointer ends up released. The fixture's panel and recorder references must not be used
    // from here on.
    events.InjectPointerMove(0, {150, 100});
    events.InjectPointerUp(0, {150, 100});
    Frame();
    EXPECT_THAT(Kinds(journal), testing::ElementsAre("down0"));
    EXPECT_FALSE(events.IsPointerDown(0));
}

// Reads the device's touch 0 while it handles a drag, as the joystick does.
class TouchReader : public Platform::Component, public Platform::IDragHandler {
public:
    // Reads the touch from inside the callback, so seen holds the position as of each drag and not
    // just the frame's last one.
    void OnDrag(const Platform::PointerEventData&) override {
        seen.push_back(Platform::Input::GetTouch(0).Position);
        count = Platform::Input::TouchCount();
    }
    std::vector<glm::vec2> seen;
    int count = 0;
};

TEST_F(PointerRouting, TouchesFollowThePointersFrameByFrame) {
    auto& reader = ui.Widget("Reader", kMiddleBox).AddComponent<TouchReader>();
    auto& events = ui.Events();
    using Platform::Input;
    using Platform::TouchPhase;
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

    events.InjectPointerDown(0, {200, 450});
    events.InjectPointerMove(0, {210, 450});
    events.InjectPointerDown(1, {10, 10});
    events.InjectPointerMove(0, {220, 460});
    Frame();
    EXPECT_THAT(reader.seen, testing::ElementsAre(glm::vec2(210, 450), glm::vec2(220, 460)));
    EXPECT_EQ(reader.count, 2);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
    // The finger also moved in this frame, but a new touch stays Began; its delta sums both moves,
    // x from 200 to 220 and y from 450 to 460.
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(20, 10));
    EXPECT_EQ(Input::GetTouch(1).FingerId, 1);

    Frame();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(0, 0));

    events.InjectPointerMove(1, {15, 10});
    events.InjectPointerUp(0, {220, 460});
    // A lifted finger is still listed, as Ended, in the frame of its release and drops out in the
    // next.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Moved);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 1) << "the lifted finger is gone; the other one is now first";
}

TEST_F(PointerRouting, BadEventsAreDroppedOrEndThePressCleanly) {
    auto& events = ui.Events();
    Platform::LogCapture log;
    // A position that is not a number is refused as a press; the three events together may log
    // just one warning.
    events.InjectPointerDown(0, {std::nanf(""), 100});
    events.InjectPointerUp(4, {10, 10});   // never went down
    events.InjectPointerMove(5, {10, 10}); // hovering
    Frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);

    // A second press of a pointer that is still down ends the first without a click.
    events.InjectPointerDown(0, {490, 900});
    events.InjectPointerDown(0, {100, 100});
    events.InjectPointerUp(0, {100, 100});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(Kinds(journal), testing::ElementsAre("down0", "up0"));
}

TEST_F(PointerRouting, FreshFingerIdsDoNotPileUp) {
    auto& events = ui.Events();
    events.InjectPointerDown(0, {100, 100}); // held throughout
    for (int finger = 1; finger <= 200; ++finger) {
        events.InjectPointerDown(finger, {200, 200});
        events.InjectPointerUp(finger, {200, 200});
    }
    events.InjectPointerMove(0, {120, 100});
    Frame();
    // 200 fingers have come and gone besides the held one, so the small bound shows that released
    // pointers are dropped.
    EXPECT_LE(events.TrackedPointers(), 17u);
    EXPECT_TRUE(events.IsPointerDown(0));
    EXPECT_EQ(journal.back().what, "drag");
    EXPECT_EQ(journal.back().delta, glm::vec2(20, 0)) << "the held pointer kept its state";
}

} // namespace
