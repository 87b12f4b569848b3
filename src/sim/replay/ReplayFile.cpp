/*
 * Converts a recorded session between ReplayFileData and a text of JSON lines, in both directions.
 * On reading, ReadReplay passes the non-blank lines, each with its own LineReader, to ReadHeader
 * and then to ReadFrame and ReadEvent, and the first value that breaks a rule ends the reading
 * with a ReplayError. On writing, ReplayWriter puts down the header when it is constructed, then a
 * line per Write, then the end line in Finish. The ToJson overloads and the Read functions must
 * agree on the keys and on what may be left out, so a change on one side needs its counterpart on
 * the other.
 */
#include "sim/replay/ReplayFile.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace Sim::Replay {

namespace {

using Platform::PointerEventKind;

// Used in both directions: NameOf finds the text for a kind, and ReadEvent finds the kind for a
// text. The element count is part of the array's type, so it must grow when a kind is added.
constexpr std::array<std::pair<PointerEventKind, std::string_view>, 5> PointerNames{{
    {PointerEventKind::Down, "down"},
    {PointerEventKind::Move, "move"},
    {PointerEventKind::Drag, "drag"},
    {PointerEventKind::Up, "up"},
    {PointerEventKind::UpInPlace, "upInPlace"},
}};

std::string_view NameOf(PointerEventKind kind) {
    for (const auto& [k, name] : PointerNames) {
        if (k == kind) {
            return name;
        }
    }
    return "down";
}

// One line of the file being read: every problem names the file and the line.
class LineReader {
public:
    LineReader(const std::filesystem::path& file, int line)
        : _where(file.string() + ":" + std::to_string(line)) {}

    // Marked noreturn because it throws, so the callers can use a value right after their check
    // without an else branch.
    [[noreturn]] void Fail(const std::string& problem) const { throw ReplayError(_where + ": " + problem); }

    // The result refers into `object` and is no copy, so it is valid only as long as `object` is.
    // The loops over Field(...).items() rely on this.
    const Json& Field(const Json& object, std::string_view key, const char* what) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            Fail("the field '" + std::string(key) + "' is missing");
        }
        Check(*found, key, what);
        return *found;
    }
    void Check(const Json& value, std::string_view key, const char* what) const {
        // Copied into a std::string so that the comparisons below compare the text and not the
        // addresses of two literals.
        const std::string kind = what;
        // An integer must be written as one: 60 passes, 60.0 is a floating-point value in JSON and
        // is refused. A "number" takes both forms but must be finite. A `what` outside these five
        // kinds matches nothing and so fails.
        const bool ok = (kind == "integer" && value.is_number_integer()) ||
                        (kind == "number" && value.is_number() && std::isfinite(value.get<double>())) ||
                        (kind == "string" && value.is_string()) || (kind == "object" && value.is_object()) ||
                        (kind == "array" && value.is_array());
        if (!ok) {
            Fail("the field '" + std::string(key) + "' must be " + (kind == "integer" ? "an " : "a ") + kind +
                 ", got " + value.dump());
        }
    }
    // A true/false field that may be left out (then `absent`).
    bool OptionalBool(const Json& object, std::string_view key, bool absent) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            return absent;
        }
        // Leaving the field out is allowed, a wrong type is not: 1 or "true" is reported and not
        // converted.
        if (!found->is_boolean()) {
            Fail("the field '" + std::string(key) + "' must be true or false, got " + found->dump());
        }
        return found->get<bool>();
    }
    int Int(const Json& object, std::string_view key) const {
        const Json& value = Field(object, key, "integer");
        // Read as 64 bits first, so that a value too large for int is still seen whole by the
        // range check. 2147483648 is reported here, where a direct read as int would have changed
        // it silently.
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Fail("the field '" + std::string(key) + "' is out of range: " + value.dump());
        }
        return static_cast<int>(number);
    }
    // 64-bit hashes are kept as text of 16 hex digits and not as JSON numbers. ReadHex fills
    // `value` and tells by its result whether the text had that form.
    std::uint64_t Hex(const Json& object, std::string_view key) const {
        std::uint64_t value = 0;
        const Json& text = Field(object, key, "string");
        if (!StateChecksum::ReadHex(text.get_ref<const std::string&>(), value)) {
            Fail("the field '" + std::string(key) + "' must be 16 hex digits, got " + text.dump());
        }
        return value;
    }
    glm::vec2 Vec2(const Json& value, std::string_view key) const {
        // The order of the tests matters: the type and the length are settled before value[0] and
        // value[1] are looked at.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            Fail("the field '" + std::string(key) + "' must be two numbers, got " + value.dump());
        }
        const glm::vec2 v(value[0].get<float>(), value[1].get<float>());
        // Tested after the narrowing to float, because a double such as 1e39 is finite in the file
        // but too large for a float.
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            Fail("the field '" + std::string(key) + "' must be finite, got " + value.dump());
        }
        return v;
    }
    glm::ivec2 Size(const Json& value, std::string_view key) const {
        // The type tests come first, since get on a value that is no number would throw a JSON
        // exception without the file and the line. Both ends are included: [1, 65536] passes, [0,
        // 960] does not.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
            !value[1].is_number_integer() || value[0].get<std::int64_t>() < 1 ||
            value[1].get<std::int64_t>() < 1 || value[0].get<std::int64_t>() > 65536 ||
            value[1].get<std::int64_t>() > 65536) {
            Fail("the field '" + std::string(key) + "' must be two whole numbers from 1 to 65536, got " +
                 value.dump());
        }
        return {value[0].get<int>(), value[1].get<int>()};
    }

