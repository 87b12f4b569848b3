#pragma once

// Scene files (listed in content/build.json) and prefab files (content/prefabs/<Name>.json) are
// JSON. Comments (// and /* */) are allowed.
//
// A scene is its root objects, in order:   { "objects": [ <object>, ... ] }
// A prefab file is one <object>, the template's root.
//
// <object>:
//   { "name": "Reception",            default "GameObject"
//     "id": "reception",              optional, unique in the file: what references name
//     "active": true,                 default true
//     "transform": { "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z] },
//                                     each key optional; rotation in Euler degrees (Z, X, Y order)
//     "components": [ { "type": "Shape", "id": "floor", "enabled": true, "fields": { ... } } ],
//     "children": [ <object>, ... ] }
//
// A prefab instance in place of an object:
//   { "prefab": "Room",               the template of content/prefabs/Room.json
//     "name", "id", "active", "transform"      replace the template root's (transform: per key)
//     "overrides": [ { "path": "Door/Handle",  an object of the template by its names below the
//                                              root; "" or left out for the root itself
//                      "name", "id", "active", "transform",   as for an object
//                      "components": [ { "type": "Shape", "index": 0, "id": "...", "enabled": false,
//                                        "fields": { ... } } ],
//                          the index-th (default first) component of that type on the object;
//                          only the fields given change
//                      "children": [ <object>, ... ] } ],     added under that object
//     "children": [ <object>, ... ] } added under the instance's root
// Ids given in overrides make objects and components inside the instance reachable from the rest
// of the scene. Ids inside a prefab file belong to that file only.
//
// Field values, by the kind of field:
//   bool true / false;  int an integer;  float a number;  string a string;  vec2 [x, y];
//   vec3 [x, y, z];  colour [r, g, b, a] or [r, g, b] in 0..1, or "#rrggbb" / "#rrggbbaa";
//   enum the value's name;  array a JSON array (an override gives the new length; elements that
//   are records keep the template's values for the fields they leave out);  record an object of
//   its fields;  object / transform / component reference: an id of the file, {"prefab": "Name"}
//   for a prefab's template, or null; an object id given to a component reference takes that
//   object's first component of the field's type (for a transform, the object's transform);
//   asset: the asset's name, or null.
// Fields left out keep the component's own defaults.
//
// Nesting: a file nests objects and arrays at most MaxNestingDepth levels deep (the root object
// or array is level 1), which keeps the objects of one file under about 60 levels; no object of
// a tree, prefab instances included, sits deeper than MaxObjectDepth below its root (the root is
// level 1); and a prefab read while reading others (instances and references) is at most
// MaxPrefabNesting files deep. Deeper content is refused with the other problems before any of
// it is built. A content file is at most MaxFileBytes long; a longer one is refused unread.
//
// Loading builds a detached tree, resolves references once every object exists, and only then
// makes the tree live (Awake for every active component of the scene, then OnEnable, Start
// before the first frame). A file with any problem is refused as a whole: SceneLoadError lists
// every problem, one line each, naming the file, the object path and the field.

#include "platform/resources/ContentError.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;
class Scene;

class SceneLoadError : public ContentError {
public:
    using ContentError::ContentError;
};

class SceneFile {
public:
    static constexpr int MaxNestingDepth = 128;
    static constexpr int MaxObjectDepth = 64;
    static constexpr int MaxPrefabNesting = 16;
    // The default hotels' largest file is about 60 KiB; this leaves room for far larger hotels.
    static constexpr long MaxFileBytes = 8L * 1024 * 1024;

    // The root objects of a scene file, detached, with their references resolved.
    static std::vector<std::unique_ptr<GameObject>> Read(const std::filesystem::path& file);
    // The same from text; `label` names the file in messages.
    static std::vector<std::unique_ptr<GameObject>> Parse(std::string_view text, std::string_view label);
    // Reads a scene file into a new live scene of the current engine. Nothing is created when the
    // file has a problem.
    static Scene& Load(const std::filesystem::path& file, std::string sceneName, int buildIndex = -1);
    // A prefab file's template root, detached, from its text.
    static std::unique_ptr<GameObject> ParsePrefab(std::string_view text, std::string_view label);
};

} // namespace Platform
