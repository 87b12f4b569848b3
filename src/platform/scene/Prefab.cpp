/*
 * Loads prefab files by name and keeps the parsed trees in a cache that belongs to the current
 * engine. Prefab::Load turns any failure into a SceneLoadError, while FindPrefabTemplate reports
 * it through its arguments. Reading one prefab can lead back into FindPrefabTemplate for the
 * prefabs nested in it, so the cache also tracks the chain of files being read, which is how
 * cycles and excessive nesting are stopped.
 */
#include "platform/scene/Prefab.h"

#include "platform/engine/Engine.h"
#include "platform/resources/ContentPaths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneFileReader.h"

#include <algorithm>
#include <map>
#include <memory>

namespace Platform {

namespace {

// The templates of one engine. It takes no part in the frame.
class PrefabCache final : public EngineSystem {
public:
    int Priority() const override { return 1 << 29; }

    // Each tree is owned through a unique_ptr, so template pointers handed out stay good when
    // later prefabs are added. The transparent comparison allows lookup by string_view.
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
    std::vector<std::string> loading; // the chain of prefabs being read, to catch cycles
};

// Pops the chain entry however the read ends.
class LoadingEntry {
public:
    LoadingEntry(std::vector<std::string>& chain, std::string_view name) : _chain(chain) {
        _chain.emplace_back(name);
    }
    ~LoadingEntry() { _chain.pop_back(); }
    LoadingEntry(const LoadingEntry&) = delete;
    LoadingEntry& operator=(const LoadingEntry&) = delete;

private:
    std::vector<std::string>& _chain;
};

} // namespace

std::filesystem::path Prefab::PathOf(std::string_view name) {
    return ContentPaths::Resolve("prefabs", name);
}

const GameObject& Prefab::Load(std::string_view name) {
    std::vector<std::string> problems;
    bool missing = false;
    const GameObject* root = Detail::FindPrefabTemplate(name, problems, missing);
    if (root == nullptr) {
        throw SceneLoadError(std::move(problems));
    }
    return *root;
}

namespace Detail {

GameObject* FindPrefabTemplate(std::string_view name, std::vector<std::string>& problems, bool& missing) {
    missing = false;
    PrefabCache& cache = Engine::Current().System<PrefabCache>();
    // A template is entered only after its file has been read in full, so a prefab still being
    // read is not found here and reaches the cycle test below.
    if (const auto it = cache.templates.find(name); it != cache.templates.end()) {
        return it->second.get();
    }
    if (!ContentPaths::IsSafeName(name)) {
        missing = true;
        problems.push_back("'" + std::string(name) + "' is not a valid prefab name");
        return nullptr;
    }
    const std::filesystem::path file = Prefab::PathOf(name);
    const std::string label = ContentPaths::Label(file);
    // With A holding B and B holding A, the chain is A, B when A is asked for again, and the
    // message reads "A -> B -> A".
    if (std::find(cache.loading.begin(), cache.loading.end(), name) != cache.loading.end()) {
        std::string chain;
        for (const std::string& link : cache.loading) {
            chain += link + " -> ";
        }
        problems.push_back(label + ": prefab cycle: " + chain + std::string(name));
        return nullptr;
    }
    // Each prefab read inside another deepens the reading, so the chain is held to a limit.
    if (cache.loading.size() >= static_cast<std::size_t>(SceneFile::MaxPrefabNesting)) {
        problems.push_back(label + ": prefabs nest in one another more than " +
                           std::to_string(SceneFile::MaxPrefabNesting) + " files deep (" +
                           cache.loading.front() + " -> ... -> " + cache.loading.back() + " -> " +
                           std::string(name) + ")");
        return nullptr;
    }
    std::string text;
    std::string why;
    if (!Detail::ReadContentFile(file, text, why, missing)) {
        problems.push_back(missing ? "unknown prefab '" + std::string(name) + "' (no file " + label + ")"
                                   : label + ": cannot read the prefab file: " + why);
        return nullptr;
    }
    std::unique_ptr<GameObject> root;
    try {
        // The entry lives only for the parse, during which nested prefabs are looked up. It is
        // removed on an exception too, so a failed read does not look like a cycle later.
        LoadingEntry entry(cache.loading, name);
        root = SceneFile::ParsePrefab(text, label);
    } catch (const SceneLoadError& e) {
        // Nothing is cached on failure, so the next request reads the file again.
        problems.insert(problems.end(), e.Problems().begin(), e.Problems().end());
        return nullptr;
    }
    GameObject* stored = root.get();
    cache.templates.emplace(std::string(name), std::move(root));
    return stored;
}

} // namespace Detail

} // namespace Platform