private:
    std::string _where;
};

ReplayHeader ReadHeader(const LineReader& in, const Json& line) {
    const Json& format = in.Field(line, "format", "string");
    // The format comes before all else, so that some other JSON file is reported as no replay and
    // not as a replay with a missing field.
    if (format.get<std::string>() != ReplayHeader::Format) {
        in.Fail("not a replay file: the format is " + format.dump() + ", expected \"" +
                std::string(ReplayHeader::Format) + "\"");
    }
    const int version = in.Int(line, "version");
    // Checked before the remaining fields are read, because their meaning depends on the version.
    // It must match exactly: older and newer numbers are both refused.
    if (version != ReplayHeader::Version) {
        in.Fail("version " + std::to_string(version) + " is not known (this build reads version " +
                std::to_string(ReplayHeader::Version) + ")");
    }
    ReplayHeader header;
    header.contentHash = in.Hex(line, "contentHash");
    const Json& seed = in.Field(line, "seed", "integer");
    // Int cannot be used here, as it stops at 2147483647 while a seed uses the full unsigned
    // range. 4294967295 is accepted, 4294967296 is not.
    if (seed.get<std::int64_t>() < 0 || seed.get<std::int64_t>() > 0xffffffffll) {
        in.Fail("the field 'seed' must be a 32-bit unsigned integer, got " + seed.dump());
    }
    header.seed = seed.get<std::uint32_t>();
    header.frameTime = in.Field(line, "frameTime", "number").get<double>();
    // This is a step length in seconds, so zero is refused and a whole second is the longest
    // allowed. ReadFrame holds a frame's own dt to the same range.
    if (!(header.frameTime > 0.0 && header.frameTime <= 1.0)) {
        in.Fail("the field 'frameTime' must lie in (0, 1] seconds, got " + std::to_string(header.frameTime));
    }
    header.checkEvery = in.Int(line, "checkEvery");
    // The interval between checks is counted in frames, so zero or a negative number would have no
    // meaning.
    if (header.checkEvery < 1) {
        in.Fail("the field 'checkEvery' must be 1 or more");
    }
    header.screen = in.Size(in.Field(line, "screen", "array"), "screen");
    for (const auto& [key, value] : in.Field(line, "store", "object").items()) {
        // The JSON type decides which kind of entry is stored: 5 becomes an int and "5" a string,
        // and RestoreStore later calls the setter that fits. Floating-point numbers, booleans,
        // null and nested values are refused.
        if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
            value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
            header.store.push_back({key, value.get<int>()});
        } else if (value.is_string()) {
            header.store.push_back({key, value.get<std::string>()});
        } else {
            in.Fail("the store key '" + key + "' must be a 32-bit integer or a string, got " + value.dump());
        }
    }
    // The whole object may be missing, and so may either field in it. The fallbacks false and true
    // repeat the defaults of ReplayHeader, so the result is the same in both cases; keep the two
    // places in step.
    if (const auto services = line.find("services"); services != line.end()) {
        in.Check(*services, "services", "object");
        header.adOverlayTakesInput = in.OptionalBool(*services, "adOverlayTakesInput", false);
        header.consentAutoAnswer = in.OptionalBool(*services, "consentAutoAnswer", true);
    }
    // Information for a reader of the file, so a value that is no string is passed over and does
    // not stop the replay.
    if (const auto by = line.find("recordedBy"); by != line.end() && by->is_string()) {
        header.recordedBy = by->get<std::string>();
    }
    if (const auto options = line.find("options"); options != line.end()) {
        header.options = *options;
    }
    return header;
}

