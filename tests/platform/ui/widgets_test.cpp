/*
 * Exercises the widgets' behaviour apart from painting: event listeners, calls wired in the scene,
 * slider values, image fill amounts and rich text parsing. Listeners append to a vector, so a test
 * compares the whole sequence of calls, and an extra, missing or misplaced call fails it. Pointer
 * input is injected into the event system and takes effect when the engine steps.
 */
#include "UiFixture.h"

#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using testing::ElementsAre;
using UiTest::Layout;
using UiTest::UiFixture;

// A listener that journals its calls and, when given an event, unsubscribes its own OnClose from
// inside OnStore, which changes the listener list in the middle of a raise.
class Screenish {
public:
    explicit Screenish(std::vector<std::string>* journal, Platform::UIEvent<>* event = nullptr)
        : _journal(journal), _event(event) {}
    void OnClose() { _journal->push_back("close"); }
    void OnStore() {
        _journal->push_back("store");
        if (_event != nullptr) {
            _event->RemoveListener<&Screenish::OnClose>(this);
        }
    }

private:
    std::vector<std::string>* _journal;
    // Null for a listener that should only journal.
    Platform::UIEvent<>* _event;
};

TEST(UIEventListeners, BoundMethodsAreRemovedByTheirOwnerAndMethod) {
    std::vector<std::string> journal;
    Platform::UIEvent<> click;
    Screenish a(&journal, &click);
    Screenish b(&journal);
    click.AddListener<&Screenish::OnStore>(&a); // removes a's OnClose during the raise
    click.AddListener<&Screenish::OnClose>(&a);
    click.AddListener<&Screenish::OnClose>(&b);
    click.Invoke();
    EXPECT_THAT(journal, ElementsAre("store", "close", "close")) << "a raise calls whom it began with";
    journal.clear();
    click.Invoke();
    // OnStore again tries to remove a's OnClose, now gone, and b's OnClose is still called:
    // removal goes by owner as well as by method.
    EXPECT_THAT(journal, ElementsAre("store", "close"));

    click.RemoveListener<&Screenish::OnClose>(&a); // not there any more: nothing happens
    click.RemoveListener<&Screenish::OnStore>(&b); // b never added OnStore
    // Left are a's OnStore and b's OnClose, so neither removal above touched them.
    EXPECT_EQ(click.ListenerCount(), 2u);
    click.AddListener(&b, [&] { journal.push_back("lambda"); });
    click.RemoveListener(&b); // every listener of b, lambda and bound method alike
    journal.clear();
    click.Invoke();
    EXPECT_THAT(journal, ElementsAre("store"));
}

// A scene component whose methods the scene can wire to widget events.
class PackShop : public Platform::Component, public Platform::SceneCallable {
public:
    // The result tells the caller whether the name was known; false is what leads to the logged
    // error in the test below.
    bool CallFromScene(std::string_view method, const Platform::SceneArgument& argument) override {
        if (method == "PurchasePackOneAction") {
            bought.push_back(argument.Int);
            return true;
        }
        if (method == "ChangeQualityLevel") {
            // For a Dynamic call this carries the value the event was raised with, here the
            // slider's.
            quality.push_back(argument.Float);
            return true;
        }
        return false;
    }
    std::vector<int> bought;
    std::vector<float> quality;
};

// The value matters only for the Int kind.
Platform::PersistentCall Wire(Platform::Component* target, std::string method,
                              Platform::PersistentArgument kind, int value = 0) {
    Platform::PersistentCall call;
    call.Target = target;
    call.Method = std::move(method);
    call.Argument = kind;
    call.IntArgument = value;
    return call;
}

TEST(UIEventListeners, SceneWiredCallsRunBeforeCodeListenersAndUnknownMethodsAreReportedOnce) {
    UiFixture ui;
    auto& shop = ui.canvas.AddComponent<PackShop>();
    auto& pack = ui.Widget("Pack", {}).AddComponent<Platform::Button>();
    pack.OnClick.PersistentCalls.push_back(
        Wire(&shop, "PurchasePackOneAction", Platform::PersistentArgument::Int, 500));
    pack.OnClick.PersistentCalls.push_back(Wire(&shop, "NoSuchMethod", Platform::PersistentArgument::Void));
    std::vector<int> order;
    // Records how many purchases exist when the code listener runs: 1 and then 2 if the wired call
    // came first, 0 and then 1 if it came after.
    pack.OnClick.AddListener(&order, [&] { order.push_back(static_cast<int>(shop.bought.size())); });

    Platform::LogCapture log;
    EXPECT_TRUE(pack.Click());
    EXPECT_TRUE(pack.Click());
    EXPECT_THAT(shop.bought, ElementsAre(500, 500));
    EXPECT_THAT(order, ElementsAre(1, 2));
    // Two clicks reach the unknown method twice but log one error, so a bad wiring does not flood
    // the log.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "HUD has no scene method 'NoSuchMethod'"));

    auto& quality = ui.Widget("Quality", {}).AddComponent<Platform::Slider>();
    // The limit is raised first so that 3 is in range; widening the range leaves the value alone
    // and raises nothing.
    quality.SetMaxValue(5);
    quality.OnValueChanged.PersistentCalls.push_back(
        Wire(&shop, "ChangeQualityLevel", Platform::PersistentArgument::Dynamic));
    quality.SetValue(3);
    EXPECT_THAT(shop.quality, ElementsAre(3.0f));
}

