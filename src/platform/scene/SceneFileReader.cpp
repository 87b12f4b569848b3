/*
 * Reads size-limited JSON content files, parses them while tracking where the parser stands, and
 * copies the values into typed fields, describing problems as lines of text. ReadContentFile gives
 * the bytes, ParseJsonText the JSON tree, and a SceneFileReader then walks one object of fields.
 * It does so in two passes: the reading pass stores plain values and checks the shape of
 * references, the later one resolves the references. Both go through Take, which looks up the next
 * field in the top frame and sets the path that messages use. Frames point into the JSON tree, so
 * the tree must outlive the reader. A successful Begin call needs its End call, and Finish comes
 * after the last field to report keys that were never asked for.
 */
#include "platform/scene/SceneFileReader.h"

#include "platform/resources/ContentError.h"
#include "platform/resources/ContentPaths.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <stdexcept>
#include <system_error>

namespace Platform::Detail {

using nlohmann::json;

namespace {

// "Platform::Transform" reads "Transform" in messages.
std::string_view ShortTypeName(std::string_view name) {
    // The last "::" counts, so "A::B::C" gives "C"; a name without one comes back whole.
    const std::size_t colon = name.rfind("::");
    return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

// Takes both letter cases. The -1 for other characters lies outside 0..15, so callers can test for
// a negative result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ReadHexColor(std::string_view text, Color& out) {
    // The sizes include the '#': 7 is three channels, 9 is four. The size test comes first, so
    // front() is not reached on an empty string.
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') {
        return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // With 7 characters the loop runs for i = 0, 1, 2 and alpha keeps its 1.0; with 9 it also runs
    // for i = 3 and reads text[7] and text[8].
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502; "ff" gives exactly 1.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has proved valid, so a bad colour leaves the caller's value as
    // it was.
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Joins the names in table order for the messages of Enum; an empty table gives an empty string.
std::string EnumNames(std::span<const EnumEntry> entries) {
    std::string names;
    for (const EnumEntry& e : entries) {
        if (!names.empty()) {
            names += ", ";
        }
        names += e.name;
    }
    return names;
}

// A path of many parts (a tree nested far too deep) keeps its two ends in messages:
// "A/B/C/.../X/Y/Z". Each part is written with its separator before it, but the first.
std::string JoinShort(const std::vector<std::string>& parts) {
    constexpr std::size_t ends = 3;
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Up to 7 parts are written whole. With 10 parts, i = 3 writes the dots and jumps to 6,
        // the loop's own step makes it 7, and parts 7, 8 and 9 follow.
        if (parts.size() > ends * 2 + 1 && i == ends) {
            // An index part such as "[4]" has no separator, so the dots stand alone; other parts
            // give their first character, the '/' or '.', before the dots.
            text += !parts[i].empty() && parts[i].front() == '[' ? "..." : parts[i].substr(0, 1) + "...";
            i = parts.size() - ends - 1;
            continue;
        }
        text += parts[i];
    }
    return text;
}

// Where the parser is in the document, followed through its parse events, so that a problem the
// parser itself raises (a value nested too deep, a number beyond double range) names the object
// and the field it sits in. Objects are the entries of "objects" and "children" arrays (and the
// root of a prefab file), named by their "name" (or "prefab") when it came before the problem.
class ParsePosition {
public:
    // True for a prefab file, whose outermost JSON object is itself an object of the tree; false
    // for a scene file, where it only holds the "objects" array.
    explicit ParsePosition(bool rootIsObject) : _rootIsObject(rootIsObject) {}

    // The number of arrays and objects now open; the parse callback compares it with the nesting
    // limit.
    std::size_t Depth() const { return _frames.size(); }

    // A value (object, array or plain) starts where the parser stands.
    void ValueStarts() {
        // The index starts at -1, so the first element makes it 0. This has to run before Open
        // pushes the new frame, or the step would go to the new value instead of the array that
        // holds it.
        if (!_frames.empty() && _frames.back().isArray) {
            ++_frames.back().index;
        }
    }

