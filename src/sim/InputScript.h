#pragma once

// The headless player's hands: a JSON file of timed steps, times in seconds of game time from the
// start of the run.
//
//   { "panel": "HUD/Joystick",                    optional: the stick's panel by object path
//     "steps": [
//       { "at": 1.0, "stick": [0.0, 1.0], "for": 2.0 },
//       { "at": 4.0, "click": "HUD/GamePlay/SettingsButton" },
//       { "at": 5.0, "pointer": { "id": 0, "phase": "down", "position": [270, 700] } },
//       { "at": 5.5, "pointer": { "id": 0, "phase": "drag", "delta": [0, 40] } },
//       { "at": 6.0, "pointer": { "id": 0, "phase": "up", "position": [270, 740] } },
//       { "at": 7.0, "dump": "at7.json" } ] }
//
// `stick` [h, v], each in -1..1, held `for` seconds (0 or more). `click` presses the Button at that
// object path. `pointer` is one raw event: `down` needs a position, `drag` a delta, `up` may give
// the position of the release (left out: where the pointer is). Pointer ids are 0 or more.
// `dump` writes a state dump to that file (relative to the working folder) at the end of the
// frame whose time reaches `at`.
// Comments are allowed, as in content files.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace Sim {

// A script that cannot be used: every problem found, one line each.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(std::vector<std::string> problems);

    const std::vector<std::string>& Problems() const { return _problems; }

private:
    std::vector<std::string> _problems;
};

struct StickStep {
    glm::vec2 axes{0.0f};  // horizontal, vertical
    double duration = 0.0; // seconds held
};

struct ClickStep {
    std::string path;
};

enum class PointerPhase { Down, Drag, Up };

struct PointerStep {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    std::optional<glm::vec2> position; // down: always; up: when given
    glm::vec2 delta{0.0f};             // drag
};

struct DumpStep {
    std::string file;
};

struct ScriptStep {
    double at = 0.0;
    std::variant<StickStep, ClickStep, PointerStep, DumpStep> action;
    // Where the step stands in the file, for messages: "steps[2]".
    std::string where;
};

struct InputScript {
    // The stick's panel by object path; empty: the joystick's own object.
    std::string panel;
    // In file order.
    std::vector<ScriptStep> steps;

    // Throws ScriptError listing every problem; `label` names the file in messages.
    static InputScript Parse(std::string_view text, std::string_view label);
    // Throws ScriptError when the file cannot be read or has problems.
    static InputScript Read(const std::filesystem::path& file);
};

} // namespace Sim
