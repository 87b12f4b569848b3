#include "platform/scene/SceneFileReader.h"

#include "platform/resources/ContentError.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

namespace Platform::Detail {

using nlohmann::json;

namespace {

// "Platform::Transform" reads "Transform" in messages.
std::string_view ShortTypeName(std::string_view name) {
    const std::size_t colon = name.rfind("::");
    return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

bool ReadNumbers(const json& node, std::size_t count, float* out) {
    if (!node.is_array() || node.size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!node[i].is_number()) {
            return false;
        }
        out[i] = node[i].get<float>();
        if (!std::isfinite(out[i])) {
            return false;
        }
    }
    return true;
}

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
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') {
        return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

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

} // namespace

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
        if (text.size() > 40) {
            text = text.substr(0, 37) + "...";
        }
        return "string " + text;
    }
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    default:
        return "number " + value.dump();
    }
}

bool ParseJsonText(std::string_view text, const std::string& label, json& out,
                   std::vector<std::string>& problems) {
    // The JSON library keeps the last of repeated keys; a repeated key is reported instead, so
    // no value written in a file is dropped unseen.
    std::vector<std::set<std::string, std::less<>>> openObjects;
    bool repeated = false;
    const auto watchKeys = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == json::parse_event_t::object_end && !openObjects.empty()) {
            openObjects.pop_back();
        } else if (event == json::parse_event_t::key && !openObjects.empty()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!openObjects.back().insert(key).second) {
                problems.push_back(label + ": key '" + key + "' appears twice in one object");
                repeated = true;
            }
        }
        return true;
    };
    try {
        out = json::parse(text.begin(), text.end(), watchKeys, true, true);
        return !repeated;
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
        if (const std::size_t p = what.find("parse error"); p != std::string::npos) {
            if (const std::size_t colon = what.find(": ", p); colon != std::string::npos) {
                what = what.substr(colon + 2);
            }
        }
        problems.push_back(label + ":" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1) +
                           ": invalid JSON: " + what);
        return false;
    }
}

SceneFileReader::SceneFileReader(const json& fields, Pass pass, FieldSite site,
                                 std::vector<std::string>& problems, ReferenceScope* scope)
    : _pass(pass), _site(std::move(site)), _problems(problems), _scope(scope) {
    _path = _site.owner;
    _frames.push_back(Frame{&fields, _path.size()});
}

void SceneFileReader::Finish() {
    if (Reading() && _frames.size() == 1) {
        ReportUnread(_frames.front());
    }
}

const json* SceneFileReader::Take(std::string_view name) {
    Frame& top = _frames.back();
    _path.resize(top.pathLength);
    if (top.node->is_array()) {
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
    top.consumed.emplace_back(name);
    return &*it;
}

void SceneFileReader::Report(std::string_view problem) {
    _problems.push_back(FormatProblem(_site, _path, problem));
}

void SceneFileReader::ReportUnread(const Frame& frame) {
    if (!frame.node->is_object()) {
        return;
    }
    const std::string base = _path.substr(0, std::min(frame.pathLength, _path.size()));
    for (const auto& [key, value] : frame.node->items()) {
        if (std::find(frame.consumed.begin(), frame.consumed.end(), key) == frame.consumed.end()) {
            _problems.push_back(FormatProblem(_site, base.empty() ? key : base + "." + key, "unknown field"));
        }
    }
}

void SceneFileReader::Bool(std::string_view name, bool& value) {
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

void SceneFileReader::Int(std::string_view name, int& value) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    if (!node->is_number_integer()) {
        Report("expected an integer, got " + Describe(*node));
        return;
    }
    const bool fits =
        node->is_number_unsigned()
            ? node->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : node->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  node->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        Report("integer " + node->dump() + " does not fit in 32 bits");
        return;
    }
    value = static_cast<int>(node->get<std::int64_t>());
}

void SceneFileReader::Float(std::string_view name, float& value) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    if (!node->is_number()) {
        Report("expected a number, got " + Describe(*node));
        return;
    }
    const float f = node->get<float>();
    if (!std::isfinite(f)) {
        Report("number " + node->dump() + " is out of range");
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
    float v[2];
    if (!ReadNumbers(*node, 2, v)) {
        Report("expected [x, y], got " + Describe(*node));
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
    if (!ReadNumbers(*node, 3, v)) {
        Report("expected [x, y, z], got " + Describe(*node));
        return;
    }
    value = {v[0], v[1], v[2]};
}

void SceneFileReader::ColorValue(std::string_view name, Color& value) {
    const json* node = Take(name);
    if (node == nullptr || !Reading()) {
        return;
    }
    float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (node->is_string() && ReadHexColor(node->get_ref<const std::string&>(), value)) {
        return;
    }
    if (ReadNumbers(*node, 4, v) || ReadNumbers(*node, 3, v)) {
        value = Color{v[0], v[1], v[2], v[3]};
        return;
    }
    Report("expected a colour [r, g, b, a] or \"#rrggbb(aa)\", got " + Describe(*node));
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
        if (e.name == text) {
            value = e.value;
            return;
        }
    }
    Report("unknown enum name '" + text + "' (one of " + EnumNames(entries) + ")");
}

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
    if (node.is_object() && node.size() == 1 && node.contains("prefab") && node["prefab"].is_string()) {
        return true;
    }
    Report("expected an id, {\"prefab\": name} or null, got " + Describe(node));
    return false;
}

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

bool SceneFileReader::BeginArray(std::string_view name, std::size_t& size) {
    const json* node = Take(name);
    if (node == nullptr) {
        return false;
    }
    if (!node->is_array()) {
        if (Reading()) {
            Report("expected an array, got " + Describe(*node));
        }
        return false;
    }
    size = node->size();
    _frames.push_back(Frame{node, _path.size()});
    return true;
}

void SceneFileReader::EndArray() {
    if (_frames.size() > 1) {
        _frames.pop_back();
    }
}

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
            ReportUnread(_frames.back());
        }
        _frames.pop_back();
    }
}

} // namespace Platform::Detail
