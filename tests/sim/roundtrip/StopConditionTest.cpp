// The --stop-when conditions: how they are written, and the frame at which a watch over them fires.

#include "sim/StopCondition.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Sim::Json;
using Sim::StopCondition;
using Kind = Sim::StopCondition::Kind;

TEST(StopCondition, ReadsEachFormWithItsDelayAndHold) {
    struct Case {
        const char* text;
        StopCondition expected;
    };
    // The delay after '@' and the hold after '~' may come in either order, and one left out reads
    // as 0: "icons@3" has delay 3 and hold 0, and an empty name because that kind takes none.
    const std::vector<Case> cases = {
        {"game=GameLoadLevelState@1", {Kind::Game, "GameLoadLevelState", 1.0, 0.0}},
        {"player=PlayerOnItemState@5~0.1", {Kind::Player, "PlayerOnItemState", 5.0, 0.1}},
        {"player=PlayerOnItemState~0.1@5", {Kind::Player, "PlayerOnItemState", 5.0, 0.1}},
        {"screen=LevelUpHudMediator", {Kind::Screen, "LevelUpHudMediator", 0.0, 0.0}},
        {"staff=LoaderWalkToItemState~0.5", {Kind::Staff, "LoaderWalkToItemState", 0.0, 0.5}},
        {"icons@3", {Kind::Icons, "", 3.0, 0.0}},
    };
    for (const Case& c : cases) {
        const StopCondition read = StopCondition::Parse(c.text);
        EXPECT_EQ(read, c.expected) << c.text;
        // Writing a condition out and reading it again must give an equal one, so the text in a
        // log can be passed back as an argument.
        EXPECT_EQ(StopCondition::Parse(read.Text()), read) << c.text << " written as " << read.Text();
    }
    // Text() puts the delay before the hold, whatever order was read.
    EXPECT_EQ(StopCondition::Parse("player=PlayerOnItemState~0.1@5").Text(),
              "player=PlayerOnItemState@5~0.1");
}

TEST(StopCondition, RefusesWhatItCannotRead) {
    // In turn: no text, no '=', an empty name, an unknown kind, a name given to icons, an empty
    // delay, a negative delay, a hold that is no number, and repeated delays.
    for (const char* text : {"", "player", "player=", "screens=X", "icons=3", "player=X@", "player=X@-1",
                             "player=X~soon", "screen=X@1@2@3"}) {
        EXPECT_THROW(StopCondition::Parse(text), std::invalid_argument) << text;
    }
    try {
        StopCondition::Parse("people=X");
        // Reached when Parse does not throw; without it the test would pass with no message
        // compared.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "expected game=STATE, player=STATE, screen=NAME, staff=STATE or icons, got "
                               "'people=X'");
    }
}

// What the watch is shown, frame by frame.
class ScriptedProbe final : public Sim::GameProbe {
public:
    std::optional<Json> GameState() const override { return game; }
    // The state is wrapped in an object under "state", the key that player conditions are matched
    // against.
    std::optional<Json> PlayerGlance() const override { return Json{{"state", player}}; }
    std::optional<Json> Screens() const override { return screens; }
    std::optional<Json> Staff() const override { return staff; }
    std::optional<Json> Overlay() const override { return Json{{"iconsInFlight", icons}}; }

    std::string game = "GamePlayState";
    std::string player = "PlayerIdleState";
    Json screens = Json::array();
    Json staff = Json::array();
    int icons = 0;
};

constexpr double Frame = 1.0 / 60.0;

