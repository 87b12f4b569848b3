/*
 * Turns scene and prefab JSON into detached object trees, and can load a scene file into a live
 * Scene. The Parser works in two passes: the first builds objects and components, reads plain
 * values and registers ids, and the second resolves references once all ids are known. Problems
 * are collected along the way instead of stopping at the first, and the entry points throw them
 * together as one SceneLoadError. A nested prefab is fetched as a cached template, copied into the
 * tree and then changed by the entry's overrides.
 */
#include "platform/scene/SceneFile.h"

#include "platform/engine/Engine.h"
#include "platform/resources/ContentPaths.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFileReader.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <span>

namespace Platform {

namespace {

using Detail::IdTarget;
using nlohmann::json;

// The keys each kind of entry may hold; others are reported as problems. A plain object has no
// "overrides" and an instance has no "components", and both of those mistakes get messages of
// their own.
constexpr std::string_view ObjectKeys[] = {"name", "id", "active", "transform", "components", "children"};
constexpr std::string_view InstanceKeys[] = {"prefab",    "name",      "id",      "active",
                                             "transform", "overrides", "children"};
constexpr std::string_view OverrideKeys[] = {"path",      "name",       "id",      "active",
                                             "transform", "components", "children"};
constexpr std::string_view ComponentKeys[] = {"type", "id", "enabled", "fields"};
constexpr std::string_view ComponentOverrideKeys[] = {"type", "index", "id", "enabled", "fields"};
constexpr std::string_view TransformKeys[] = {"position", "rotation", "scale"};

// Builds the location shown in a problem: "components[0]" and "type" give "components[0].type",
// while an empty first part gives just "type".
std::string Join(std::string_view a, std::string_view b) {
    if (a.empty()) {
        return std::string(b);
    }
    return std::string(a) + "." + std::string(b);
}

std::string Indexed(std::string_view base, std::size_t index) {
    return std::string(base) + "[" + std::to_string(index) + "]";
}

// Builds the detached tree of one file and collects every problem in it.
class Parser final : public Detail::ReferenceScope {
public:
    Parser(std::string label, std::vector<std::string>& problems)
        : _label(std::move(label)), _problems(problems) {}

    // A missing "objects" key means an empty scene and is not a problem; a value of the wrong kind
    // is. A bad entry in the array does not keep the later ones from being read.
    std::vector<std::unique_ptr<GameObject>> ParseScene(const json& doc) {
        std::vector<std::unique_ptr<GameObject>> roots;
        if (!doc.is_object()) {
            Problem("", "", "a scene file holds an object with \"objects\", got " + Detail::Describe(doc));
            return roots;
        }
        constexpr std::string_view sceneKeys[] = {"objects"};
        CheckKeys(doc, sceneKeys, "", "");
        const auto it = doc.find("objects");
        if (it == doc.end()) {
            return roots;
        }
        if (!it->is_array()) {
            Problem("", "objects", "expected an array of objects, got " + Detail::Describe(*it));
            return roots;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            ParseEntry((*it)[i], nullptr, &roots, Indexed("objects", i));
        }
        return roots;
    }

    // The whole document is one object entry, which may itself be an instance of another prefab.
    // Null is returned when that entry was refused before an object was made.
    std::unique_ptr<GameObject> ParsePrefab(const json& doc) {
        std::vector<std::unique_ptr<GameObject>> roots;
        ParseEntry(doc, nullptr, &roots, "");
        return roots.empty() ? nullptr : std::move(roots.front());
    }

    // Second pass, once every object of the file exists.
    void ResolveReferences() {
        // Runs the same Fields() again over the kept JSON. Doing this last lets a component refer
        // to an id that stands further down in the file. The path is worked out afresh, so it
        // shows the objects' final names.
        for (const Pending& p : _pending) {
            Detail::SceneFileReader reader(
                *p.fields, Detail::SceneFileReader::Pass::References,
                Detail::FieldSite{_label, p.component->gameObject().Path(), p.owner}, _problems, this);
            p.component->Fields(reader);
        }
    }

    // Knows only the ids written in this file. A nested prefab is read by a Parser of its own, so
    // the ids in its file are not visible here.
    const IdTarget* FindId(std::string_view id) const override {
        const auto it = _ids.find(id);
        return it != _ids.end() ? &it->second.target : nullptr;
    }

