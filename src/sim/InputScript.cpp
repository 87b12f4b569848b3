/*
 * Reads an input script from JSON and checks it strictly before anything is played. Parse walks
 * the document, ReadStep settles the kind of each step, and one reader per kind fills in its
 * action. They share a Problems collector and carry on after most errors, so one run can report
 * many mistakes. A script is returned only when the collector is empty; otherwise its lines leave
 * together in a ScriptError. Steps keep their file order here, and sorting by time is left to the
 * player.
 */
#include "sim/InputScript.h"

#include "platform/resources/ContentPaths.h"
#include "platform/scene/SceneFileReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace Sim {

namespace {

using nlohmann::json;

// Puts line breaks between the problems but none at the end; the result becomes the exception's
// what() text.
std::string Join(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) {
        if (!text.empty()) {
            text += '\n';
        }
        text += p;
    }
    return text;
}

// Collects the problems of one file, each prefixed with the file's label.
class Problems {
public:
    // The label is copied, so the collector does not depend on the caller's view staying alive.
    explicit Problems(std::string_view label) : _label(label) {}

    // With label run.json and where steps[2].at, a line starts "run.json: steps[2].at: ". An empty
    // `where`, used for problems of the whole document, drops the middle part.
    void Add(std::string_view where, std::string_view problem) {
        std::string line = _label + ": ";
        if (!where.empty()) {
            line.append(where).append(": ");
        }
        line.append(problem);
        _lines.push_back(std::move(line));
    }
    // Handed out mutable so that the JSON parser can be given the same list and the lines can be
    // moved into the exception.
    std::vector<std::string>& Lines() { return _lines; }
    bool Empty() const { return _lines.empty(); }

private:
    std::string _label;
    std::vector<std::string> _lines;
};

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

// Numbers in quotes are refused, not converted. `out` may already be overwritten when the result
// is false, so callers must not use it then.
bool ReadNumber(const json& value, double& out) {
    if (!value.is_number()) {
        return false;
    }
    out = value.get<double>();
    return std::isfinite(out);
}

bool ReadVec2(const json& value, glm::vec2& out) {
    if (!value.is_array() || value.size() != 2) {
        return false;
    }
    double x = 0.0;
    double y = 0.0;
    if (!ReadNumber(value[0], x) || !ReadNumber(value[1], y)) {
        return false;
    }
    out = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    // Checked again after narrowing: 1e39 is finite as a double but beyond the range of a float.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// Reading step["stick"] relies on ReadStep having found that key, because operator[] on a const
// json object requires the key to exist. The other readers rely on the same rule for their own
// keys.
bool ReadStick(const json& step, const std::string& where, StickStep& stick, Problems& problems) {
    bool ok = true;
    glm::vec2 axes{0.0f};
    if (!ReadVec2(step["stick"], axes)) {
        problems.Add(where + ".stick",
                     "expected [h, v], two numbers, got " + Platform::Detail::Describe(step["stick"]));
        ok = false;
    } else if (std::fabs(axes.x) > 1.0f || std::fabs(axes.y) > 1.0f) {
        problems.Add(where + ".stick", "h and v must each lie in -1..1, got " + step["stick"].dump());
        ok = false;
    }
    double duration = 0.0;
    // Presence is tested before step["for"] is read. A duration of 0 is accepted and makes a press
    // with an immediate release.
    if (!step.contains("for")) {
        problems.Add(where, "a stick step needs 'for', the seconds it is held");
        ok = false;
    } else if (!ReadNumber(step["for"], duration) || duration < 0.0) {
        problems.Add(where + ".for",
                     "expected seconds, 0 or more, got " + Platform::Detail::Describe(step["for"]));
        ok = false;
    }
    // Filled in even after an error; ReadStep then drops the step because the result is false.
    stick = StickStep{axes, duration};
    return ok;
}

bool ReadClick(const json& step, const std::string& where, ClickStep& click, Problems& problems) {
    const json& path = step["click"];
    // The type test must come first: get_ref throws when the value is not a string.
    if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
        problems.Add(where + ".click", "expected an object path, got " + Platform::Detail::Describe(path));
        return false;
    }
    click.path = path.get<std::string>();
    return true;
}

bool ReadDump(const json& step, const std::string& where, DumpStep& dump, Problems& problems) {
    const json& file = step["dump"];
    // Only a non-empty string is asked for here; whether the file can be written is not checked.
    if (!file.is_string() || file.get_ref<const std::string&>().empty()) {
        problems.Add(where + ".dump", "expected a file name, got " + Platform::Detail::Describe(file));
        return false;
    }
    dump.file = file.get<std::string>();
    return true;
}

