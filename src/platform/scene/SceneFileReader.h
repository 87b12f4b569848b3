#pragma once

#include "platform/scene/FieldVisitor.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Detail {

// What an id declared in a file stands for: an object or one of its components.
struct IdTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
};

// Resolves the reference values of one file: its ids and the prefab templates it names.
class ReferenceScope {
public:
    virtual ~ReferenceScope() = default;
    virtual const IdTarget* FindId(std::string_view id) const = 0;
    // The template's root, or null with `problem` set.
    virtual GameObject* FindPrefab(std::string_view name, std::string& problem) = 0;
};

// Where values being read belong, for messages: "<file>: <object>: <owner>.<field>: <problem>".
struct FieldSite {
    std::string file;
    std::string object; // object path; empty for an asset record
    std::string owner;  // component type name; empty for an asset record
};

// "<file>: <object>: <where>: <problem>", leaving out the empty parts.
std::string FormatProblem(const FieldSite& site, std::string_view where, std::string_view problem);
// A short description of a JSON value for messages: `string "abc"`, `number 2.5`, `an array`.
std::string Describe(const nlohmann::json& value);

// Parses JSON text (comments allowed). A syntax error adds "<label>:<line>:<column>: invalid
// JSON: ..." to the problems and gives false. So does, naming the object and the field where it
// happens, a number beyond the range of a double (1e999) and a value nested deeper than
// MaxNestingDepth; the depth is refused while parsing, before anything walks the tree.
// `rootIsObject`: the document's root is a scene object (a prefab file), for the object paths
// of those messages.
bool ParseJsonText(std::string_view text, const std::string& label, nlohmann::json& out,
                   std::vector<std::string>& problems, bool rootIsObject = false);

// Reads a whole content file. False with `why` set when it cannot ("no such file", "it is a
// folder", "Permission denied", a file longer than SceneFile::MaxFileBytes, a link that leads out
// of the content folder), and `missing` set when there is no file at all.
bool ReadContentFile(const std::filesystem::path& file, std::string& text, std::string& why, bool& missing);

// Reads an array of `count` numbers as floats. False when it cannot: `badIndex` is then the
// element that is not a finite float (a number beyond float range), or npos when the value is
// not an array of `count` numbers at all.
bool ReadFloats(const nlohmann::json& node, std::size_t count, float* out, std::size_t& badIndex);
// The problem of a failed ReadFloats: "expected <shape>, got ..." or the element out of range.
// `where` gains the element's index in the second case.
std::string FloatsProblem(const nlohmann::json& node, std::size_t badIndex, std::string_view shape,
                          std::string& where);

// Reads designer fields out of a JSON object. A field absent from the JSON keeps its value.
// Scenes are read in two passes over the same JSON: Values reads every plain value and asset
// and checks the shape of references; References, run once every object of the file exists,
// resolves the references and leaves everything else alone. Problems are collected, never
// thrown, so one pass reports everything that is wrong.
class SceneFileReader final : public FieldVisitor {
public:
    enum class Pass { Values, References };

    // `scope` null: references are not allowed (asset records).
    SceneFileReader(const nlohmann::json& fields, Pass pass, FieldSite site,
                    std::vector<std::string>& problems, ReferenceScope* scope);

    // Reports the fields of the record that nothing read (Values pass).
    void Finish();

    void Bool(std::string_view name, bool& value) override;
    void Int(std::string_view name, int& value) override;
    void IntInRange(std::string_view name, int& value, int min, int max) override;
    void Float(std::string_view name, float& value) override;
    void String(std::string_view name, std::string& value) override;
    void Vec2(std::string_view name, glm::vec2& value) override;
    void Vec3(std::string_view name, glm::vec3& value) override;
    void ColorValue(std::string_view name, Color& value) override;
    void Enum(std::string_view name, int& value, std::span<const EnumEntry> entries) override;
    void ObjectRef(std::string_view name, GameObject*& value) override;
    void ComponentRef(std::string_view name, Component*& value, const ComponentType& type) override;
    void Asset(std::string_view name, std::string& assetName, std::shared_ptr<const void>& asset,
               AssetLoadFn load) override;
    bool BeginArray(std::string_view name, std::size_t& size) override;
    void EndArray() override;
    bool BeginStruct(std::string_view name) override;
    void EndStruct() override;

private:
    struct Frame {
        const nlohmann::json* node;
        std::size_t pathLength;
        std::size_t nextIndex = 0;
        std::vector<std::string> consumed;
    };

    // The JSON value of the field being visited, or null when absent; sets the field's path.
    const nlohmann::json* Take(std::string_view name);
    bool Reading() const { return _pass == Pass::Values; }
    // The integer of a node, or false with the problem reported.
    bool ReadInt(const nlohmann::json& node, int& value);
    void Report(std::string_view problem);
    void ReportFloats(const nlohmann::json& node, std::size_t badIndex, std::string_view shape);
    void ReportUnread(const Frame& frame);
    // Checks that a reference value has one of the accepted shapes: null, "id", {"prefab": "Name"}.
    bool CheckReferenceShape(const nlohmann::json& node);
    // The target of a reference value, or false with a problem reported.
    bool ResolveTarget(const nlohmann::json& node, IdTarget& target, bool& isPrefab);
    // A reference field's node when it names a target that resolved now; isNull when it is null.
    const nlohmann::json* TakeReference(std::string_view name, IdTarget& target, bool& isPrefab,
                                        bool& isNull);

    Pass _pass;
    FieldSite _site;
    std::vector<std::string>& _problems;
    ReferenceScope* _scope;
    std::vector<Frame> _frames;
    std::string _path;
};

} // namespace Platform::Detail