    // Decides what a new container is from where it sits, since JSON itself does not mark scene
    // objects or components.
    void Open(bool isArray) {
        Frame frame;
        frame.isArray = isArray;
        if (!isArray) {
            if (_frames.empty()) {
                frame.isObject = _rootIsObject;
            } else if (_frames.size() >= 2 && _frames.back().isArray) {
                // The top frame is the array, which has no key; the key that introduced it is one
                // frame below. In {"objects": [{ the frames are the outer object with key
                // "objects" and then the array, so the new entry is a scene object.
                const std::string& key = _frames[_frames.size() - 2].key;
                frame.isObject = key == "objects" || key == "children";
                frame.isComponent = key == "components";
            }
        }
        _frames.push_back(std::move(frame));
    }

    void Close() {
        if (!_frames.empty()) {
            _frames.pop_back();
        }
    }

    void Key(const std::string& key) {
        if (!_frames.empty()) {
            // The key stays until the next one replaces it, so a problem raised while its value is
            // read still names the right field.
            _frames.back().key = key;
        }
    }

    void Value(const json& value) {
        // Plain values are array elements too and have to move the index, even when they are not
        // strings.
        ValueStarts();
        if (_frames.empty() || !value.is_string()) {
            return;
        }
        Frame& top = _frames.back();
        // "name" wins over "prefab" in either order: "prefab" is taken only while no name is
        // known, and "name" replaces whatever is there.
        if ((top.isObject && (top.key == "name" || (top.key == "prefab" && top.name.empty()))) ||
            (top.isComponent && top.key == "type")) {
            top.name = value.get<std::string>();
        }
    }

    std::string ObjectPath() const {
        std::vector<std::string> parts;
        for (const Frame& frame : _frames) {
            if (frame.isObject) {
                // An unnamed object shows as "GameObject", the default name of the file format.
                parts.push_back((parts.empty() ? "" : "/") +
                                (frame.name.empty() ? "GameObject" : frame.name));
            }
        }
        return JoinShort(parts);
    }

    // The keys and indices from the innermost object to where the parser stands.
    std::string Field() const {
        // Ends as the innermost scene object's frame. It stays 0 when there is none, and the path
        // then starts at the root of the document.
        std::size_t first = 0;
        for (std::size_t i = 0; i < _frames.size(); ++i) {
            if (_frames[i].isObject) {
                first = i;
            }
        }
        std::vector<std::string> parts;
        for (std::size_t i = first; i < _frames.size(); ++i) {
            const Frame& frame = _frames[i];
            // For a bad Size in a Shape the parts grow as "components", "[0]", are then replaced
            // by "Shape", and end as "Shape.Size". If "type" has not been read yet, the
            // replacement is skipped and the result is "components[0].fields.Size".
            if (frame.isArray) {
                // An array that was just opened still has index -1 and is shown as element 0.
                parts.push_back("[" + std::to_string(frame.index < 0 ? 0 : frame.index) + "]");
            } else if (frame.isComponent && frame.key == "fields" && !frame.name.empty()) {
                // A component's fields read as the scene reader names them: "Shape.Size".
                parts.assign(1, frame.name);
            } else if (!frame.key.empty()) {
                parts.push_back((parts.empty() ? "" : ".") + frame.key);
            }
        }
        return JoinShort(parts);
    }

private:
    // One open JSON array or object. isObject and isComponent exclude each other, as they depend
    // on different keys of the enclosing object.
    struct Frame {
        bool isArray = false;
        bool isObject = false;    // a scene object's entry
        bool isComponent = false; // a component's entry
        std::string key;          // the last key read (objects)
        long index = -1;          // the element being read (arrays)
        std::string name;         // an object's name, a component's type
    };

