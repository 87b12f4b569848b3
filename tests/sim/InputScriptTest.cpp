/*
 * Feeds small JSON texts to the input script parser and checks both outcomes. A well-formed text
 * must give typed steps, held in a variant; a malformed one must throw a ScriptError, whose list
 * of problems ProblemsOf hands to the assertions. A table of bad scripts runs through one
 * parameterised test, while separate tests cover several bad steps in one script and a file that
 * cannot be read.
 */
#include "sim/InputScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sim::InputScript;
using Sim::ScriptError;

// An accepted text gives an empty list, so callers test for emptiness before they look at a
// problem. The file name is only a label here, as the text comes from the string; the error cases
// expect it at the start of the message.
std::vector<std::string> ProblemsOf(const std::string& text) {
    try {
        InputScript::Parse(text, "input.json");
    } catch (const ScriptError& e) {
        return e.Problems();
    }
    return {};
}

// The second step is earlier than the first, 0.5 against 1.0, so finding 1.0 at index 0 shows that
// parsing keeps the file's order. The comment line inside the text is tested too: the parser has
// to skip it.
TEST(InputScript, ReadsEveryStepKindInFileOrder) {
    const InputScript script = InputScript::Parse(R"({
        // the panel of a scene without a joystick
        "panel": "HUD/Pad",
        "steps": [
          { "at": 1.0, "stick": [0.0, -1.0], "for": 2.0 },
          { "at": 0.5, "click": "HUD/GamePlay/SettingsButton" },
          { "at": 5.0, "pointer": { "id": 1, "phase": "down", "position": [270, 700] } },
          { "at": 5.5, "pointer": { "id": 1, "phase": "drag", "delta": [0, 40.5] } },
          { "at": 6.0, "pointer": { "id": 1, "phase": "up" } },
          { "at": 6.5, "pointer": { "id": 0, "phase": "up", "position": [3, 4] } },
          { "at": 7.0, "dump": "out/at7.json" }
        ] })",
                                                  "input.json");
    EXPECT_EQ(script.panel, "HUD/Pad");
    ASSERT_EQ(script.steps.size(), 7u);

    // std::get throws when the variant holds another kind, so each of these reads also checks
    // which kind the step became.
    const auto& stick = std::get<Sim::StickStep>(script.steps[0].action);
    EXPECT_EQ(script.steps[0].at, 1.0);
    EXPECT_EQ(stick.axes, glm::vec2(0.0f, -1.0f));
    EXPECT_EQ(stick.duration, 2.0);
    EXPECT_EQ(std::get<Sim::ClickStep>(script.steps[1].action).path, "HUD/GamePlay/SettingsButton");

    const auto& down = std::get<Sim::PointerStep>(script.steps[2].action);
    EXPECT_EQ(down.id, 1);
    EXPECT_EQ(down.phase, Sim::PointerPhase::Down);
    EXPECT_EQ(down.position, glm::vec2(270, 700));
    EXPECT_EQ(std::get<Sim::PointerStep>(script.steps[3].action).delta, glm::vec2(0, 40.5f));
    // A release may come with or without a position, so the field is optional and stays empty when
    // the key is absent instead of turning into (0, 0).
    EXPECT_FALSE(std::get<Sim::PointerStep>(script.steps[4].action).position.has_value());
    EXPECT_EQ(std::get<Sim::PointerStep>(script.steps[5].action).position, glm::vec2(3, 4));
    EXPECT_EQ(script.steps[5].where, "steps[5]");
    EXPECT_EQ(script.steps[6].at, 7.0);
    EXPECT_EQ(std::get<Sim::DumpStep>(script.steps[6].action).file, "out/at7.json");
}

// An empty list is valid, while a script without the key is an error (the NoSteps case). The panel
// may be left out as well.
TEST(InputScript, AnEmptyScriptHasNoSteps) {
    EXPECT_TRUE(InputScript::Parse(R"({ "steps": [] })", "input.json").steps.empty());
}

// One row of the table. The name becomes the end of the test's name, so it must be unique and hold
// only letters, digits and underscores, as googletest demands.
struct BadScript {
    const char* name;
    const char* text;
    const char* problem; // a part of the first problem
};