    // Returns the template, or null with a message that the caller reports at the place of use.
    // The prefab's own problems are gathered in a separate list first, so that they can be added
    // once or left out.
    GameObject* FindPrefab(std::string_view name, std::string& problem) override {
        std::vector<std::string> prefabProblems;
        bool missing = false;
        if (GameObject* root = Detail::FindPrefabTemplate(name, prefabProblems, missing)) {
            return root;
        }
        // A name without a file has a single problem, which belongs at each place that uses it, so
        // it goes to the caller and not into the list.
        if (missing) {
            problem = prefabProblems.empty() ? "unknown prefab '" + std::string(name) + "'"
                                             : prefabProblems.front();
            return nullptr;
        }
        problem = "prefab '" + std::string(name) + "' cannot be loaded (its problems are listed)";
        // A broken prefab used many times is reported once.
        if (_reportedPrefabs.emplace(name).second) {
            _problems.insert(_problems.end(), prefabProblems.begin(), prefabProblems.end());
        }
        return nullptr;
    }

private:
    // Work kept for the reference pass. The fields pointer leads into the parsed document, which
    // must therefore outlive ResolveReferences().
    struct Pending {
        Component* component;
        const json* fields;
        std::string owner;
    };
    // The place of first use is kept so that a duplicate can name it.
    struct IdEntry {
        IdTarget target;
        std::string where;
    };

    void Problem(const std::string& objectPath, std::string_view where, std::string_view problem) {
        _problems.push_back(Detail::FormatProblem(Detail::FieldSite{_label, objectPath, ""}, where, problem));
    }

    // Only reports; the known keys of the same entry are still read afterwards.
    void CheckKeys(const json& entry, std::span<const std::string_view> allowed,
                   const std::string& objectPath, std::string_view where) {
        for (const auto& [key, value] : entry.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                Problem(objectPath, Join(where, key), "unknown key");
            }
        }
    }