TEST(StopWatch, FiresWhenAConditionHasHeldLongEnoughFromItsDelayOn) {
    ScriptedProbe probe;
    Sim::StopWatch watch({StopCondition::Parse("player=PlayerOnItemState@1~0.1"),
                          StopCondition::Parse("screen=LevelUpHudMediator")});
    int frame = 0;
    // The frame is counted up before the check, so the first check is at 1/60 s and frame n is at
    // n/60 s.
    const auto step = [&] { return watch.Check(probe, ++frame * Frame); };

    probe.player = "PlayerOnItemState";
    // Frame 50 is at 0.83 s: the state has been held far longer than 0.1 s, but the delay of 1 s
    // has not passed.
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(step()) << "before its delay, frame " << frame;
    }
    probe.player = "PlayerIdleState"; // a break: the hold starts again
    EXPECT_FALSE(step());
    probe.player = "PlayerOnItemState";
    // Frames 52 to 60 hold the state again. By frame 60 that is 8 frames, or 0.13 s, so a hold
    // that counted time before the delay would fire here. The 1e-9 keeps rounding in 60 * Frame
    // from adding a step.
    while (frame * Frame < 1.0 - 1e-9) {
        EXPECT_FALSE(step());
    }
    const int first = frame; // it counts from 1.0 s on, this frame
    while (!step()) {
        // Ends the test if the watch does not fire, instead of looping forever.
        ASSERT_LT(frame, 200);
    }
    EXPECT_EQ(frame - first, 6) << "0.1 s held is 6 frames after it first counted";
    ASSERT_NE(watch.Fired(), nullptr);
    EXPECT_EQ(watch.Fired()->Text(), "player=PlayerOnItemState@1~0.1");
    // The state is gone again, yet the result must not go back to false.
    probe.player = "PlayerIdleState";
    EXPECT_TRUE(step()) << "once fired it stays fired";
}

TEST(StopWatch, AnyConditionMayEndTheRunAndTheOneThatDidIsNamed) {
    struct Case {
        const char* name;
        void (*show)(ScriptedProbe&);
        const char* fired;
    };
    const std::vector<Case> cases = {
        {"screen",
         [](ScriptedProbe& p) {
             // The screen waited for is second in the list, so a match on the first entry alone
             // would fail.
             p.screens = Json::array({"GamePlayHudMediator", "LevelUpHudMediator"});
         },
         "screen=LevelUpHudMediator"},
        {"staff",
         [](ScriptedProbe& p) {
             // The braces make an array with one object in it, a single staff member.
             p.staff = Json::array({{{"state", "LoaderWalkToItemState"}}});
         },
         "staff=LoaderWalkToItemState"},
        {"icons", [](ScriptedProbe& p) { p.icons = 2; }, "icons"},
        {"game", [](ScriptedProbe& p) { p.game = "GameLoadLevelState"; }, "game=GameLoadLevelState"},
    };
    for (const Case& c : cases) {
        ScriptedProbe probe;
        Sim::StopWatch watch({StopCondition::Parse("screen=LevelUpHudMediator"),
                              StopCondition::Parse("staff=LoaderWalkToItemState"),
                              StopCondition::Parse("icons"),
                              StopCondition::Parse("game=GameLoadLevelState")});
        // The probe's starting values meet none of the four conditions, so whatever fires at the
        // next frame comes from show. With no delay or hold, one matching frame is enough.
        EXPECT_FALSE(watch.Check(probe, Frame)) << c.name;
        EXPECT_EQ(watch.Fired(), nullptr);
        c.show(probe);
        EXPECT_TRUE(watch.Check(probe, 2 * Frame)) << c.name;
        ASSERT_NE(watch.Fired(), nullptr) << c.name;
        EXPECT_EQ(watch.Fired()->Text(), c.fired);
    }
}

TEST(StopWatch, ASectionTheGameCannotGiveHoldsNothing) {
    // The base class is used as it is, without the sections ScriptedProbe fills in, and one
    // condition of each kind is asked of it.
    const Sim::GameProbe empty;
    Sim::StopWatch watch({StopCondition::Parse("player=PlayerIdleState"), StopCondition::Parse("screen=X"),
                          StopCondition::Parse("staff=X"), StopCondition::Parse("icons"),
                          StopCondition::Parse("game=X")});
    EXPECT_FALSE(watch.Check(empty, Frame));
}

} // namespace