ReplayEvent ReadEvent(const LineReader& in, const Json& value, std::size_t index) {
    // Names the event by its zero-based position in the messages, since one line can hold many
    // events: the second one is events[1].
    const std::string where = "events[" + std::to_string(index) + "]";
    if (!value.is_object()) {
        in.Fail(where + " must be an object, got " + value.dump());
    }
    ReplayEvent event;
    // The kind of an event is given by which key it has, tested in the order of this chain. If an
    // object held two of these keys, the earlier test would win and the other key would be
    // ignored.
    if (const auto pointer = value.find("pointer"); pointer != value.end()) {
        event.kind = ReplayEvent::Kind::Pointer;
        in.Check(*pointer, where + ".pointer", "string");
        bool known = false;
        for (const auto& [kind, name] : PointerNames) {
            if (pointer->get_ref<const std::string&>() == name) {
                event.pointer.kind = kind;
                known = true;
            }
        }
        if (!known) {
            in.Fail(where + ".pointer: unknown phase " + pointer->dump());
        }
        event.pointer.pointerId = in.Int(value, "id");
        // An upInPlace has no position in the file, so `value` keeps its default of (0, 0). ToJson
        // leaves the field out under the same condition.
        if (event.pointer.kind != PointerEventKind::UpInPlace) {
            event.pointer.value = in.Vec2(in.Field(value, "value", "array"), where + ".value");
        }
    } else if (const auto click = value.find("click"); click != value.end()) {
        event.kind = ReplayEvent::Kind::Click;
        in.Check(*click, where + ".click", "string");
        event.path = click->get<std::string>();
    } else if (const auto scale = value.find("timeScale"); scale != value.end()) {
        event.kind = ReplayEvent::Kind::TimeScale;
        in.Check(*scale, where + ".timeScale", "number");
        event.timeScale = scale->get<float>();
    } else if (const auto screen = value.find("screen"); screen != value.end()) {
        event.kind = ReplayEvent::Kind::Screen;
        event.screen = in.Size(*screen, where + ".screen");
    } else if (value.contains("closeAd")) {
        event.kind = ReplayEvent::Kind::CloseAd;
    } else if (const auto consent = value.find("consent"); consent != value.end()) {
        event.kind = ReplayEvent::Kind::Consent;
        if (!consent->is_boolean()) {
            in.Fail(where + ".consent must be true or false, got " + consent->dump());
        }
        event.consent = consent->get<bool>();
    } else if (const auto state = value.find("appState"); state != value.end()) {
        event.kind = ReplayEvent::Kind::AppState;
        // A Json value that is no string compares unequal to both texts, so a number or null ends
        // up in this error too.
        if (*state != "foreground" && *state != "background") {
            in.Fail(where + ".appState must be \"foreground\" or \"background\", got " + state->dump());
        }
        event.foreground = *state == "foreground";
    } else {
        // An unknown event stops the reading. Skipping it would drop an input of the session, and
        // the replay would part from the recording later with no hint of the cause.
        in.Fail(where +
                " is no known event (pointer, click, timeScale, screen, closeAd, consent, appState): " +
                value.dump());
    }
    return event;
}