bool ReadPointer(const json& step, const std::string& where, PointerStep& pointer, Problems& problems) {
    const json& event = step["pointer"];
    const std::string at = where + ".pointer";
    if (!event.is_object()) {
        problems.Add(at, "expected an object with id, phase and position or delta, got " +
                             Platform::Detail::Describe(event));
        return false;
    }
    bool ok = true;
    // An unknown key is noted but does not stop the reading, so a misspelt "postion" is reported
    // along with the missing position it causes.
    for (const auto& [key, value] : event.items()) {
        if (!IsOneOf(key, {"id", "phase", "position", "delta"})) {
            problems.Add(at, "unknown key '" + key + "'");
            ok = false;
        }
    }
    if (!event.contains("id")) {
        problems.Add(at, "missing 'id'");
        // The range is tested as long long before narrowing to int, so 2147483648 is refused
        // instead of wrapping. A value such as 1.0 is refused as well, since JSON stores it as a
        // float.
        ok = false;
    } else if (!event["id"].is_number_integer() || event["id"].get<long long>() < 0 ||
               event["id"].get<long long>() > std::numeric_limits<int>::max()) {
        problems.Add(at + ".id",
                     "expected a pointer id, 0 or more, got " + Platform::Detail::Describe(event["id"]));
        ok = false;
    } else {
        pointer.id = event["id"].get<int>();
    }

    // The rules for position and delta depend on the phase, so without a valid one the reading
    // stops here.
    if (!event.contains("phase")) {
        problems.Add(at, "missing 'phase' (down, drag or up)");
        return false;
    }
    const json& phase = event["phase"];
    // A phase that is not a string becomes an empty name, which matches none of the three and ends
    // in the error branch.
    const std::string name = phase.is_string() ? phase.get<std::string>() : std::string();
    if (name == "down") {
        pointer.phase = PointerPhase::Down;
    } else if (name == "drag") {
        pointer.phase = PointerPhase::Drag;
    } else if (name == "up") {
        pointer.phase = PointerPhase::Up;
    } else {
        problems.Add(at + ".phase", "expected down, drag or up, got " + Platform::Detail::Describe(phase));
        return false;
    }

    // Position is required for down, optional for up and refused for drag. An up event without one
    // leaves the optional empty, and the player then releases the pointer without giving a point.
    const bool needsPosition = pointer.phase == PointerPhase::Down;
    if (event.contains("position")) {
        glm::vec2 position{0.0f};
        if (pointer.phase == PointerPhase::Drag) {
            problems.Add(at + ".position", "a drag moves by 'delta', not to a position");
            ok = false;
        } else if (!ReadVec2(event["position"], position)) {
            problems.Add(at + ".position", "expected [x, y] in screen pixels, got " +
                                               Platform::Detail::Describe(event["position"]));
            ok = false;
        } else {
            pointer.position = position;
        }
    } else if (needsPosition) {
        problems.Add(at, "a down event needs 'position'");
        ok = false;
    }
    if (pointer.phase == PointerPhase::Drag) {
        if (!event.contains("delta")) {
            problems.Add(at, "a drag event needs 'delta'");
            ok = false;
        } else if (!ReadVec2(event["delta"], pointer.delta)) {
            problems.Add(at + ".delta", "expected [dx, dy] in screen pixels, got " +
                                            Platform::Detail::Describe(event["delta"]));
            ok = false;
        }
    } else if (event.contains("delta")) {
        problems.Add(at + ".delta", "only a drag event takes a delta");
        ok = false;
    }
    return ok;
}