    bool _rootIsObject;
    // Outermost container first; empty before the root opens and after it closes, and for a
    // document that is one plain value.
    std::vector<Frame> _frames;
};

// Thrown from the parse callback to stop at a value nested too deep.
struct TooDeep {};

} // namespace

// Empty parts are left out together with their colon, so a full line reads "hall.json: Hall/Door:
// Shape.Size: unknown field" and one without an object path simply skips it. The owner of the site
// is not written here, because SceneFileReader already begins its path with it.
std::string FormatProblem(const FieldSite& site, std::string_view where, std::string_view problem) {
    std::string text;
    for (const std::string_view part : {std::string_view(site.file), std::string_view(site.object), where}) {
        if (!part.empty()) {
            text += part;
            text += ": ";
        }
    }
    text += problem;
    return text;
}

std::string Describe(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case json::value_t::string: {
        std::string text = value.dump();
        // The length includes the quotes that dump() adds. A longer string keeps 37 characters
        // plus the dots, 40 in total, and so loses its closing quote.
        if (text.size() > 40) {
            text = text.substr(0, 37) + "...";
        }
        return "string " + text;
    }
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    // Signed, unsigned and floating-point numbers, which the library keeps as separate types, end
    // up here.
    default:
        return "number " + value.dump();
    }
}

// Returns true only for a valid document without repeated keys; on false at least one line has
// been added to `problems`. Callers must go by the result and not by `out`, which is already
// filled when repeated keys are the only problem.
bool ParseJsonText(std::string_view text, const std::string& label, json& out,
                   std::vector<std::string>& problems, bool rootIsObject) {
    // The JSON library keeps the last of repeated keys; a repeated key is reported instead, so
    // no value written in a file is dropped unseen.
    std::vector<std::set<std::string, std::less<>>> openObjects;
    bool repeated = false;
    ParsePosition position(rootIsObject);
    // Runs after the parser has been stopped. The position is still that of the offending value,
    // because its index was advanced but its frame was not opened.
    const auto depthProblem = [&] {
        const std::string limit = std::to_string(SceneFile::MaxNestingDepth);
        problems.push_back(FormatProblem(
            FieldSite{label, position.ObjectPath(), ""}, position.Field(),
            "the value is nested more than " + limit +
                " levels deep; a content file nests objects and arrays at most " + limit + " levels"));
    };
    // Called by the parser for each event. Position and openObjects have to follow the events
    // exactly, or messages would name the wrong place.
    const auto watch = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            position.ValueStarts();
            // Checked before Open: with 128 containers open, the next one would be level 129.
            // Throwing is how the callback ends the parse at once; returning false would only drop
            // the value and read on.
            if (position.Depth() >= static_cast<std::size_t>(SceneFile::MaxNestingDepth)) {
                throw TooDeep{};
            }
            position.Open(event == json::parse_event_t::array_start);
            if (event == json::parse_event_t::object_start) {
                // Only objects get a key set, so the last set belongs to the object whose key
                // comes next, even after an array inside it has closed.
                openObjects.emplace_back();
            }
            break;
        case json::parse_event_t::object_end:
            if (!openObjects.empty()) {
                openObjects.pop_back();
            }
            position.Close();
            break;
        case json::parse_event_t::array_end:
            position.Close();
            break;
        case json::parse_event_t::key: {
            const std::string& key = parsed.get_ref<const std::string&>();
            position.Key(key);
            // insert() gives false for a key that is already in the set. Parsing goes on, so
            // further repeated keys are reported in the same run.
            if (!openObjects.empty() && !openObjects.back().insert(key).second) {
                problems.push_back(FormatProblem(FieldSite{label, position.ObjectPath(), ""},
                                                 position.Field(),
                                                 "key '" + key + "' appears twice in one object"));
                repeated = true;
            }
            break;
        }
        case json::parse_event_t::value:
            position.Value(parsed);
            break;
        }
        // False would make the library leave the value out of the tree.
        return true;
    };
    // Gives a plainer message than the parser's. A file that holds nothing but comments passes
    // this test and is refused by the parser instead.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        problems.push_back(label + ": the file is empty; a content file holds one JSON value");
        return false;
    }
    try {
        // The last two arguments let the parser throw on errors and skip comments.
        out = json::parse(text.begin(), text.end(), watch, true, true);
        return !repeated;
    } catch (const TooDeep&) {
        depthProblem();
        return false;
    } catch (const json::out_of_range& e) {
        // A number beyond double range, such as 1e999: the parser stands where it would start.
        std::string what = e.what();
        // The library quotes the number in its message, as in "number overflow parsing '1e999'";
        // the text between the first and last quote is the number as written.
        const std::size_t open = what.find('\'');
        const std::size_t close = what.rfind('\'');
        const std::string token =
            open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : "";
        // No value event came for the failing number, so the index is moved here: in [1, 1e999] it
        // goes from 0 to 1.
        position.ValueStarts();
        problems.push_back(FormatProblem(FieldSite{label, position.ObjectPath(), ""}, position.Field(),
                                         "number " + token + " is out of range"));
        return false;
    } catch (const json::parse_error& e) {
        // e.byte counts the characters read, the offending one included.
        const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        std::string what = e.what();
        // Drops the library's prefix up to the first ": " after "parse error", including its own
        // line and column, as the file label carries these already. A message of another form
        // stays whole.
        if (const std::size_t p = what.find("parse error"); p != std::string::npos) {
            if (const std::size_t colon = what.find(": ", p); colon != std::string::npos) {
                what = what.substr(colon + 2);
            }
        }
        // The parser quotes what it read last, which may hold bytes that are not UTF-8 or not
        // printable; the message shows them as \xNN so that it stays one readable line.
        std::string shown;
        for (const char c : what) {
            // A plain char may be negative, which would pass for a control character and give a
            // negative index into the hex digits; as unsigned, 0xc3 becomes \xc3.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x7f) {
                static constexpr char hex[] = "0123456789abcdef";
                shown += "\\x";
                shown += hex[byte >> 4];
                shown += hex[byte & 0xf];
            } else {
                shown += c;
            }
        }
        // Inside an array the parser may have failed on the element after the last one it
        // reported, so the message names the array and leaves the element to the line and column.
        // (A key of its own may end in ']' too, with no index before it.)
        std::string field = position.Field();
        // "tags[2]" becomes "tags" and "grid[1][2]" becomes "grid[1]". A bare "[0]" becomes empty,
        // and FormatProblem then leaves the field out.
        if (const std::size_t index = field.rfind('[');
            !field.empty() && field.back() == ']' && index != std::string::npos) {
            field.erase(index);
        }
        problems.push_back(FormatProblem(
            FieldSite{label + ":" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1),
                      position.ObjectPath(), ""},
            field, "invalid JSON: " + shown));
        return false;
    }
}

