/*
 * Loads and unloads scenes by their index in build.json, either at once or as queued operations,
 * and tells registered callbacks about it. A queued request waits in the state object of the
 * current engine until the start of a later frame, where it is carried out, marked done and
 * reported to its callbacks. The immediate load takes the same path through reading and
 * announcing, but throws to its caller instead of reporting through an operation. Scenes are
 * tracked by integer handle between steps, because a scene can be destroyed while a request or a
 * list still refers to it.
 */
#include "platform/scene/SceneManager.h"

#include "platform/nav/NavigationSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Guard.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentPaths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneFileReader.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {

// Pairs a callback with the pointer it was registered under. The pointer serves only as a key for
// removal and is never dereferenced here.
template <class Fn>
struct Owned {
    const void* owner;
    Fn fn;
};

template <class Fn>
void AddOwned(std::vector<Owned<Fn>>& list, const void* owner, Fn fn) {
    list.push_back(Owned<Fn>{owner, std::move(fn)});
}

// Drops every entry registered under the owner, so one call undoes several registrations; with no
// match the list stays as it is.
template <class Fn>
void RemoveOwned(std::vector<Owned<Fn>>& list, const void* owner) {
    std::erase_if(list, [owner](const Owned<Fn>& e) { return e.owner == owner; });
}

// Calls the callbacks present when the raise begins; one that throws is logged and the rest run.
template <class Fn, class... Args>
void Raise(const std::vector<Owned<Fn>>& list, Args&... args) {
    // The copy lets a callback add or remove entries without invalidating this loop. An entry
    // added meanwhile waits for the next raise, and one removed meanwhile still runs in this one.
    const std::vector<Owned<Fn>> snapshot = list;
    for (const Owned<Fn>& e : snapshot) {
        Detail::Guarded([&] { e.fn(args...); });
    }
}

// Gives null once the scene with this handle is no longer loaded, which callers use to detect that
// it is gone.
Scene* FindByHandle(int handle) {
    for (const auto& scene : Engine::Current().Scenes()) {
        if (scene->Handle() == handle) {
            return scene.get();
        }
    }
    return nullptr;
}

} // namespace

// The scene loading state of one engine; completes pending operations at the start of a frame.
class SceneManagerState final : public EngineSystem {
public:
    // Last, so that a state made in the middle of a frame joins the end of the system list.
    int Priority() const override { return 1 << 29; }

    // Completes the requests made in earlier frames. Queue appends with the current frame count,
    // so the due ones form a prefix: with requests from frames 7, 7 and 8, frame 8 completes the
    // first two and leaves the third for frame 9.
    void PreUpdate() override {
        const int frame = Time::FrameCount();
        std::size_t due = 0;
        while (due < _pending.size() && _pending[due]->_requestFrame < frame) {
            ++due;
        }
        if (due == 0) {
            return;
        }
        // The batch leaves the queue before anything runs, since callbacks may queue new
        // operations and change _pending. Its shared pointers also keep an operation alive when
        // the requester has dropped its own.
        std::vector<std::shared_ptr<SceneOperation>> batch(_pending.begin(), _pending.begin() + due);
        _pending.erase(_pending.begin(), _pending.begin() + due);
        for (const auto& op : batch) {
            if (op->_kind == SceneOperation::Kind::Load) {
                CompleteLoad(*op);
            } else {
                CompleteUnload(*op);
            }
        }
    }

    // Reads the list on first need. A failed read throws without setting the flag, so the next
    // call tries again.
    const std::vector<std::filesystem::path>& BuildList() {
        if (!_buildListRead) {
            ReadBuildList();
        }
        return _buildList;
    }