    // Reads an optional key; false (with a problem) when present and of the wrong kind.
    bool ReadString(const json& entry, std::string_view key, std::string& out, const std::string& objectPath,
                    std::string_view where) {
        // The output is written only on success, so a default set by the caller survives both an
        // absent key and one of the wrong kind. An absent key is not a problem.
        const auto it = entry.find(std::string(key));
        if (it == entry.end()) {
            return false;
        }
        if (!it->is_string()) {
            Problem(objectPath, Join(where, key), "expected a string, got " + Detail::Describe(*it));
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    bool ReadBool(const json& entry, std::string_view key, bool& out, const std::string& objectPath,
                  std::string_view where) {
        const auto it = entry.find(std::string(key));
        if (it == entry.end()) {
            return false;
        }
        if (!it->is_boolean()) {
            Problem(objectPath, Join(where, key), "expected true or false, got " + Detail::Describe(*it));
            return false;
        }
        out = it->get<bool>();
        return true;
    }

    // Null stands for an absent key as well as for a wrong kind, and only the latter adds a
    // problem. An empty array is not null. The pointer leads into the document.
    const json* ReadArray(const json& entry, std::string_view key, const std::string& objectPath,
                          std::string_view where) {
        const auto it = entry.find(std::string(key));
        if (it == entry.end()) {
            return nullptr;
        }
        if (!it->is_array()) {
            Problem(objectPath, Join(where, key), "expected an array, got " + Detail::Describe(*it));
            return nullptr;
        }
        return &*it;
    }

    // The setter is passed as a member pointer, so position, rotation and scale share one reader.
    // On bad input the setter is not called and the transform keeps its value.
    void ReadVec3(const json& node, const std::string& objectPath, const std::string& where,
                  void (Transform::*set)(const glm::vec3&), Transform& transform) {
        float v[3];
        std::size_t bad = 0;
        if (!Detail::ReadFloats(node, 3, v, bad)) {
            std::string at = where;
            const std::string problem = Detail::FloatsProblem(node, bad, "[x, y, z]", at);
            Problem(objectPath, at, problem);
            return;
        }
        (transform.*set)(glm::vec3(v[0], v[1], v[2]));
    }

    // Only the keys given change, so the same reader serves objects and overrides.
    void ParseTransform(const json& entry, GameObject& object, std::string_view where) {
        // An override that gives only "position" leaves the template's rotation and scale alone.
        // Each key is read on its own, so a bad position does not keep the rotation from being
        // applied.
        const auto it = entry.find("transform");
        if (it == entry.end()) {
            return;
        }
        const std::string path = object.Path();
        const std::string at = Join(where, "transform");
        if (!it->is_object()) {
            Problem(path, at,
                    "expected an object with position, rotation and scale, got " + Detail::Describe(*it));
            return;
        }
        CheckKeys(*it, TransformKeys, path, at);
        Transform& t = object.transform();
        if (const auto p = it->find("position"); p != it->end()) {
            ReadVec3(*p, path, Join(at, "position"), &Transform::SetLocalPosition, t);
        }
        if (const auto r = it->find("rotation"); r != it->end()) {
            // The file gives rotation as three angles, unlike the quaternion that Instantiate
            // copies, so it goes through the Euler setter.
            ReadVec3(*r, path, Join(at, "rotation"), &Transform::SetLocalEulerAngles, t);
        }
        if (const auto s = it->find("scale"); s != it->end()) {
            ReadVec3(*s, path, Join(at, "scale"), &Transform::SetLocalScale, t);
        }
    }

    // Objects and components share one set of ids per file. An object's id has a null component in
    // its target.
    void RegisterId(const json& entry, IdTarget target, const std::string& objectPath,
                    std::string_view where) {
        std::string id;
        if (!ReadString(entry, "id", id, objectPath, where)) {
            return;
        }
        const std::string at = Join(where, "id");
        if (id.empty()) {
            Problem(objectPath, at, "an id cannot be empty");
            return;
        }
        // An id directly on an object is located by the object's path alone, as in "HUD"; other
        // ids add their place, as in "HUD (components[0].id)".
        const std::string location = objectPath + (at == "id" ? "" : " (" + at + ")");
        // emplace leaves an existing entry as it is, so the first use of an id keeps its target
        // and the later one is only reported.
        const auto [it, added] = _ids.emplace(id, IdEntry{target, location});
        if (!added) {
            Problem(objectPath, at, "duplicate id '" + id + "' (first used by " + it->second.where + ")");
        }
    }

    // Reads the fields of a component (first pass) and keeps them for the reference pass.
    void ReadFields(const json& entry, Component& component, const std::string& typeName,
                    std::string_view where) {
        const auto it = entry.find("fields");
        if (it == entry.end()) {
            return;
        }
        const std::string path = component.gameObject().Path();
        if (!it->is_object()) {
            Problem(path, Join(where, "fields"),
                    "expected an object of fields, got " + Detail::Describe(*it));
            return;
        }
        Detail::SceneFileReader reader(*it, Detail::SceneFileReader::Pass::Values,
                                       Detail::FieldSite{_label, path, typeName}, _problems, this);
        // Fields() drives the reading: the component names its fields and the reader looks them up
        // in the JSON. This pass needs the component to be on its object already, since the path
        // above comes from there.
        component.Fields(reader);
        reader.Finish();
        // Queued even if the values had problems, so that the reference pass can add its own
        // findings to the same report.
        _pending.push_back(Pending{&component, &*it, typeName});
    }

    // The registry entry of a component entry's "type", or null with a problem.
    const ComponentRegistry::Entry* ComponentTypeOf(const json& entry, const std::string& path,
                                                    const std::string& where) {
        const auto it = entry.find("type");
        if (it == entry.end()) {
            Problem(path, Join(where, "type"), "missing component type");
            return nullptr;
        }
        if (!it->is_string()) {
            Problem(path, Join(where, "type"), "expected a type name, got " + Detail::Describe(*it));
            return nullptr;
        }
        const std::string& type = it->get_ref<const std::string&>();
        // Refused here because an object comes with its transform, and a component entry would ask
        // for a second one.
        if (type == "Transform") {
            Problem(path, Join(where, "type"), "the transform is set with the object's \"transform\" key");
            return nullptr;
        }
        const ComponentRegistry::Entry* found = ComponentRegistry::Instance().Find(type);
        if (found == nullptr) {
            Problem(path, Join(where, "type"), "unknown component type '" + type + "'");
        }
        return found;
    }

    // Without a usable type there is nothing to create, so the rest of the entry, its id included,
    // is skipped.
    void ParseComponent(const json& entry, GameObject& object, const std::string& where) {
        const std::string path = object.Path();
        if (!entry.is_object()) {
            Problem(path, where, "expected a component entry, got " + Detail::Describe(entry));
            return;
        }
        CheckKeys(entry, ComponentKeys, path, where);
        const ComponentRegistry::Entry* type = ComponentTypeOf(entry, path, where);
        if (type == nullptr) {
            return;
        }
        // Added before its fields are read, because ReadFields asks the component for its object's
        // path. The tree is detached, so no hooks run.
        Component& component = object.AddComponent(type->create());
        bool enabled = true;
        if (ReadBool(entry, "enabled", enabled, path, where)) {
            component.SetEnabled(enabled);
        }
        RegisterId(entry, IdTarget{&object, &component}, path, where);
        ReadFields(entry, component, type->name, where);
    }

    // Used for plain objects, instances and overrides alike. New children go after those the
    // object already has, so they follow a template's own children.
    void ParseChildren(const json& entry, GameObject& object, std::string_view where) {
        if (const json* children = ReadArray(entry, "children", object.Path(), where)) {
            const std::string base = Join(where, "children");
            for (std::size_t i = 0; i < children->size(); ++i) {
                ParseEntry((*children)[i], &object, nullptr, Indexed(base, i));
            }
        }
    }

    // With a parent the roots list is not touched and may be null; without one it must be given.
    // The returned reference stays good as the list grows, since only the owning pointers move.
    GameObject& Place(std::unique_ptr<GameObject> object, GameObject* parent,
                      std::vector<std::unique_ptr<GameObject>>* roots) {
        if (parent != nullptr) {
            return parent->AddChild(std::move(object));
        }
        roots->push_back(std::move(object));
        return *roots->back();
    }

    // 0 for no object (a root's parent), 1 for a root.
    static int DepthOf(const GameObject* object) {
        // Counts the object and its ancestors, so the last object of "HUD/GamePlay/SettingsButton"
        // has depth 3.
        int depth = 0;
        for (; object != nullptr; object = object->Parent()) {
            ++depth;
        }
        return depth;
    }

    // The levels below an object: 0 for a leaf. Templates are held to the depth limit
    // themselves, so this recursion is shallow.
    static int HeightOf(const GameObject& object) {
        int height = 0;
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            // For a root with a child and a grandchild, the grandchild gives 0, the child 1 and
            // the root 2.
            height = std::max(height, 1 + HeightOf(object.Child(i)));
        }
        return height;
    }

    // The path an object would have, for problems found before it is placed in the tree.
    std::string PathUnder(const GameObject* parent, const std::string& name) const {
        return parent != nullptr ? parent->Path() + "/" + name : name;
    }

    // Reads one object and everything below it. The location starts again from empty once the
    // object exists, because its own path then tells where the problem is; until then the caller's
    // location is used.
    void ParseEntry(const json& entry, GameObject* parent, std::vector<std::unique_ptr<GameObject>>* roots,
                    const std::string& where) {
        const std::string parentPath = parent != nullptr ? parent->Path() : "";
        if (!entry.is_object()) {
            Problem(parentPath, where, "expected an object entry, got " + Detail::Describe(entry));
            return;
        }
        // The presence of the key decides, whatever its value, so a "prefab" of the wrong kind is
        // reported by ParseInstance and not read as a plain object.
        if (entry.contains("prefab")) {
            ParseInstance(entry, parent, roots, where);
            return;
        }
        std::string name = "GameObject";
        ReadString(entry, "name", name, PathUnder(parent, name), where);
        // A file alone cannot nest objects this deep, but children added into a prefab
        // instance through its overrides can.
        if (DepthOf(parent) + 1 > SceneFile::MaxObjectDepth) {
            // A root has depth 0 + 1 = 1, so an object exactly at the limit is still accepted. A
            // refused entry takes its children with it.
            Problem(PathUnder(parent, name), where,
                    "objects nest at most " + std::to_string(SceneFile::MaxObjectDepth) + " levels deep");
            return;
        }
        // Placed before anything else is read, so that Path() gives the full path from the root in
        // the problems that follow.
        GameObject& object = Place(std::make_unique<GameObject>(name), parent, roots);
        const std::string path = object.Path();
        // A loop of its own instead of CheckKeys, so that "overrides" gets a more helpful message
        // than "unknown key".
        for (const auto& [key, value] : entry.items()) {
            if (key == "overrides") {
                Problem(path, "overrides", "only a prefab instance (with \"prefab\") takes overrides");
            } else if (std::find(std::begin(ObjectKeys), std::end(ObjectKeys), key) == std::end(ObjectKeys)) {
                Problem(path, key, "unknown key");
            }
        }
        bool active = true;
        if (ReadBool(entry, "active", active, path, "")) {
            object.SetActive(active);
        }
        RegisterId(entry, IdTarget{&object, nullptr}, path, "");
        ParseTransform(entry, object, "");
        if (const json* components = ReadArray(entry, "components", path, "")) {
            for (std::size_t i = 0; i < components->size(); ++i) {
                ParseComponent((*components)[i], object, Indexed("components", i));
            }
        }
        ParseChildren(entry, object, "");
    }

    // The order matters: find the template, test the depth, copy, rename, apply the instance's own
    // keys, then the overrides, and add new children last. The caller has made sure that "prefab"
    // is present.
    void ParseInstance(const json& entry, GameObject* parent, std::vector<std::unique_ptr<GameObject>>* roots,
                       const std::string& where) {
        const json& prefabKey = entry["prefab"];
        std::string name;
        // Problems found before the copy exists use the instance's given name if there is one. Its
        // kind is tested here without a report, because ReadString reports it later.
        const bool named = entry.contains("name") && entry["name"].is_string();
        if (!prefabKey.is_string()) {
            Problem(PathUnder(parent, named ? entry["name"].get<std::string>() : "?"), Join(where, "prefab"),
                    "expected a prefab name, got " + Detail::Describe(prefabKey));
            return;
        }
        const std::string& prefabName = prefabKey.get_ref<const std::string&>();
        std::string problem;
        GameObject* prefab = FindPrefab(prefabName, problem);
        if (prefab == nullptr) {
            Problem(PathUnder(parent, named ? entry["name"].get<std::string>() : prefabName),
                    Join(where, "prefab"), problem);
            return;
        }
        // Prefabs nest in prefabs, so a tree can grow deeper than any one file; it is held to
        // the limit before the copy is made.
        const int depth = DepthOf(parent) + 1 + HeightOf(*prefab);
        // With a parent at depth 3 and a template of height 2, the copy's root is at level 4 and
        // its lowest object at 3 + 1 + 2 = 6, which is the number compared.
        if (depth > SceneFile::MaxObjectDepth) {
            Problem(PathUnder(parent, named ? entry["name"].get<std::string>() : prefabName),
                    Join(where, "prefab"),
                    "prefab '" + prefabName + "' would put objects " + std::to_string(depth) +
                        " levels deep; objects nest at most " + std::to_string(SceneFile::MaxObjectDepth) +
                        " levels deep");
            return;
        }
        // Works on a copy, because the cached template is shared by every use of the prefab and
        // must not change.
        GameObject& root = Place(InstantiateDetached(*prefab), parent, roots);
        // Without a "name" key the copy keeps the name of the template's root.
        if (ReadString(entry, "name", name, root.Path(), "")) {
            root.SetName(name);
        }
        const std::string path = root.Path();
        for (const auto& [key, value] : entry.items()) {
            if (key == "components") {
                Problem(path, key, "a prefab instance changes its components through \"overrides\"");
            } else if (std::find(std::begin(InstanceKeys), std::end(InstanceKeys), key) ==
                       std::end(InstanceKeys)) {
                Problem(path, key, "unknown key");
            }
        }
        bool active = true;
        // As with the other optional keys, an absent "active" leaves what was copied from the
        // template; the default above is not applied.
        if (ReadBool(entry, "active", active, path, "")) {
            root.SetActive(active);
        }
        RegisterId(entry, IdTarget{&root, nullptr}, path, "");
        ParseTransform(entry, root, "");

        if (const json* overrides = ReadArray(entry, "overrides", path, "")) {
            // Paths name the template's objects, so all are found before any renaming applies.
            struct Target {
                // Keeps the position in the file, because entries that were skipped leave gaps and
                // a counter over the targets would name the wrong override.
                const json* entry;
                GameObject* object;
                std::size_t index;
            };
            std::vector<Target> targets;
            // If the first override renames "Button" to "Ok", a second one with the path
            // "Button/Label" is still found. Children added by this entry or its overrides do not
            // exist yet, so paths cannot reach them.
            for (std::size_t i = 0; i < overrides->size(); ++i) {
                const json& o = (*overrides)[i];
                const std::string at = Indexed("overrides", i);
                if (!o.is_object()) {
                    Problem(path, at, "expected an override entry, got " + Detail::Describe(o));
                    continue;
                }
                std::string target;
                ReadString(o, "path", target, path, at);
                // A missing or empty path means the root of the instance.
                GameObject* found = target.empty() ? &root : root.Find(target);
                if (found == nullptr) {
                    Problem(path, Join(at, "path"),
                            "prefab '" + prefabName + "' has no object '" + target + "'");
                    continue;
                }
                targets.push_back(Target{&o, found, i});
            }
            // Applied in file order, so when two overrides set the same value on one object, the
            // later one stands. The object pointers stay good, as overrides add children but
            // remove nothing.
            for (const Target& t : targets) {
                ApplyOverride(*t.entry, *t.object, prefabName, Indexed("overrides", t.index));
            }
        }
        ParseChildren(entry, root, "");
    }

    // Changes one object of the copied prefab. The location keeps its "overrides[i]" prefix
    // throughout, because these keys are written in the instance's entry and not in an entry of
    // the object itself.
    void ApplyOverride(const json& entry, GameObject& object, const std::string& prefabName,
                       const std::string& where) {
        std::string name;
        // Renaming comes first, so the path used by the later problems already shows the new name.
        if (ReadString(entry, "name", name, object.Path(), where)) {
            object.SetName(name);
        }
        const std::string path = object.Path();
        CheckKeys(entry, OverrideKeys, path, where);
        bool active = true;
        if (ReadBool(entry, "active", active, path, where)) {
            object.SetActive(active);
        }
        RegisterId(entry, IdTarget{&object, nullptr}, path, where);
        ParseTransform(entry, object, where);
        if (const json* components = ReadArray(entry, "components", path, where)) {
            for (std::size_t i = 0; i < components->size(); ++i) {
                OverrideComponent((*components)[i], object, prefabName,
                                  Indexed(Join(where, "components"), i));
            }
        }
        // An override can add whole objects under a template's object, and these go through the
        // same ParseEntry as others, depth test included.
        ParseChildren(entry, object, where);
    }

    // Changes a component the template already has; it does not add one. "index" chooses among
    // several components of the same type on the object and counts from 0.
    void OverrideComponent(const json& entry, GameObject& object, const std::string& prefabName,
                           const std::string& where) {
        const std::string path = object.Path();
        if (!entry.is_object()) {
            Problem(path, where, "expected a component override, got " + Detail::Describe(entry));
            return;
        }
        CheckKeys(entry, ComponentOverrideKeys, path, where);
        const ComponentRegistry::Entry* type = ComponentTypeOf(entry, path, where);
        if (type == nullptr) {
            return;
        }
        int index = 0;
        if (const auto it = entry.find("index"); it != entry.end()) {
            // A negative or fractional number is refused, and the whole override is dropped,
            // because falling back to 0 could change the wrong component.
            if (!it->is_number_integer() || it->get<std::int64_t>() < 0) {
                Problem(path, Join(where, "index"),
                        "expected an index of 0 or more, got " + Detail::Describe(*it));
                return;
            }
            index = it->get<int>();
        }
        Component* target = nullptr;
        int seen = 0;
        for (const auto& c : object.Components()) {
            // Compares the exact type, so a component of a derived type does not match. The
            // counter moves only when the type matches: for components B, A, A and type A with
            // index 1, B is passed over, the first A raises it from 0 to 1, and the second A is
            // chosen.
            if (std::type_index(typeid(*c)) == type->type && seen++ == index) {
                target = c.get();
                break;
            }
        }
        if (target == nullptr) {
            Problem(path, Join(where, "type"),
                    "prefab '" + prefabName + "' has no " + type->name +
                        (index > 0 ? " #" + std::to_string(index) : std::string()) + " on this object");
            return;
        }
        bool enabled = true;
        // Set only when the key is given, so the template's own setting holds otherwise.
        if (ReadBool(entry, "enabled", enabled, path, where)) {
            target->SetEnabled(enabled);
        }
        RegisterId(entry, IdTarget{&object, target}, path, where);
        // Fields not named in the override keep the values copied from the template if the reader
        // leaves absent keys alone; the entry also joins the reference pass like a new
        // component's.
        ReadFields(entry, *target, type->name, where);
    }

    std::string _label;
    // Refers to the caller's list, which must outlive the parser. The entry points test that list
    // after both passes.
    std::vector<std::string>& _problems;
    std::map<std::string, IdEntry, std::less<>> _ids;
    std::vector<Pending> _pending;
    std::set<std::string, std::less<>> _reportedPrefabs;
};

} // namespace

// Text that is not usable JSON throws at once, as there is nothing to build from. Otherwise the
// roots are returned in file order, still detached, and only if no problem at all was found.
std::vector<std::unique_ptr<GameObject>> SceneFile::Parse(std::string_view text, std::string_view label) {
    std::vector<std::string> problems;
    json doc;
    if (!Detail::ParseJsonText(text, std::string(label), doc, problems)) {
        throw SceneLoadError(std::move(problems));
    }
    Parser parser{std::string(label), problems};
    std::vector<std::unique_ptr<GameObject>> roots = parser.ParseScene(doc);
    // Runs even when the first pass found problems, so one attempt reports as much as possible.
    // The document must still exist here, because the pending entries point into it.
    parser.ResolveReferences();
    if (!problems.empty()) {
        throw SceneLoadError(std::move(problems));
    }
    return roots;
}

// Reached again for nested prefabs: the parser asks FindPrefabTemplate, which parses a prefab not
// yet cached through this function.
std::unique_ptr<GameObject> SceneFile::ParsePrefab(std::string_view text, std::string_view label) {
    std::vector<std::string> problems;
    json doc;
    if (!Detail::ParseJsonText(text, std::string(label), doc, problems, true)) {
        throw SceneLoadError(std::move(problems));
    }
    Parser parser{std::string(label), problems};
    std::unique_ptr<GameObject> root = parser.ParsePrefab(doc);
    parser.ResolveReferences();
    if (!problems.empty() || root == nullptr) {
        // Makes sure the exception carries a message even if the root is missing without a
        // recorded reason.
        if (problems.empty()) {
            problems.push_back(std::string(label) + ": the prefab has no root object");
        }
        throw SceneLoadError(std::move(problems));
    }
    return root;
}

std::vector<std::unique_ptr<GameObject>> SceneFile::Read(const std::filesystem::path& file) {
    const std::string label = ContentPaths::Label(file);
    std::string text;
    std::string why;
    bool missing = false;
    if (!Detail::ReadContentFile(file, text, why, missing)) {
        // A missing scene file and an unreadable one are reported in the same way, so the missing
        // flag is not looked at.
        throw SceneLoadError({label + ": cannot read the scene file: " + why});
    }
    return Parse(text, label);
}

Scene& SceneFile::Load(const std::filesystem::path& file, std::string sceneName, int buildIndex) {
    // The file is read before the scene is created, so a file with problems throws without leaving
    // an empty scene behind.
    std::vector<std::unique_ptr<GameObject>> roots = Read(file);
    Scene& scene = Engine::Current().CreateScene(std::move(sceneName), buildIndex);
    // Adds all roots in one call, so they are all in the scene before the first hook runs;
    // activation is requested before this returns.
    scene.AddRoots(std::move(roots));
    return scene;
}

} // namespace Platform