// On false `why` holds the reason, and `missing` is true only when nothing exists at the path, not
// when it could not be examined. `text` counts only on true: a failure during the read leaves part
// of the file in it.
bool ReadContentFile(const std::filesystem::path& file, std::string& text, std::string& why, bool& missing) {
    missing = false;
    std::error_code error;
    // Follows symbolic links, so the checks below judge what the path leads to. With the error
    // code it reports failure without throwing.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        missing = status.type() == std::filesystem::file_type::not_found;
        why = missing ? "no such file" : error.message();
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        why = "it is a folder";
        return false;
    }
    // Pipes and devices have no fixed length, and opening or reading one could block.
    if (!std::filesystem::is_regular_file(status)) {
        why = "it is not a regular file";
        return false;
    }
    if (std::string outside; !ContentPaths::LiesInside(file, outside)) {
        why = "it lies outside the content folder (it leads to " + outside + ")";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // Refuses a large file before reading it. A failed size query is not an error here, since the
    // read loop checks the limit again.
    if (!error && size > static_cast<std::uintmax_t>(SceneFile::MaxFileBytes)) {
        why = "it is " + std::to_string(size) + " bytes long; a content file holds at most " +
              std::to_string(SceneFile::MaxFileBytes) + " bytes";
        return false;
    }
    // Cleared so that a value left by an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    // The deleter closes the file on each return below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) {
        why = errno != 0 ? std::generic_category().message(errno) : "it cannot be opened";
        return false;
    }
    text.clear();
    char buffer[1 << 14];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        text.append(buffer, read);
        // The file may have grown since its size was taken. Checking after each block keeps the
        // text at most one 16 KiB buffer over the limit.
        if (text.size() > static_cast<std::size_t>(SceneFile::MaxFileBytes)) {
            why = "it is longer than " + std::to_string(SceneFile::MaxFileBytes) +
                  " bytes; a content file holds at most that";
            return false;
        }
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    if (std::ferror(in.get()) != 0) {
        why = errno != 0 ? std::generic_category().message(errno) : "a read failed";
        return false;
    }
    return true;
}