    std::filesystem::path ScenePath(int buildIndex) {
        const auto& list = BuildList();
        // The negative test must come before the cast, which would turn -1 into a huge index. With
        // 3 scenes, 0 to 2 are accepted.
        if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= list.size()) {
            throw ContentError({"build index " + std::to_string(buildIndex) + " is out of range (" +
                                std::to_string(list.size()) + " scenes in " + BuildListLabel() + ")"});
        }
        return list[static_cast<std::size_t>(buildIndex)];
    }

    // The index is not checked here; a bad one shows up as a failed operation on completion. A
    // handle of 0 means that no particular scene was named.
    std::shared_ptr<SceneOperation> Queue(SceneOperation::Kind kind, int buildIndex, LoadSceneMode mode,
                                          int sceneHandle) {
        auto op = std::make_shared<SceneOperation>(SceneOperation::Key{}, kind, buildIndex, mode,
                                                   Time::FrameCount());
        op->_sceneHandle = sceneHandle;
        _pending.push_back(op);
        return op;
    }

    // Reads the scene and makes it live, or throws leaving every loaded scene as it was.
    Scene& LoadNow(int buildIndex, LoadSceneMode mode) {
        const std::filesystem::path file = ScenePath(buildIndex);
        // Reading comes before any unloading, so a bad index or a broken file throws while the old
        // scenes are still untouched.
        std::vector<std::unique_ptr<GameObject>> roots = SceneFile::Read(file);
        Engine& engine = Engine::Current();
        if (mode == LoadSceneMode::Single) {
            // Handles are collected first because Unload changes the engine's scene list. Each is
            // looked up again before use, as an unloading hook may already have removed that
            // scene. The last scene in the list goes first.
            std::vector<int> loaded;
            for (const auto& scene : engine.Scenes()) {
                loaded.push_back(scene->Handle());
            }
            for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
                if (Scene* scene = FindByHandle(*it)) {
                    Unload(*scene);
                }
            }
        }
        Scene& scene = engine.CreateScene(file.stem().string(), buildIndex);
        if (mode == LoadSceneMode::Single) {
            engine.SetActiveScene(scene);
        }
        scene.AddRoots(std::move(roots));
        return scene;
    }

    void Announce(Scene& scene, LoadSceneMode mode) {
        // The walkable floors and walls of every loaded scene make one navigation mesh.
        Navigation::Rebuild();
        // Hooks run before the sceneLoaded callbacks, and both run after the navigation mesh
        // includes the new scene.
        Raise(loadedHooks, scene);
        Raise(sceneLoaded, scene, mode);
    }

    // Hooks run while the scene still exists; the reference must not be used after this call.
    void Unload(Scene& scene) {
        Raise(unloadingHooks, scene);
        Engine::Current().DestroyScene(scene);
    }

    std::vector<Owned<SceneManager::SceneLoadedFn>> sceneLoaded;
    std::vector<Owned<SceneManager::LoadFailedFn>> loadFailed;
    std::vector<Owned<SceneManager::SceneHookFn>> loadedHooks;
    std::vector<Owned<SceneManager::SceneHookFn>> unloadingHooks;

