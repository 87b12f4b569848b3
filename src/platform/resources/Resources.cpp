/*
 * Loads asset records from JSON and shares them through a cache that belongs to the engine. A load
 * tries the name cache, finds the file, tries the file cache, then parses the text and lets the
 * record's make function read its fields. Asset fields load their own assets inside that step, so
 * loads nest, and the stack of names being loaded is what ends a cycle. A record enters the caches
 * only once it has been read without problems.
 */
#include "platform/resources/Resources.h"

#include "platform/engine/Engine.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentPaths.h"
#include "platform/scene/SceneFileReader.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// The assets of one engine. It takes no part in the frame.
class ResourceCache final : public EngineSystem {
public:
    int Priority() const override { return 1 << 29; }

    // By the name asked for, and by the file, so two names of one file share one record.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> byName;
    // The type is part of the key: one file loaded as two types gives two separate records.
    std::map<std::pair<std::type_index, std::filesystem::path>, std::shared_ptr<const void>> byFile;
    std::vector<std::pair<std::type_index, std::string>> loading; // to catch assets that contain themselves
    // File name (without .json) -> files below content/assets, built on first need.
    bool indexed = false;
    std::map<std::string, std::vector<std::filesystem::path>, std::less<>> byStem;

    // Runs once per cache, so a file added to a subfolder later is not found by its bare name. An
    // error ends the walk and keeps what was gathered so far.
    void BuildIndex() {
        indexed = true;
        std::error_code error;
        const std::filesystem::path root = ContentPaths::Root() / "assets";
        for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file(error) && it->path().extension() == ".json") {
                byStem[it->path().stem().string()].push_back(it->path());
            }
        }
        for (auto& [stem, files] : byStem) {
            // Directory order is unspecified; sorting keeps the list in an ambiguity message
            // stable.
            std::sort(files.begin(), files.end());
        }
    }
};

// Keeps a name on the loading stack for the length of a scope. The destructor also runs when make
// throws, so a failed load leaves no name behind that would later look like a cycle. Nested loads
// end in reverse order, so pop_back removes the right entry.
class LoadingEntry {
public:
    LoadingEntry(ResourceCache& cache, std::pair<std::type_index, std::string> key) : _cache(cache) {
        _cache.loading.push_back(std::move(key));
    }
    ~LoadingEntry() { _cache.loading.pop_back(); }
    LoadingEntry(const LoadingEntry&) = delete;
    LoadingEntry& operator=(const LoadingEntry&) = delete;

private:
    ResourceCache& _cache;
};

// An exact path below assets wins over the search by bare name. Two or more matches give an empty
// path and fill ambiguity, which is how a caller tells them from no match. Resolve throws
// std::invalid_argument on a malformed name.
std::filesystem::path FindIn(ResourceCache& cache, std::string_view name, std::string& ambiguity) {
    const std::filesystem::path direct = ContentPaths::Resolve("assets", name);
    std::error_code error;
    if (std::filesystem::is_regular_file(direct, error)) {
        return direct;
    }
    // A name with a folder says exactly where the file is, so it is not searched for elsewhere.
    if (name.find('/') != std::string_view::npos) {
        return {};
    }
    if (!cache.indexed) {
        cache.BuildIndex();
    }
    const auto it = cache.byStem.find(name);
    if (it == cache.byStem.end()) {
        return {};
    }
    if (it->second.size() > 1) {
        ambiguity = "asset name '" + std::string(name) + "' is ambiguous:";
        for (const auto& file : it->second) {
            ambiguity += " " + ContentPaths::Label(file);
        }
        return {};
    }
    return it->second.front();
}

} // namespace

// Drops the ambiguity text, so an ambiguous name looks the same as a missing one here.
std::filesystem::path Resources::Find(std::string_view name) {
    std::string ambiguity;
    return FindIn(Engine::Current().System<ResourceCache>(), name, ambiguity);
}

std::shared_ptr<const void> Resources::LoadErased(const std::type_info& type, std::string_view name,
                                                  MakeFn make) {
    ResourceCache& cache = Engine::Current().System<ResourceCache>();
    std::pair<std::type_index, std::string> key{std::type_index(type), std::string(name)};
    if (const auto it = cache.byName.find(key); it != cache.byName.end()) {
        return it->second;
    }
    // Checked before FindIn so that a malformed name ends in AssetLoadError, not in the
    // std::invalid_argument that Resolve throws.
    if (!ContentPaths::IsSafeName(name)) {
        throw AssetLoadError({"'" + std::string(name) + "' is not a valid asset name"}, true);
    }
    std::string ambiguity;
    const std::filesystem::path file = FindIn(cache, name, ambiguity);
    if (!ambiguity.empty()) {
        throw AssetLoadError({ambiguity}, false);
    }
    if (file.empty()) {
        const std::filesystem::path direct = ContentPaths::Resolve("assets", name);
        std::error_code error;
        if (std::filesystem::exists(direct, error)) {
            // There is something by that name, but not a file to read (a folder, say).
            std::string text;
            std::string why;
            bool missing = false;
            // Called for the reason it puts in why; the load fails whatever it returns.
            Detail::ReadContentFile(direct, text, why, missing);
            throw AssetLoadError({ContentPaths::Label(direct) + ": cannot read the asset file: " + why},
                                 false);
        }
        throw AssetLoadError(
            {"missing asset '" + std::string(name) + "' (no file " + ContentPaths::Label(direct) + ")"},
            true);
    }
    // "Room1" and "rooms/Room1" can both lead to assets/rooms/Room1.json. The second name finds
    // the first one's record here and is added to byName, so its next load stops at the first
    // lookup.
    const std::pair<std::type_index, std::filesystem::path> fileKey{key.first, file.lexically_normal()};
    if (const auto it = cache.byFile.find(fileKey); it != cache.byFile.end()) {
        cache.byName.emplace(std::move(key), it->second);
        return it->second;
    }
    const std::string label = ContentPaths::Label(file);
    // An unfinished record is in neither cache, so a cycle gets this far. If A holds B and B holds
    // A, the stack is A, B when A is asked for again, and the load fails instead of recursing
    // without end.
    if (std::find(cache.loading.begin(), cache.loading.end(), key) != cache.loading.end()) {
        throw AssetLoadError({label + ": the asset refers to itself through its asset fields"}, false);
    }
    std::string text;
    std::string why;
    bool missing = false;
    if (!Detail::ReadContentFile(file, text, why, missing)) {
        throw AssetLoadError({label + ": cannot read the asset file: " + why}, false);
    }
    std::vector<std::string> problems;
    nlohmann::json doc;
    if (!Detail::ParseJsonText(text, label, doc, problems)) {
        throw AssetLoadError(std::move(problems), false);
    }
    if (!doc.is_object()) {
        throw AssetLoadError(
            {label + ": an asset file holds an object of fields, got " + Detail::Describe(doc)}, false);
    }
    std::shared_ptr<const void> record;
    {
        // The scope ends the entry as soon as the fields are read; nested loads started by make
        // see this name on the stack.
        LoadingEntry entry(cache, key);
        Detail::SceneFileReader reader(doc, Detail::SceneFileReader::Pass::Values,
                                       Detail::FieldSite{label, "", ""}, problems, nullptr);
        record = make(reader);
        reader.Finish();
    }
    // Problems found in the fields are thrown together. Nothing has been cached yet, so the next
    // load of this name reads the file again.
    if (!problems.empty()) {
        throw AssetLoadError(std::move(problems), false);
    }
    cache.byFile.emplace(fileKey, record);
    cache.byName.emplace(std::move(key), record);
    return record;
}

} // namespace Platform