// On false, badIndex tells two cases apart: npos means the value is not an array of `count`
// elements, anything else is the element at fault. `out` may be partly written by then, so callers
// pass a temporary.
bool ReadFloats(const json& node, std::size_t count, float* out, std::size_t& badIndex) {
    badIndex = std::string::npos;
    if (!node.is_array() || node.size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!node[i].is_number()) {
            badIndex = i;
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = node[i].get<float>();
        // A number can be valid as a double and still too large for a float: 1e39 turns infinite
        // here.
        if (!std::isfinite(out[i])) {
            badIndex = i;
            return false;
        }
    }
    return true;
}

// Expects the badIndex that ReadFloats gave for the same node. For [1, "a", 3] in Size it is 1, so
// `where` becomes "Size[1]" and the text speaks of that element; for npos `where` stays and the
// text speaks of the whole value.
std::string FloatsProblem(const json& node, std::size_t badIndex, std::string_view shape,
                          std::string& where) {
    if (badIndex == std::string::npos) {
        return "expected " + std::string(shape) + ", got " + Describe(node);
    }
    where += "[" + std::to_string(badIndex) + "]";
    if (!node[badIndex].is_number()) {
        return "expected a number, got " + Describe(node[badIndex]);
    }
    return "number " + node[badIndex].dump() + " is out of range for a float";
}

SceneFileReader::SceneFileReader(const json& fields, Pass pass, FieldSite site,
                                 std::vector<std::string>& problems, ReferenceScope* scope)
    : _pass(pass), _site(std::move(site)), _problems(problems), _scope(scope) {
    // The owner is the fixed start of the path. The root frame remembers its length, and Take cuts
    // back to it before adding a field name.
    _path = _site.owner;
    _frames.push_back(Frame{&fields, _path.size()});
}

void SceneFileReader::Finish() {
    // Unknown keys are reported in the reading pass alone, so they do not appear twice. The root
    // can be judged only when the nested frames have been closed.
    if (Reading() && _frames.size() == 1) {
        ReportUnread(_frames.front());
    }
}

// Finds the value of the next field and points the path at it, also when there is no value. A null
// pointer means the field was left out, and callers then keep the current value; a JSON null is a
// real node.
const json* SceneFileReader::Take(std::string_view name) {
    Frame& top = _frames.back();
    // Removes what the previous field added: "Shape.Size" is cut to "Shape" before ".Color" is
    // appended.
    _path.resize(top.pathLength);
    if (top.node->is_array()) {
        // Elements go by order and the name is ignored. Each call moves on by one, so fields must
        // be visited in the same order in both passes.
        const std::size_t index = top.nextIndex++;
        _path += '[';
        _path += std::to_string(index);
        _path += ']';
        return index < top.node->size() ? &(*top.node)[index] : nullptr;
    }
    if (!_path.empty()) {
        _path += '.';
    }
    _path += name;
    if (!top.node->is_object()) {
        return nullptr;
    }
    const auto it = top.node->find(std::string(name));
    if (it == top.node->end()) {
        return nullptr;
    }
    // Marked as soon as it is found, so a field of the wrong type gives its own message and not
    // "unknown field" as well.
    top.consumed.emplace_back(name);
    return &*it;
}

void SceneFileReader::Report(std::string_view problem) {
    // Uses the path of the last Take, so a problem has to be reported before the next field is
    // taken.
    _problems.push_back(FormatProblem(_site, _path, problem));
}

void SceneFileReader::ReportFloats(const json& node, std::size_t badIndex, std::string_view shape) {
    // Works on a copy, so the element index does not stay in the reader's path.
    std::string where = _path;
    const std::string problem = FloatsProblem(node, badIndex, shape, where);
    _problems.push_back(FormatProblem(_site, where, problem));
}