class InputScriptErrors : public testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrors, NameTheFileTheStepAndTheFault) {
    const std::vector<std::string> problems = ProblemsOf(GetParam().text);
    ASSERT_FALSE(problems.empty()) << "accepted: " << GetParam().text;
    EXPECT_THAT(problems.front(), testing::StartsWith("input.json"));
    EXPECT_THAT(problems.front(), testing::HasSubstr(GetParam().problem));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, InputScriptErrors,
    testing::Values(
        BadScript{"NotJson", R"({ "steps": [ )", "invalid JSON"},
        // A key that ends like an array index must not be taken for one.
        BadScript{"NotJsonAfterAKeyEndingInABracket", R"({ "steps]": ] })", "invalid JSON"},
        BadScript{"NotAnObject", R"([1, 2])", "expected an object"},
        BadScript{"NoSteps", R"({ "panel": "HUD/Pad" })", "missing \"steps\""},
        BadScript{"StepsNotAnArray", R"({ "steps": {} })", "steps: expected an array"},
        BadScript{"UnknownTopLevelKey", R"({ "steps": [], "speed": 2 })", "unknown key 'speed'"},
        BadScript{"UnknownStepKind", R"({ "steps": [ { "at": 1, "jump": true } ] })",
                  "steps[0]: unknown step kind 'jump'"},
        BadScript{"NoStepKind", R"({ "steps": [ { "at": 1 } ] })", "steps[0]: no step kind"},
        BadScript{"TwoStepKinds", R"({ "steps": [ { "at": 1, "click": "A", "stick": [0, 0], "for": 1 } ] })",
                  "more than one step kind"},
        BadScript{"MissingAt", R"({ "steps": [ { "click": "HUD/Button" } ] })", "steps[0]: missing 'at'"},
        BadScript{"NegativeAt", R"({ "steps": [ { "at": -1, "click": "HUD/Button" } ] })", "steps[0].at"},
        BadScript{"StickWithoutFor", R"({ "steps": [ { "at": 1, "stick": [0, 1] } ] })", "needs 'for'"},
        BadScript{"StickOutOfRange", R"({ "steps": [ { "at": 1, "stick": [1.5, 0], "for": 1 } ] })",
                  "steps[0].stick: h and v must each lie in -1..1"},
        BadScript{"StickBelowRange", R"({ "steps": [ { "at": 1, "stick": [0, -1.01], "for": 1 } ] })",
                  "-1..1"},
        BadScript{"StickNotAPair", R"({ "steps": [ { "at": 1, "stick": [1], "for": 1 } ] })",
                  "expected [h, v]"},
        BadScript{"ForOnAClick", R"({ "steps": [ { "at": 1, "click": "A", "for": 1 } ] })",
                  "'for' belongs to stick steps"},
        BadScript{"ClickWithoutPath", R"({ "steps": [ { "at": 1, "click": "" } ] })",
                  "expected an object path"},
        BadScript{"PointerWithoutId", R"({ "steps": [ { "at": 1, "pointer": { "phase": "up" } } ] })",
                  "missing 'id'"},
        BadScript{"PointerUnknownPhase",
                  R"({ "steps": [ { "at": 1, "pointer": { "id": 0, "phase": "hover" } } ] })",
                  "expected down, drag or up"},
        BadScript{"DownWithoutPosition",
                  R"({ "steps": [ { "at": 1, "pointer": { "id": 0, "phase": "down" } } ] })",
                  "needs 'position'"},
        BadScript{"DragWithoutDelta",
                  R"({ "steps": [ { "at": 1, "pointer": { "id": 0, "phase": "drag" } } ] })",
                  "needs 'delta'"},
        BadScript{"NegativePointerId",
                  R"({ "steps": [ { "at": 1, "pointer": { "id": -1, "phase": "up" } } ] })", "pointer.id"},
        BadScript{"DumpWithoutFile", R"({ "steps": [ { "at": 1, "dump": "" } ] })",
                  "steps[0].dump: expected a file name"},
        BadScript{"DumpNotAString", R"({ "steps": [ { "at": 1, "dump": true } ] })", "steps[0].dump"},
        BadScript{"ForOnADump", R"({ "steps": [ { "at": 1, "dump": "d.json", "for": 1 } ] })",
                  "'for' belongs to stick steps"},
        BadScript{"DumpAndClick", R"({ "steps": [ { "at": 1, "dump": "d.json", "click": "A" } ] })",
                  "more than one step kind"},
        BadScript{"RepeatedKey", R"({ "steps": [ { "at": 1, "at": 2, "click": "A" } ] })", "appears twice"}),
    [](const testing::TestParamInfo<BadScript>& p) { return std::string(p.param.name); });

// The good step in the middle adds no problem but still counts, so the third step is named
// steps[2], not steps[1]. A parser that stopped at the first fault would give one problem here.
TEST(InputScript, ReportsEveryBadStepNotOnlyTheFirst) {
    const std::vector<std::string> problems = ProblemsOf(R"({ "steps": [
        { "at": 1, "stick": [2, 0], "for": 1 },
        { "at": 2, "click": "HUD/Ok" },
        { "at": 3, "wave": 1 } ] })");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_THAT(problems[0], testing::HasSubstr("steps[0]"));
    EXPECT_THAT(problems[1], testing::HasSubstr("steps[2]"));
}

// An unreadable file throws the same type as a malformed script, so one catch serves both.
TEST(InputScript, AFileThatCannotBeReadIsAScriptError) {
    EXPECT_THROW(InputScript::Read("/nonexistent/input.json"), ScriptError);
}

} // namespace