private:
    std::string BuildListLabel() const { return ContentPaths::Label(ContentPaths::Root() / "build.json"); }

    void ReadBuildList() {
        const std::filesystem::path file = ContentPaths::Root() / "build.json";
        const std::string label = ContentPaths::Label(file);
        std::string text;
        std::string why;
        bool missing = false;
        if (!Detail::ReadContentFile(file, text, why, missing)) {
            throw ContentError({label + ": cannot read the build list of scenes: " + why});
        }
        std::vector<std::string> problems;
        nlohmann::json doc;
        if (!Detail::ParseJsonText(text, label, doc, problems)) {
            throw ContentError(std::move(problems));
        }
        std::vector<std::filesystem::path> list;
        // The order of the tests matters: the key is looked up only in an object, and its value is
        // examined only when the key is there.
        if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
            throw ContentError({label + ": expected { \"scenes\": [ file, ... ] }"});
        }
        for (const auto& [key, value] : doc.items()) {
            if (key != "scenes") {
                problems.push_back(label + ": " + key + ": unknown key");
            }
        }
        const nlohmann::json& scenes = doc["scenes"];
        // Bad entries are collected so that one error names them all, the second entry as
        // scenes[1]. Skipping one cannot shift later build indexes, because any problem rejects
        // the whole list.
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const std::string at = label + ": scenes[" + std::to_string(i) + "]: ";
            if (!scenes[i].is_string() || !ContentPaths::IsSafeName(scenes[i].get<std::string>())) {
                problems.push_back(at + "expected a scene file inside the content folder, got " +
                                   Detail::Describe(scenes[i]));
                continue;
            }
            const std::filesystem::path scene = ContentPaths::Root() / scenes[i].get<std::string>();
            // A listed scene that is not there would stop the game only when its hotel is
            // entered, long after the start; the list is refused at once instead.
            std::error_code error;
            // The error_code overload does not throw; a failed check counts as a missing file.
            if (!std::filesystem::exists(scene, error)) {
                problems.push_back(at + "no scene file " + ContentPaths::Label(scene));
                continue;
            }
            list.push_back(scene);
        }
        if (!problems.empty()) {
            throw ContentError(std::move(problems));
        }
        // The members change only after every check has passed, so a partial list is never kept.
        _buildList = std::move(list);
        _buildListRead = true;
    }

    // An empty problem list means success. Otherwise loadFailed is raised, for unloads as well as
    // loads, before the operation's own callbacks run.
    void Complete(SceneOperation& op, std::vector<std::string> problems) {
        op._problems = std::move(problems);
        op._done = true;
        if (!op._problems.empty()) {
            Raise(loadFailed, op);
        }
        // The callbacks are moved out so that each runs once. One registered from here on runs
        // immediately, since _done is already set.
        const auto callbacks = std::move(op._completed);
        op._completed.clear();
        for (const auto& callback : callbacks) {
            Detail::Guarded([&] { callback(op); });
        }
    }

    // Needs at least one problem, or Complete would treat the operation as successful.
    void Fail(SceneOperation& op, std::vector<std::string> problems) {
        for (const std::string& problem : problems) {
            Log::Error(problem);
        }
        Complete(op, std::move(problems));
    }

    void CompleteLoad(SceneOperation& op) {
        Scene* scene = nullptr;
        try {
            scene = &LoadNow(op._buildIndex, op._mode);
        } catch (const ContentError& e) {
            // A ContentError keeps its problems as separate entries, while another standard
            // exception becomes a single entry that starts with the build index.
            Fail(op, e.Problems());
            return;
        } catch (const std::exception& e) {
            Fail(op,
                 {std::string("loading build index ") + std::to_string(op._buildIndex) + ": " + e.what()});
            return;
        }
        // Handle and done flag are set before announcing, so that GetScene already finds the scene
        // inside the loaded callbacks.
        op._sceneHandle = scene->Handle();
        op._done = true;
        Announce(*scene, op._mode);
        Complete(op, {});
    }

    void CompleteUnload(SceneOperation& op) {
        Scene* scene = nullptr;
        // A handle picks out the exact scene even when several share a build index; without one,
        // the first loaded scene with that index is taken.
        if (op._sceneHandle != 0) {
            scene = FindByHandle(op._sceneHandle);
        } else {
            scene = SceneManager::GetSceneByBuildIndex(op._buildIndex);
        }
        if (scene == nullptr) {
            Fail(op, {"cannot unload the scene of build index " + std::to_string(op._buildIndex) +
                      ": it is not loaded"});
            return;
        }
        op._sceneHandle = 0;
        Unload(*scene);
        Complete(op, {});
    }

    std::vector<std::shared_ptr<SceneOperation>> _pending;
    bool _buildListRead = false;
    std::vector<std::filesystem::path> _buildList;
};