// Appends the step to the script only if it has no problem at all; each path that drops a step
// also adds a problem.
void ReadStep(const json& step, std::size_t index, InputScript& script, Problems& problems) {
    const std::string where = "steps[" + std::to_string(index) + "]";
    if (!step.is_object()) {
        problems.Add(where, "expected an object, got " + Platform::Detail::Describe(step));
        return;
    }
    std::vector<std::string> kinds;
    std::vector<std::string> unknown;
    // The json object iterates its keys in sorted order, not file order, so a step with both stick
    // and click is reported as 'click' and 'stick'.
    for (const auto& [key, value] : step.items()) {
        if (IsOneOf(key, {"stick", "click", "pointer", "dump"})) {
            kinds.push_back(key);
        } else if (!IsOneOf(key, {"at", "for"})) {
            unknown.push_back(key);
        }
    }
    bool ok = true;
    // Without exactly one kind there is no telling which rules apply, so both cases return before
    // the time is looked at. An unknown key is most useful here as a misspelt kind, so the message
    // names it.
    if (kinds.empty()) {
        problems.Add(where, unknown.empty() ? std::string("no step kind (stick, click, pointer or dump)")
                                            : "unknown step kind '" + unknown.front() +
                                                  "' (expected stick, click, pointer or dump)");
        return;
    }
    if (kinds.size() > 1) {
        problems.Add(where, "more than one step kind ('" + kinds[0] + "' and '" + kinds[1] + "')");
        return;
    }
    for (const std::string& key : unknown) {
        problems.Add(where, "unknown key '" + key + "'");
        ok = false;
    }

    ScriptStep parsed;
    parsed.where = where;
    if (!step.contains("at")) {
        problems.Add(where, "missing 'at', the time of the step in seconds");
        ok = false;
    } else if (!ReadNumber(step["at"], parsed.at) || parsed.at < 0.0) {
        problems.Add(where + ".at",
                     "expected seconds, 0 or more, got " + Platform::Detail::Describe(step["at"]));
        ok = false;
    }

    const std::string& kind = kinds.front();
    // Refused rather than ignored, so that nobody expects a click to be held.
    if (kind != "stick" && step.contains("for")) {
        problems.Add(where, "'for' belongs to stick steps");
        ok = false;
    }
    if (kind == "stick") {
        StickStep stick;
        // The reader stands left of && so that it runs even when ok is already false; swapped, an
        // earlier error would hide the problems inside the action.
        ok = ReadStick(step, where, stick, problems) && ok;
        parsed.action = stick;
    } else if (kind == "click") {
        ClickStep click;
        ok = ReadClick(step, where, click, problems) && ok;
        parsed.action = std::move(click);
    } else if (kind == "pointer") {
        PointerStep pointer;
        ok = ReadPointer(step, where, pointer, problems) && ok;
        parsed.action = pointer;
    } else {
        DumpStep dump;
        ok = ReadDump(step, where, dump, problems) && ok;
        parsed.action = std::move(dump);
    }
    if (ok) {
        // As a dropped step makes Parse throw, position i in a returned script is the step
        // labelled steps[i].
        script.steps.push_back(std::move(parsed));
    }
}

} // namespace

// The base class is initialised before the member, so Join reads the list before it is moved away.
ScriptError::ScriptError(std::vector<std::string> problems)
    : std::runtime_error(Join(problems)), _problems(std::move(problems)) {}

InputScript InputScript::Parse(std::string_view text, std::string_view label) {
    Problems problems(label);
    json document;
    // Broken JSON leaves nothing to inspect, so its problems are thrown at once.
    if (!Platform::Detail::ParseJsonText(text, std::string(label), document, problems.Lines())) {
        throw ScriptError(std::move(problems.Lines()));
    }
    InputScript script;
    if (!document.is_object()) {
        problems.Add("", "expected an object with \"steps\", got " + Platform::Detail::Describe(document));
        throw ScriptError(std::move(problems.Lines()));
    }
    // A misspelt top-level key is an error, but the checks below still run and add theirs.
    for (const auto& [key, value] : document.items()) {
        if (!IsOneOf(key, {"steps", "panel"})) {
            problems.Add("", "unknown key '" + key + "'");
        }
    }
    // When the key is absent, script.panel stays empty and the player looks for a joystick in the
    // loaded scenes.
    if (document.contains("panel")) {
        const json& panel = document["panel"];
        if (!panel.is_string() || panel.get_ref<const std::string&>().empty()) {
            problems.Add("panel", "expected an object path, got " + Platform::Detail::Describe(panel));
        } else {
            script.panel = panel.get<std::string>();
        }
    }
    if (!document.contains("steps")) {
        problems.Add("", "missing \"steps\"");
    } else if (!document["steps"].is_array()) {
        problems.Add("steps", "expected an array, got " + Platform::Detail::Describe(document["steps"]));
    } else {
        const json& steps = document["steps"];
        // An empty array passes and gives a script with no steps.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            ReadStep(steps[i], i, script, problems);
        }
    }
    if (!problems.Empty()) {
        throw ScriptError(std::move(problems.Lines()));
    }
    return script;
}

InputScript InputScript::Read(const std::filesystem::path& file) {
    std::string text;
    if (!Platform::ContentPaths::ReadText(file, text)) {
        // An unreadable file raises the same exception type as a faulty script, so callers need
        // only one handler for both.
        throw ScriptError({file.string() + ": cannot read the input script"});
    }
    // The file's path serves as the label, so each problem line names the file it came from.
    return Parse(text, file.string());
}

} // namespace Sim
