#pragma once

#include "platform/time/Time.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Platform {

class Component;
class GameObject;
enum HookBits : std::uint8_t;
class Scene;

// A service of the engine that takes part in the frame (input, routines, tweens, navigation,
// audio ...). Systems are created on first use through Engine::System<T>() and run in the
// order of their Priority() within each phase.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first. Input 0, routines 100, tweens 200, navigation 300, audio 400.
    virtual int Priority() const { return 1000; }
    // Before the components' Update: input events.
    virtual void PreUpdate() {}
    // After the components' Update: routines, tweens, agents.
    virtual void Update() {}
    // After the components' LateUpdate.
    virtual void LateUpdate() {}
    // After the components' FixedUpdate, once per fixed step.
    virtual void FixedUpdate() {}
    // After deferred deletion, at the very end of the frame.
    virtual void EndFrame() {}
};

struct EngineOptions {
    // Headless runs use a virtual clock that advances a fixed frame time per frame.
    bool virtualClock = true;
    double frameTime = 1.0 / 60.0;
    std::uint32_t seed = 0;
    std::filesystem::path contentDir = "content";
    std::filesystem::path dataDir; // empty: the default data folder
};

// The frame loop shared by the window and the headless programs. One engine exists at a time;
// it owns the scenes and the systems. Frame order: input, Start of new components, Update
// (creation order), system updates (routines, tweens), LateUpdate, fixed steps of 0.02 s,
// destruction of destroyed objects, deferred deletion, end of frame.
//
// Each hook has its own list of the components that run it: those whose class overrides it and
// that are started, enabled and active, in creation order. The lists change as components are
// enabled, disabled, started and destroyed, so a frame costs nothing for components that do
// nothing, and the Start pass is skipped when nothing new became active.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    const EngineOptions& Options() const { return _options; }

    // Runs one frame. With the virtual clock the frame lasts `frameTime` (or the given
    // seconds); with the real clock it lasts as long as the wall clock says.
    void Step();
    void Step(double seconds);
    void StepFrames(int frames);
    // Steps until the predicate holds; false if it still fails after maxFrames.
    template <class Pred>
    bool StepUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) {
                return true;
            }
            Step();
        }
        return pred();
    }

    // The app quits: every component that is enabled and active in a loaded scene gets its
    // OnApplicationQuit, scene by scene in load order and in hierarchy order within a scene,
    // while every scene is still live. Only the first call does anything; the engine makes it
    // itself when it ends, so a program that never calls it still tells its components. The
    // programs call it on their quit paths before they flush and close the saved store.
    void Quit();
    bool HasQuit() const { return _quit; }

    // Scaled seconds the LateUpdate passes have reached: each frame's passes add the frame's
    // DeltaTime at the end of the components' LateUpdate pass. Read during a frame, before that
    // point, it is the time as of the last frame's pass. What advances with the frame reads its
    // progress from it lazily instead of counting every frame (the animators' layer times).
    double LateUpdateClock() const { return _lateUpdateClock; }

    // Scenes, in load order. The first scene made is the active one until another is set.
    Scene& CreateScene(std::string name, int buildIndex);
    void DestroyScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene);

    template <class T>
    T& System() {
        if (T* found = FindSystem<T>()) {
            return *found;
        }
        auto system = std::make_unique<T>();
        T& ref = *system;
        AddSystem(std::type_index(typeid(T)), std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        // Found by the address of the type's name first, which is one comparison an entry where
        // comparing the types themselves compares their names; then by the types.
        const char* name = typeid(T).name();
        for (const auto* list : {&_systems, &_pendingSystems}) {
            for (const auto& entry : *list) {
                if (entry.type.name() == name) {
                    return static_cast<T*>(entry.system.get());
                }
            }
        }
        for (const auto* list : {&_systems, &_pendingSystems}) {
            for (const auto& entry : *list) {
                if (entry.type == std::type_index(typeid(T))) {
                    return static_cast<T*>(entry.system.get());
                }
            }
        }
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class Transform;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };

    // Components in creation order. A pass visits them by index; a component that joins during
    // the pass is visited in it when it comes after the one being visited, as it would be in one
    // list of every component. One that leaves keeps a hole until the end of the frame.
    class HookList {
    public:
        void Insert(Component& component);
        void Remove(Component& component);
        void Compact();
        template <class Fn>
        void Run(Fn fn);
        bool Empty() const { return _entries.size() == _holes; }

    private:
        struct Entry {
            Component* component;
            std::uint64_t order;
        };
        std::vector<Entry> _entries;
        std::size_t _holes = 0;
        std::size_t _cursor = 0;
        bool _running = false;
    };

    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void InsertSystem(SystemEntry entry);
    void RunDestroyHooks(GameObject& object);
    void Register(Component& component);
    void Unregister(Component& component);
    // A registered component became enabled and active, or stopped being so.
    void Enabled(Component& component);
    void Disabled(Component& component);
    // After its Start: it joins the lists of its hooks.
    void Started(Component& component);
    // Its Update or LateUpdate (`hook`) went to sleep or woke up.
    void SleepChanged(Component& component, HookBits hook);
    void QueueDestroy(GameObject& object);
    // Objects that just became active (Awake for all, then OnEnable) or inactive (OnDisable).
    void Activate(const std::vector<GameObject*>& objects, bool active);
    void RunDestroys();
    void DestroyNow(GameObject& object);
    void CompactLists();

    template <class Fn>
    void ForEachSystem(Fn fn);

    EngineOptions _options;
    std::shared_ptr<Clock> _clock;
    double _lastClock = 0.0;
    double _fixedAccumulator = 0.0;
    double _lateUpdateClock = 0.0;
    int _nextSceneHandle = 1;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    std::vector<SystemEntry> _systems;
    // Systems made while a pass over the systems runs; they join when it ends.
    std::vector<SystemEntry> _pendingSystems;
    int _systemPassDepth = 0;
    // Creation order of the next component that joins a live scene.
    std::uint64_t _nextOrder = 1;
    // Enabled and active but not started yet.
    HookList _starting;
    HookList _updating;
    HookList _lateUpdating;
    HookList _fixedUpdating;
    std::vector<GameObject*> _pendingDestroy;
    Engine* _previous = nullptr;
    bool _quit = false;
};

} // namespace Platform