ReplayFrame ReadFrame(const LineReader& in, const Json& line, int previous) {
    ReplayFrame frame;
    frame.frame = in.Int(line, "frame");
    // Frame numbers must rise strictly, so a repeated number is refused as well. ReadReplay starts
    // with -1, which lets the first line be frame 0. PlayReplay needs this order, because it walks
    // the frames with one index that only moves forward.
    if (frame.frame <= previous) {
        in.Fail("frame " + std::to_string(frame.frame) + " does not come after frame " +
                std::to_string(previous));
    }
    // Without this field `dt` stays empty, and the player steps by the header's frameTime.
    if (const auto dt = line.find("dt"); dt != line.end()) {
        in.Check(*dt, "dt", "number");
        frame.dt = dt->get<double>();
        if (!(*frame.dt > 0.0 && *frame.dt <= 1.0)) {
            in.Fail("the field 'dt' must lie in (0, 1] seconds, got " + dt->dump());
        }
    }
    if (const auto events = line.find("events"); events != line.end()) {
        in.Check(*events, "events", "array");
        for (std::size_t i = 0; i < events->size(); ++i) {
            frame.events.push_back(ReadEvent(in, (*events)[i], i));
        }
    }
    // A checksum brings its sections with it: once the key is there, "sections" must be there too,
    // while "entries" may be missing.
    if (line.contains("checksum")) {
        Checksum sum;
        sum.total = in.Hex(line, "checksum");
        for (const auto& [name, hash] : in.Field(line, "sections", "object").items()) {
            std::uint64_t value = 0;
            if (!hash.is_string() || !StateChecksum::ReadHex(hash.get_ref<const std::string&>(), value)) {
                in.Fail("sections." + name + " must be 16 hex digits, got " + hash.dump());
            }
            // The list of entry hashes starts empty and is filled below for the sections that have
            // one in the file.
            sum.sections.push_back(SectionHash{name, value, {}});
        }
        if (const auto entries = line.find("entries"); entries != line.end()) {
            in.Check(*entries, "entries", "object");
            for (const auto& [name, text] : entries->items()) {
                // Pointing into the vector is possible because all sections have been added by
                // now; another push_back could move them.
                SectionHash* section = nullptr;
                for (SectionHash& s : sum.sections) {
                    section = s.name == name ? &s : section;
                }
                // The null test must come first, since the last test writes into section->entries.
                // Entries for a name that is not in "sections" therefore fail with the same
                // message as a malformed text.
                if (section == nullptr || !text.is_string() ||
                    !StateChecksum::ReadEntries(text.get_ref<const std::string&>(), section->entries)) {
                    in.Fail("entries." + name + " must be 8 hex digits per entry of a listed section");
                }
            }
        }
        frame.checksum = std::move(sum);
    }
    return frame;
}

} // namespace

Json ToJson(const ReplayHeader& header) {
    Json store = Json::object();
    for (const Platform::KeyValueStore::Entry& entry : header.store) {
        // An int is written as a JSON number and a string as JSON text, which is how ReadHeader
        // tells them apart again.
        if (const int* number = std::get_if<int>(&entry.value)) {
            store[entry.key] = *number;
        } else {
            store[entry.key] = std::get<std::string>(entry.value);
        }
    }
    // Hashes go out through StateChecksum::Hex as text, to match LineReader::Hex, while the seed
    // goes out as a plain number.
    return Json{{"format", ReplayHeader::Format},
                {"version", ReplayHeader::Version},
                {"contentHash", StateChecksum::Hex(header.contentHash)},
                {"seed", header.seed},
                {"frameTime", header.frameTime},
                {"checkEvery", header.checkEvery},
                {"screen", Json::array({header.screen.x, header.screen.y})},
                {"store", std::move(store)},
                {"services", Json{{"adOverlayTakesInput", header.adOverlayTakesInput},
                                  {"consentAutoAnswer", header.consentAutoAnswer}}},
                {"recordedBy", header.recordedBy},
                {"options", header.options}};
}

Json ToJson(const ReplayEvent& event) {
    switch (event.kind) {
    case ReplayEvent::Kind::Pointer: {
        Json json{{"pointer", NameOf(event.pointer.kind)}, {"id", event.pointer.pointerId}};
        // The same condition as in ReadEvent: the other pointer kinds must have a value, or
        // reading the line back would fail.
        if (event.pointer.kind != PointerEventKind::UpInPlace) {
            json["value"] = Json::array({event.pointer.value.x, event.pointer.value.y});
        }
        return json;
    }
    case ReplayEvent::Kind::Click:
        return Json{{"click", event.path}};
    case ReplayEvent::Kind::TimeScale:
        return Json{{"timeScale", event.timeScale}};
    case ReplayEvent::Kind::Screen:
        return Json{{"screen", Json::array({event.screen.x, event.screen.y})}};
    case ReplayEvent::Kind::CloseAd:
        return Json{{"closeAd", true}};
    case ReplayEvent::Kind::Consent:
        return Json{{"consent", event.consent}};
    case ReplayEvent::Kind::AppState:
        return Json{{"appState", event.foreground ? "foreground" : "background"}};
    }
    return Json::object();
}