void SceneFileReader::ReportUnread(const Frame& frame) {
    // Array elements have no names to check, so only objects can have unknown fields.
    if (!frame.node->is_object()) {
        return;
    }
    // The path may still end in the last field taken; cutting it to the frame's length gives the
    // path of the object itself.
    const std::string base = _path.substr(0, std::min(frame.pathLength, _path.size()));
    for (const auto& [key, value] : frame.node->items()) {
        if (std::find(frame.consumed.begin(), frame.consumed.end(), key) == frame.consumed.end()) {
            _problems.push_back(FormatProblem(_site, base.empty() ? key : base + "." + key, "unknown field"));
        }
    }
}

void SceneFileReader::Bool(std::string_view name, bool& value) {
    // Take runs in the resolving pass too, though no plain value is stored there: inside an array
    // it advances the element index, which later references depend on. The other plain field
    // methods do the same.
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    if (!node->is_boolean()) {
        Report("expected true or false, got " + Describe(*node));
        return;
    }
    value = node->get<bool>();
}

// Leaves `value` untouched on failure. A number written with a fraction or exponent, such as 1.0,
// is not an integer to the library and is refused.
bool SceneFileReader::ReadInt(const json& node, int& value) {
    if (!node.is_number_integer()) {
        Report("expected an integer, got " + Describe(node));
        return false;
    }
    // The parser stores non-negative integers as unsigned. Reading 18446744073709551615 as signed
    // would give -1 and pass the range test, so each kind is compared in its own type.
    const bool fits =
        node.is_number_unsigned()
            ? node.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : node.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  node.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        Report("integer " + node.dump() + " does not fit in 32 bits");
        return false;
    }
    value = static_cast<int>(node.get<std::int64_t>());
    return true;
}

void SceneFileReader::Int(std::string_view name, int& value) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    ReadInt(*node, value);
}

void SceneFileReader::IntInRange(std::string_view name, int& value, int min, int max) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    // Read into a local first, so a number outside the range does not reach the field. Both limits
    // are allowed values.
    int read = 0;
    if (!ReadInt(*node, read)) {
        return;
    }
    if (read < min || read > max) {
        Report(std::to_string(read) + " is out of range: it must be from " + std::to_string(min) + " to " +
               std::to_string(max));
        return;
    }
    value = read;
}

void SceneFileReader::Float(std::string_view name, float& value) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    // Integers count as numbers too, so 5 is as good as 5.0.
    if (!node->is_number()) {
        Report("expected a number, got " + Describe(*node));
        return;
    }
    const float f = node->get<float>();
    if (!std::isfinite(f)) {
        Report("number " + node->dump() + " is out of range for a float");
        return;
    }
    value = f;
}

void SceneFileReader::String(std::string_view name, std::string& value) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    if (!node->is_string()) {
        Report("expected a string, got " + Describe(*node));
        return;
    }
    value = node->get<std::string>();
}

void SceneFileReader::Vec2(std::string_view name, glm::vec2& value) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    // Filled apart from the field, so a bad second element does not leave a half-changed vector.
    float v[2];
    std::size_t bad = 0;
    if (!ReadFloats(*node, 2, v, bad)) {
        ReportFloats(*node, bad, "[x, y]");
        return;
    }
    value = {v[0], v[1]};
}

void SceneFileReader::Vec3(std::string_view name, glm::vec3& value) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    float v[3];
    std::size_t bad = 0;
    if (!ReadFloats(*node, 3, v, bad)) {
        ReportFloats(*node, bad, "[x, y, z]");
        return;
    }
    value = {v[0], v[1], v[2]};
}

void SceneFileReader::ColorValue(std::string_view name, Color& value) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    // Alpha starts at 1 and stays so when only three channels are given.
    float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // A string that is no valid hex colour falls through; ReadFloats then refuses it as not being
    // an array, which leads to the message with the accepted forms.
    if (node->is_string() && ReadHexColor(node->get_ref<const std::string&>(), value)) {
        return;
    }
    std::size_t bad = std::string::npos;
    // Three channels only for an array of exactly three. Other sizes are held against four, so 2
    // or 5 elements fail as a wrong shape.
    const std::size_t count = node->is_array() && node->size() == 3 ? 3 : 4;
    if (ReadFloats(*node, count, v, bad)) {
        value = Color{v[0], v[1], v[2], v[3]};
        return;
    }
    ReportFloats(*node, bad, "a colour [r, g, b, a] or \"#rrggbb(aa)\"");
}

