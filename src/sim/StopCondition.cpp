/*
 * Turns the text of a stop condition into a kind, a value and two times, and tests it against what
 * the probe shows. Parsing throws on malformed text, so later steps work with a known kind and
 * finite times of 0 or more. Holds answers for the present moment alone and ignores both times;
 * the watch adds them, keeping for each condition the time since which it has held. Once a
 * condition has fired, the watch keeps that answer for good.
 */
#include "sim/StopCondition.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Sim {

namespace {

constexpr std::string_view Forms = "game=STATE, player=STATE, screen=NAME, staff=STATE or icons";

// The key is looked up first because indexing a constant JSON object by a missing key is not
// allowed. A state that is not a string compares unequal.
bool StateIs(const Json& entry, const std::string& state) {
    return entry.is_object() && entry.contains("state") && entry["state"] == state;
}

// The seconds after a suffix mark, all of the text: 0 or more.
double ReadSeconds(std::string_view text, std::string_view whole) {
    // The whole text must be used up, so "5x" fails although 5 is read. The comparison is written
    // as a negation to refuse "nan" too, and "inf" fails the finite test.
    double seconds = -1.0;
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || last != text.data() + text.size() || !(seconds >= 0.0) ||
        !std::isfinite(seconds)) {
        throw std::invalid_argument("'" + std::string(whole) +
                                    "': expected 0 or more seconds after '@' or '~', got '" +
                                    std::string(text) + "'");
    }
    return seconds;
}

std::string Number(double seconds) {
    char text[32];
    // Drops trailing zeros, so 5.0 gives "5" and 0.1 gives "0.1".
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

} // namespace

StopCondition StopCondition::Parse(std::string_view text) {
    StopCondition condition;
    // The suffixes, in either order, each once: @AFTER and ~HELD.
    const std::size_t first = text.find_first_of("@~");
    // Without a suffix `first` is npos, and the head is then the whole text.
    const std::string_view head = text.substr(0, first);
    bool after = false;
    bool held = false;
    // For "player=PlayerOnItemState@5~0.1" the first round reads "5" between the marks into
    // `after`, the second reads "0.1" up to the end into `held`.
    for (std::size_t mark = first; mark != std::string_view::npos;) {
        const std::size_t next = text.find_first_of("@~", mark + 1);
        bool& seen = text[mark] == '@' ? after : held;
        if (seen) {
            throw std::invalid_argument("'" + std::string(text) + "' gives '" + text[mark] + "' twice");
        }
        seen = true;
        const std::string_view number =
            text.substr(mark + 1, next == std::string_view::npos ? next : next - mark - 1);
        (text[mark] == '@' ? condition.after : condition.held) = ReadSeconds(number, text);
        mark = next;
    }
    // Must match exactly: "icons=3" goes on to the names below and is refused there.
    if (head == "icons") {
        condition.kind = Kind::Icons;
        return condition;
    }
    const std::size_t equals = head.find('=');
    const std::string_view name = head.substr(0, equals);
    // A head without '=' gets an empty value, so "game" alone fails below like "game=". A second
    // '=' stays part of the value.
    const std::string_view value = equals == std::string_view::npos ? "" : head.substr(equals + 1);
    if (name == "game") {
        condition.kind = Kind::Game;
    } else if (name == "player") {
        condition.kind = Kind::Player;
    } else if (name == "screen") {
        condition.kind = Kind::Screen;
    } else if (name == "staff") {
        condition.kind = Kind::Staff;
    } else {
        throw std::invalid_argument("expected " + std::string(Forms) + ", got '" + std::string(text) + "'");
    }
    if (value.empty()) {
        throw std::invalid_argument("'" + std::string(text) + "' names no " +
                                    (condition.kind == Kind::Screen ? "screen" : "state") + " after '='");
    }
    condition.value = std::string(value);
    return condition;
}

// Whatever the probe does not give, or gives in another shape, counts as not holding rather than
// as an error.
bool StopCondition::Holds(const GameProbe& probe) const {
    switch (kind) {
    case Kind::Game: {
        const std::optional<Json> state = probe.GameState();
        return state && *state == value;
    }
    case Kind::Player: {
        const std::optional<Json> player = probe.PlayerGlance();
        return player && StateIs(*player, value);
    }
    case Kind::Screen: {
        const std::optional<Json> screens = probe.Screens();
        if (!screens || !screens->is_array()) {
            return false;
        }
        for (const Json& screen : *screens) {
            if (screen == value) {
                return true;
            }
        }
        return false;
    }
    case Kind::Staff: {
        const std::optional<Json> staff = probe.Staff();
        if (!staff || !staff->is_array()) {
            return false;
        }
        for (const Json& member : *staff) {
            if (StateIs(member, value)) {
                return true;
            }
        }
        return false;
    }
    case Kind::Icons: {
        const std::optional<Json> overlay = probe.Overlay();
        // A missing counter reads as 0, so the condition does not hold.
        return overlay && overlay->is_object() && overlay->value("iconsInFlight", 0) > 0;
    }
    }
    return false;
}

// Puts `after` before `held` whatever order was typed, and leaves out a time of 0.
std::string StopCondition::Text() const {
    std::string text;
    switch (kind) {
    case Kind::Game:
        text = "game=" + value;
        break;
    case Kind::Player:
        text = "player=" + value;
        break;
    case Kind::Screen:
        text = "screen=" + value;
        break;
    case Kind::Staff:
        text = "staff=" + value;
        break;
    case Kind::Icons:
        text = "icons";
        break;
    }
    if (after > 0.0) {
        text += "@" + Number(after);
    }
    if (held > 0.0) {
        text += "~" + Number(held);
    }
    return text;
}

// The sizes come from the member, since the parameter has been moved from by then. This relies on
// `_conditions` being declared before `_since`.
StopWatch::StopWatch(std::vector<StopCondition> conditions)
    : _conditions(std::move(conditions)), _since(_conditions.size()) {}

bool StopWatch::Check(const GameProbe& probe, double now) {
    if (_fired) {
        return true;
    }
    // Frame times are sums of a binary fraction: 0.1 s held is 6 frames at 1/60 s.
    constexpr double Slack = 1e-9;
    for (std::size_t i = 0; i < _conditions.size(); ++i) {
        const StopCondition& condition = _conditions[i];
        if (now + Slack < condition.after || !condition.Holds(probe)) {
            // One frame without the state, or a time before `after`, starts the count anew. With
            // @5~0.1, a state that has held since second 4 counts from 5.0 and fires at 5.1.
            _since[i].reset();
            continue;
        }
        if (!_since[i]) {
            _since[i] = now;
        }
        // With `held` at 0 the difference is already enough in the frame that set the start. If
        // several are due in one frame, the earliest in the list wins.
        if (now - *_since[i] + Slack >= condition.held) {
            _fired = i;
            return true;
        }
    }
    return false;
}

} // namespace Sim