TEST(SliderValue, ClampsRoundsAndRaisesOnlyOnChange) {
    UiFixture ui;
    auto& slider = ui.Widget("Level", {}).AddComponent<Platform::Slider>();
    std::vector<float> changes;
    slider.OnValueChanged.AddListener(&changes, [&](float v) { changes.push_back(v); });

    slider.SetWholeNumbers(true);
    slider.SetMinValue(1); // the value 0 moves up to the new limit
    slider.SetMaxValue(4);
    // Rounds to 3, which is then the value the next call is compared with.
    slider.SetValue(2.6f);
    slider.SetValue(3.0f); // same value after rounding: no event
    slider.SetValue(9.0f);
    // Changes the value to 2 silently, so 2 is missing from the expected list.
    slider.SetValueWithoutNotify(2.0f);
    // NaN compares false with both limits and would slip through a plain clamp; the slider must
    // ignore it, keeping 2 and raising nothing.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    slider.SetMaxValue(1.0f); // 2 is out of range now
    EXPECT_THAT(changes, ElementsAre(1.0f, 3.0f, 4.0f, 1.0f));
    EXPECT_EQ(slider.Value(), 1.0f);

    Platform::Slider& empty = ui.Widget("Empty", {}).AddComponent<Platform::Slider>();
    empty.SetMaxValue(0);
    // A range of no width would make the division 0 / 0; the result must be 0 and not NaN.
    EXPECT_EQ(empty.NormalizedValue(), 0.0f);
}

TEST(SliderValue, PressingAndDraggingAlongTheSliderSetsTheValue) {
    UiFixture ui;
    // 170..370 wide, in the middle of the screen.
    auto& object = ui.Widget("Progress", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 40}, {0, 0}});
    auto& slider = object.AddComponent<Platform::Slider>();
    slider.SetMaxValue(20);
    slider.SetWholeNumbers(true);
    auto& events = ui.Events();
    // 50 of the 200 units along the slider is a quarter, and a quarter of 20 is 5.
    events.InjectPointerDown(0, {220, 480});
    ui.engine.Step();
    EXPECT_EQ(slider.Value(), 5.0f);
    events.InjectPointerMove(0, {600, 300}); // past the end, and off the slider
    ui.engine.Step();
    EXPECT_EQ(slider.Value(), 20.0f);
    // The pointer is still down, so this checks a drag in progress: the move to the left end would
    // otherwise set 0.
    slider.SetInteractable(false);
    events.InjectPointerMove(0, {170, 480});
    ui.engine.Step();
    EXPECT_EQ(slider.Value(), 20.0f);
}

TEST(ImageFill, FillAmountStaysWithinZeroAndOne) {
    UiFixture ui;
    auto& bar = ui.Widget("Bar", {}).AddComponent<Platform::Image>();
    // Dividing by a variable yields infinity and NaN as ordinary float results for the cases
    // below.
    const float zero = 0.0f;
    const struct {
        float in;
        float out;
    } cases[] = {{0.8f, 0.8f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {12.0f / zero, 1.0f}, {zero / zero, 0.0f}};
    for (const auto& c : cases) {
        bar.SetFillAmount(c.in);
        // NaN equals nothing, itself included, so the last case passes only if it was really
        // turned into 0.
        EXPECT_EQ(bar.FillAmount(), c.out) << c.in;
    }
}

TEST(RichText, SpriteTagsAreFoundAndEverythingElseIsKept) {
    // Reused for each parse; the counts of 2, 5 and 1 show that a parse replaces the earlier runs.
    std::vector<Platform::TextRun> runs;
    const std::string price = "<sprite=\"CashIcon\" index=0> 1.5k";
    Platform::ParseRichText(price, runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].kind, Platform::TextRun::Kind::Sprite);
    EXPECT_EQ(runs[0].spriteAsset, "CashIcon");
    EXPECT_EQ(runs[0].spriteIndex, 0);
    // A sprite run keeps its tag as written, so the runs joined together give back the source
    // text.
    EXPECT_EQ(runs[0].text, "<sprite=\"CashIcon\" index=0>");
    EXPECT_EQ(runs[1].text, " 1.5k");

    Platform::ParseRichText("Pay <sprite name=\"cash\"> or <SPRITE=3>!", runs);
    // The runs are "Pay ", a sprite, " or ", a sprite and "!". Tag names match in either case, and
    // a bare number is an index.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].spriteName, "cash");
    EXPECT_EQ(runs[3].spriteIndex, 3);
    EXPECT_EQ(runs[4].text, "!");

    // Another tag, a tag never closed, a longer name that starts with sprite, and loose angle
    // brackets: each must stay one run of plain characters.
    for (const char* literal :
         {"a <b>bold</b> move", "broken <sprite=\"x\" tag", "<spritesheet>", "1 < 2 > 0"}) {
        Platform::ParseRichText(literal, runs);
        ASSERT_EQ(runs.size(), 1u) << literal;
        EXPECT_EQ(runs[0].kind, Platform::TextRun::Kind::Characters) << literal;
        EXPECT_EQ(runs[0].text, literal);
    }

    UiFixture ui;
    auto& label = ui.Widget("Price", {}, nullptr, false).AddComponent<Platform::Text>();
    label.SetText(price);
    EXPECT_EQ(label.GetText(), price) << "the text keeps its tags as written";
}

} // namespace