namespace {
SceneManagerState& State() {
    return Engine::Current().System<SceneManagerState>();
}
} // namespace

// Null for an unload, an unfinished or failed load, and also for a loaded scene that has since
// been unloaded.
Scene* SceneOperation::GetScene() const {
    if (_kind != Kind::Load || !_done || _sceneHandle == 0) {
        return nullptr;
    }
    return FindByHandle(_sceneHandle);
}

// On a finished operation the callback runs inside this call, unguarded, so its exceptions reach
// the caller. Otherwise it is kept for Complete, which guards it.
void SceneOperation::OnCompleted(std::function<void(const SceneOperation&)> callback) {
    if (_done) {
        callback(*this);
        return;
    }
    _completed.push_back(std::move(callback));
}

// Can throw ContentError, since the first use reads the build list.
int SceneManager::BuildSceneCount() {
    return static_cast<int>(State().BuildList().size());
}

std::filesystem::path SceneManager::BuildScenePath(int buildIndex) {
    return State().ScenePath(buildIndex);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return State().Queue(SceneOperation::Kind::Load, buildIndex, mode, 0);
}

// Failures are thrown to the caller and loadFailed is not raised. In Single mode the previously
// loaded scenes are destroyed before this returns, so references to them become invalid.
Scene& SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    SceneManagerState& state = State();
    Scene& scene = state.LoadNow(buildIndex, mode);
    state.Announce(scene, mode);
    return scene;
}

// Takes only the index and handle, so the scene may disappear before completion; the operation
// then fails as not loaded. The mode is a filler that unloading does not read.
std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
    return State().Queue(SceneOperation::Kind::Unload, scene.BuildIndex(), LoadSceneMode::Additive,
                         scene.Handle());
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    return State().Queue(SceneOperation::Kind::Unload, buildIndex, LoadSceneMode::Additive, 0);
}

int SceneManager::SceneCount() {
    return static_cast<int>(Engine::Current().Scenes().size());
}

// The index is a position among the loaded scenes, not a build index, and can change as scenes
// come and go.
Scene& SceneManager::GetSceneAt(int index) {
    const auto& scenes = Engine::Current().Scenes();
    if (index < 0 || static_cast<std::size_t>(index) >= scenes.size()) {
        throw std::out_of_range("SceneManager::GetSceneAt: no loaded scene at index " +
                                std::to_string(index));
    }
    return *scenes[static_cast<std::size_t>(index)];
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (const auto& scene : Engine::Current().Scenes()) {
        if (scene->BuildIndex() == buildIndex) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().ActiveScene();
}

void SceneManager::SetActiveScene(Scene& scene) {
    Engine::Current().SetActiveScene(scene);
}

// Registering twice under one owner makes two entries, and both are called.
void SceneManager::AddSceneLoaded(const void* owner, SceneLoadedFn callback) {
    AddOwned(State().sceneLoaded, owner, std::move(callback));
}
void SceneManager::RemoveSceneLoaded(const void* owner) {
    RemoveOwned(State().sceneLoaded, owner);
}
void SceneManager::AddLoadFailed(const void* owner, LoadFailedFn callback) {
    AddOwned(State().loadFailed, owner, std::move(callback));
}
void SceneManager::RemoveLoadFailed(const void* owner) {
    RemoveOwned(State().loadFailed, owner);
}
void SceneManager::AddLoadedHook(const void* owner, SceneHookFn hook) {
    AddOwned(State().loadedHooks, owner, std::move(hook));
}
void SceneManager::RemoveLoadedHook(const void* owner) {
    RemoveOwned(State().loadedHooks, owner);
}
void SceneManager::AddUnloadingHook(const void* owner, SceneHookFn hook) {
    AddOwned(State().unloadingHooks, owner, std::move(hook));
}
void SceneManager::RemoveUnloadingHook(const void* owner) {
    RemoveOwned(State().unloadingHooks, owner);
}

} // namespace Platform