void SceneFileReader::Enum(std::string_view name, int& value, std::span<const EnumEntry> entries) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    if (!node->is_string()) {
        Report("expected one of " + EnumNames(entries) + ", got " + Describe(*node));
        return;
    }
    const std::string& text = node->get_ref<const std::string&>();
    for (const EnumEntry& e : entries) {
        // The name must match exactly, including letter case; the enum's number is not accepted in
        // its place.
        if (e.name == text) {
            value = e.value;
            return;
        }
    }
    Report("unknown enum name '" + text + "' (one of " + EnumNames(entries) + ")");
}

// Checks the form alone, without looking anything up, so it can run before the objects exist. Null
// passes even without a scope, since it needs no lookup.
bool SceneFileReader::CheckReferenceShape(const json& node) {
    if (node.is_null()) {
        return true;
    }
    if (_scope == nullptr) {
        Report("an asset record cannot reference objects or components");
        return false;
    }
    if (node.is_string() && !node.get_ref<const std::string&>().empty()) {
        return true;
    }
    // The size test refuses extra keys beside "prefab".
    if (node.is_object() && node.size() == 1 && node.contains("prefab") && node["prefab"].is_string()) {
        return true;
    }
    Report("expected an id, {\"prefab\": name} or null, got " + Describe(node));
    return false;
}

// Fills `target` only on true. A wrong shape fails silently, as the reading pass has reported it
// already; an unknown id or prefab is reported here.
bool SceneFileReader::ResolveTarget(const json& node, IdTarget& target, bool& isPrefab) {
    if (_scope == nullptr) {
        return false;
    }
    isPrefab = node.is_object();
    if (isPrefab) {
        if (!node.contains("prefab") || !node["prefab"].is_string()) {
            return false;
        }
        std::string problem;
        GameObject* root = _scope->FindPrefab(node["prefab"].get_ref<const std::string&>(), problem);
        if (root == nullptr) {
            Report(problem);
            return false;
        }
        // A null component marks the target as an object, which is how ObjectRef and ComponentRef
        // tell the two apart.
        target = IdTarget{root, nullptr};
        return true;
    }
    if (!node.is_string()) {
        return false;
    }
    const std::string& id = node.get_ref<const std::string&>();
    const IdTarget* found = _scope->FindId(id);
    if (found == nullptr) {
        Report("dangling reference '" + id + "': no object or component has this id");
        return false;
    }
    target = *found;
    return true;
}

// Returns the node only when `target` is filled. `isNull` separates a written null, which clears
// the field, from a field left out, which keeps its value.
const json* SceneFileReader::TakeReference(std::string_view name, IdTarget& target, bool& isPrefab,
                                           bool& isNull) {
    isNull = false;
    const json* node = Take(name);
    if (node == nullptr) {
        return nullptr;
    }
    // The first pass only checks the shape; references resolve once the whole tree exists.
    if (Reading()) {
        CheckReferenceShape(*node);
        return nullptr;
    }
    if (node->is_null()) {
        isNull = true;
        return nullptr;
    }
    return ResolveTarget(*node, target, isPrefab) ? node : nullptr;
}

void SceneFileReader::ObjectRef(std::string_view name, GameObject*& value) {
    IdTarget target;
    bool isPrefab = false;
    bool isNull = false;
    const json* node = TakeReference(name, target, isPrefab, isNull);
    if (isNull) {
        value = nullptr;
    }
    if (node == nullptr) {
        return;
    }
    // The id of a component does not stand for the object that carries it. Such a target can come
    // only from a string id, so reading the node as a string below holds.
    if (target.component != nullptr) {
        Report("reference '" + node->get<std::string>() + "' is a " +
               ComponentRegistry::Instance().NameOf(*target.component) + " component, expected an object");
        return;
    }
    value = target.object;
}

