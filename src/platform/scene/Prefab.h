#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;

// Prefabs: object trees stored in content/prefabs/<Name>.json (the format is described in
// SceneFile.h), loaded by name once per engine and kept as detached templates. Spawn copies of
// a template with Instantiate.
class Prefab {
public:
    // The template; throws SceneLoadError when the file is missing or has problems.
    static const GameObject& Load(std::string_view name);
    // The file a prefab name stands for.
    static std::filesystem::path PathOf(std::string_view name);
};

namespace Detail {
// The cached template, loading it on first use; null with the problems added otherwise.
// `missing` tells a prefab without a file from a file with problems.
GameObject* FindPrefabTemplate(std::string_view name, std::vector<std::string>& problems, bool& missing);
} // namespace Detail

} // namespace Platform