Json ToJson(const ReplayFrame& frame) {
    // The frame number is the one field that is written unconditionally; the others appear when
    // there is something to say. A frame with no dt, events or checksum becomes {"frame": 7}.
    Json json{{"frame", frame.frame}};
    if (frame.dt) {
        json["dt"] = *frame.dt;
    }
    if (!frame.events.empty()) {
        Json events = Json::array();
        for (const ReplayEvent& event : frame.events) {
            events.push_back(ToJson(event));
        }
        json["events"] = std::move(events);
    }
    if (frame.checksum) {
        json["checksum"] = StateChecksum::Hex(frame.checksum->total);
        Json sections = Json::object();
        for (const SectionHash& section : frame.checksum->sections) {
            sections[section.name] = StateChecksum::Hex(section.hash);
        }
        json["sections"] = std::move(sections);
        Json entries = Json::object();
        for (const SectionHash& section : frame.checksum->sections) {
            // Only sections that have entry hashes are listed, and the key is left out altogether
            // if none has. ReadFrame leaves the lists of the unlisted sections empty, so the frame
            // reads back the same.
            if (!section.entries.empty()) {
                entries[section.name] = StateChecksum::EntriesText(section.entries);
            }
        }
        if (!entries.empty()) {
            json["entries"] = std::move(entries);
        }
    }
    return json;
}

ReplayFileData ReadReplay(const std::filesystem::path& file) {
    // Binary mode leaves line ends as they are in the file. A line that ends in \r\n then keeps
    // its \r, which the blank-line test below allows for and the JSON parser skips as white space.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ReplayError(file.string() + ": cannot be read");
    }
    ReplayFileData data;
    std::string text;
    int number = 0;
    bool header = false;
    // One below the lowest usual frame number, so that frame 0 passes the strict comparison in
    // ReadFrame.
    int previous = -1;
    while (std::getline(in, text)) {
        // Counted before blank lines are skipped, so that the number in a message is the one an
        // editor shows.
        ++number;
        const LineReader line(file, number);
        if (text.empty() || text == "\r") {
            continue;
        }
        // Placed after the blank-line test, so empty lines may follow the end line but content may
        // not.
        if (data.end) {
            line.Fail("a line after the end line");
        }
        Json json;
        try {
            json = Json::parse(text);
        } catch (const Json::exception& e) {
            // Turns the parser's exception into a ReplayError, the type that PlayReplay catches
            // around the reading. A last line that was cut off in the middle of writing ends up
            // here.
            line.Fail(std::string("not a JSON line (damaged or cut short): ") + e.what());
        }
        if (!json.is_object()) {
            line.Fail("expected a JSON object, got " + json.dump());
        }
        // The first line that is not blank is taken as the header, whatever it holds, and
        // ReadHeader refuses it if it is something else.
        if (!header) {
            data.header = ReadHeader(line, json);
            header = true;
        } else if (json.contains("end")) {
            data.end = line.Int(json, "end");
            // The end may equal the last frame listed but not lie before it: after frame 120, an
            // end of 120 or 500 is accepted and 119 is refused. Frames with neither input nor
            // checksum have no line, so a gap is normal.
            if (*data.end < previous) {
                line.Fail("the end, frame " + std::to_string(*data.end) + ", comes before frame " +
                          std::to_string(previous));
            }
        } else {
            data.frames.push_back(ReadFrame(line, json, previous));
            previous = data.frames.back().frame;
        }
    }
    if (!header) {
        throw ReplayError(file.string() + ":1: the file is empty: no header line");
    }
    return data;
}

// Truncates an existing file of that name. The header is flushed at once, so the file can be
// identified even if the session stops before its first checksum.
ReplayWriter::ReplayWriter(const std::filesystem::path& file, const ReplayHeader& header)
    : _file(file), _out(file, std::ios::binary | std::ios::trunc) {
    if (!_out) {
        throw std::runtime_error("cannot write the replay file " + file.string());
    }
    Line(ToJson(header));
    _out.flush();
}

// Closes the stream but writes no end line. A session that goes away without Finish therefore
// leaves a file whose `end` reads as empty, which PlayReplay reports as a warning.
ReplayWriter::~ReplayWriter() = default;

void ReplayWriter::Line(const Json& line) {
    // dump without an indent gives a single line, and a line break inside a string is escaped, so
    // one object is one line, as ReadReplay expects.
    _out << line.dump() << '\n';
}

void ReplayWriter::Write(const ReplayFrame& frame) {
    if (_finished) {
        return;
    }
    Line(ToJson(frame));
    // Flushing here limits what an abrupt stop can cost to the frames after the last checksum,
    // without a flush for each frame.
    if (frame.checksum) {
        _out.flush();
    }
}

void ReplayWriter::Finish(int frames) {
    if (_finished) {
        return;
    }
    // Set before the end line goes out; from here on Write and a second Finish return at once, so
    // nothing can follow the end line.
    _finished = true;
    Line(Json{{"end", frames}});
    _out.close();
}

} // namespace Sim::Replay