void SceneFileReader::ComponentRef(std::string_view name, Component*& value, const ComponentType& type) {
    IdTarget target;
    bool isPrefab = false;
    bool isNull = false;
    const json* node = TakeReference(name, target, isPrefab, isNull);
    if (isNull) {
        value = nullptr;
    }
    if (node == nullptr) {
        return;
    }
    const std::string_view wanted = ShortTypeName(type.name);
    // The node is an object for a prefab and a string for an id; reading it as the other kind
    // would throw.
    const std::string label = isPrefab ? "prefab '" + (*node)["prefab"].get<std::string>() + "'"
                                       : "'" + node->get<std::string>() + "'";
    if (target.component != nullptr) {
        if (!type.accepts(target.component)) {
            Report("reference " + label + " is a " + ComponentRegistry::Instance().NameOf(*target.component) +
                   ", expected a " + std::string(wanted));
            return;
        }
        value = target.component;
        return;
    }
    // An object stands for its first component of the accepted type: with two of that type, the
    // earlier in the list is taken.
    for (const auto& c : target.object->Components()) {
        if (type.accepts(c.get())) {
            value = c.get();
            return;
        }
    }
    Report("reference " + label + " is an object without a " + std::string(wanted));
}

void SceneFileReader::Asset(std::string_view name, std::string& assetName, std::shared_ptr<const void>& asset,
                            AssetLoadFn load) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    // Null and the empty string both mean no asset, and clear the name and the pointer together.
    if (node->is_null() || (node->is_string() && node->get_ref<const std::string&>().empty())) {
        assetName.clear();
        asset.reset();
        return;
    }
    if (!node->is_string()) {
        Report("expected an asset name, got " + Describe(*node));
        return;
    }
    const std::string& wanted = node->get_ref<const std::string&>();
    try {
        // The name is set only after the load succeeded, so name and asset keep matching; a failed
        // load leaves both as they were.
        asset = load(wanted);
        assetName = wanted;
    } catch (const AssetLoadError& e) {
        for (const std::string& problem : e.Problems()) {
            Report(e.Missing() ? problem : "asset '" + wanted + "' is invalid: " + problem);
        }
    } catch (const ContentError& e) {
        for (const std::string& problem : e.Problems()) {
            Report("asset '" + wanted + "' is invalid: " + problem);
        }
    } catch (const std::invalid_argument& e) {
        Report(e.what());
    }
}

// True means a frame was pushed and EndArray must follow. After false EndArray must not be called,
// as it would close the enclosing frame; `size` is then unchanged.
bool SceneFileReader::BeginArray(std::string_view name, std::size_t& size) {
    const json* node = Take(name);
    if (node == nullptr) {
        return false;
    }
    if (!node->is_array()) {
        // Reported in the reading pass only, since the resolving pass meets the same value again.
        if (Reading()) {
            Report("expected an array, got " + Describe(*node));
        }
        return false;
    }
    size = node->size();
    // The frame's path length includes the array's name, so elements read as "Points[0]",
    // "Points[1]".
    _frames.push_back(Frame{node, _path.size()});
    return true;
}

void SceneFileReader::EndArray() {
    // The root frame always stays, because Take needs a top frame.
    if (_frames.size() > 1) {
        _frames.pop_back();
    }
}

// Follows the rule of BeginArray: EndStruct is called only after true. Inside an array the name is
// ignored and the next element is opened.
bool SceneFileReader::BeginStruct(std::string_view name) {
    const json* node = Take(name);
    if (node == nullptr) {
        return false;
    }
    if (!node->is_object()) {
        if (Reading()) {
            Report("expected an object of fields, got " + Describe(*node));
        }
        return false;
    }
    _frames.push_back(Frame{node, _path.size()});
    return true;
}

void SceneFileReader::EndStruct() {
    if (_frames.size() > 1) {
        if (Reading()) {
            // Has to come before the pop, because the frame holds the list of keys that were read.
            ReportUnread(_frames.back());
        }
        _frames.pop_back();
    }
}

} // namespace Platform::Detail
