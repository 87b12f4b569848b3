#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Scene;

enum class LoadSceneMode {
    Single,   // the loaded scene replaces every loaded scene
    Additive, // the loaded scene joins the loaded ones
};

// One asynchronous load or unload, completed by the frame loop on a later frame.
class SceneOperation {
    struct Key {};

public:
    enum class Kind { Load, Unload };

    // Made by the scene manager only (the key is private).
    SceneOperation(Key, Kind kind, int buildIndex, LoadSceneMode mode, int frame)
        : _kind(kind), _buildIndex(buildIndex), _mode(mode), _requestFrame(frame) {}

    Kind GetKind() const { return _kind; }
    int BuildIndex() const { return _buildIndex; }
    bool IsDone() const { return _done; }
    bool Succeeded() const { return _done && _problems.empty(); }
    // Why it failed: one line per problem, each naming the file, the object path and the field.
    const std::vector<std::string>& Problems() const { return _problems; }
    // The scene a load made, while it stays loaded; null otherwise.
    Scene* GetScene() const;
    // Runs once the operation is done (at once when it already is).
    void OnCompleted(std::function<void(const SceneOperation&)> callback);

private:
    friend class SceneManager;
    friend class SceneManagerState;

    Kind _kind;
    int _buildIndex;
    LoadSceneMode _mode;
    int _requestFrame;
    int _sceneHandle = 0; // the loaded scene, or the scene to unload
    bool _done = false;
    std::vector<std::string> _problems;
    std::vector<std::function<void(const SceneOperation&)>> _completed;
};

// Scene loading for the current engine. The build list content/build.json names the scene files
// in build order, relative to the content folder; index 0 is the start scene:
//   { "scenes": ["scenes/Start.json", "scenes/Hotel1.json"] }
// A scene is named after its file ("Hotel1").
//
// An asynchronous load completes at the start of a later frame than the one it was asked in:
// the file is read and checked, the scene goes live (Awake, then OnEnable, for all its objects),
// the loaded hooks run, then the scene-loaded callbacks; Start follows before the first Update.
// A file with problems loads nothing: each problem goes to Log::Error, the operation completes
// with Succeeded() false and its Problems(), and the load-failed callbacks run.
//
// Callbacks are added and removed by an owner key (usually `this`); a raise calls the callbacks
// that were there when it began, in the order they were added.
class SceneManager {
public:
    using SceneLoadedFn = std::function<void(Scene&, LoadSceneMode)>;
    using SceneHookFn = std::function<void(Scene&)>;
    using LoadFailedFn = std::function<void(const SceneOperation&)>;

    // Scenes in the build list. Throws ContentError when the list is missing or malformed.
    static int BuildSceneCount();
    static std::filesystem::path BuildScenePath(int buildIndex);

    static std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Additive);
    // Loads at once (the start scene at boot); throws SceneLoadError / ContentError on problems,
    // leaving the loaded scenes as they were.
    static Scene& LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads on a later frame: the unloading hooks run, then every object of the scene is
    // destroyed. Fails when the scene is no longer loaded by then.
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(const Scene& scene);
    // The first loaded scene of that build index.
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(int buildIndex);

    // Loaded scenes, in load order.
    static int SceneCount();
    static Scene& GetSceneAt(int index);
    // The first loaded scene of that build index, or null.
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static Scene& GetActiveScene();
    static void SetActiveScene(Scene& scene);

    static void AddSceneLoaded(const void* owner, SceneLoadedFn callback);
    static void RemoveSceneLoaded(const void* owner);
    static void AddLoadFailed(const void* owner, LoadFailedFn callback);
    static void RemoveLoadFailed(const void* owner);
    // Services of the platform (navigation builds its mesh here): after a scene has gone live,
    // before its scene-loaded callbacks.
    static void AddLoadedHook(const void* owner, SceneHookFn hook);
    static void RemoveLoadedHook(const void* owner);
    // Before a scene's objects are destroyed by an unload.
    static void AddUnloadingHook(const void* owner, SceneHookFn hook);
    static void RemoveUnloadingHook(const void* owner);
};

} // namespace Platform
