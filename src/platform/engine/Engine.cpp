/*
 * Runs the frame loop and owns the scenes and systems that take part in it. Components get an
 * order number from Register, wait in the starting list, and then move to the update lists their
 * hooks ask for; Enabled, Disabled and SleepChanged move them in and out. Step drives systems and
 * components through one frame in a fixed order and carries out queued destruction near its end.
 * Hooks may add, remove or destroy things while a list is being walked, so removals leave holes
 * and new systems wait until the pass is over.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/Guard.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/random/Random.h"
#include "platform/resources/ContentProblems.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {
Engine*& CurrentEngine() {
    static Engine* engine = nullptr;
    return engine;
}
} // namespace

// The engine that was current is remembered and comes back when this one is destroyed, so nested
// engines have to be destroyed in the reverse order of their creation.
Engine::Engine(EngineOptions options) : _options(std::move(options)), _previous(CurrentEngine()) {
    CurrentEngine() = this;
    if (_options.virtualClock) {
        _clock = std::make_shared<VirtualClock>();
    } else {
        _clock = std::make_shared<RealClock>();
    }
    Time::UseClock(_clock);
    Time::Reset();
    Random::Seed(_options.seed);
    ContentProblems::Clear();
    // The first real-time Step measures its delta from here.
    _lastClock = _clock->Now();
}

// Quit comes first, while the scenes still exist to be told. The current engine is restored last,
// so hooks and destructors that run during the teardown can still find this one.
Engine::~Engine() {
    Quit();
    while (!_scenes.empty()) {
        DestroyScene(*_scenes.back());
    }
    DeferredDeletion::Flush();
    // The last system goes first, and each leaves the list before it is destroyed: what a system
    // frees (prefab templates with their audio sources) may still look up the systems before it.
    while (!_systems.empty()) {
        std::unique_ptr<EngineSystem> system = std::move(_systems.back().system);
        _systems.pop_back();
        system.reset();
    }
    // Destroying the systems may have queued more deletions since the first flush.
    DeferredDeletion::Flush();
    Time::UseClock(nullptr);
    CurrentEngine() = _previous;
}

Engine& Engine::Current() {
    Engine* engine = CurrentEngine();
    if (engine == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *engine;
}

// For code that may run without an engine, such as a destructor: it gives null where Current
// throws.
Engine* Engine::TryCurrent() {
    return CurrentEngine();
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex, _nextSceneHandle++));
    Scene& scene = *_scenes.back();
    if (_activeScene == nullptr) {
        _activeScene = &scene;
    }
    return scene;
}

void Engine::DestroyScene(Scene& scene) {
    // Objects of the scene already queued for destruction go now with it; marking the roots
    // keeps OnDestroy hooks from queueing the scene's objects again.
    std::erase_if(_pendingDestroy, [&](const GameObject* o) { return o->GetScene() == &scene; });
    for (const auto& root : scene._roots) {
        root->_destroyPending = true;
    }
    // Every OnDestroy of the scene runs before any of its objects is freed, so a hook may still
    // reach the scene's other objects.
    for (const auto& root : scene._roots) {
        RunDestroyHooks(*root);
    }
    // DestroyNow takes the root out of _roots, which is what ends this loop. It calls RunDestroy
    // on components whose hooks have just run, so RunDestroy has to tolerate a repeated call.
    while (!scene._roots.empty()) {
        DestroyNow(*scene._roots.back());
    }
    scene._loaded = false;
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) {
        return;
    }
    // The scene leaves the list before it is freed at the end of this method, so the new active
    // scene is chosen from the remaining ones. With none left the pointer becomes null, and
    // ActiveScene creates a scene on demand.
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    if (_activeScene == owned.get()) {
        _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
    }
}

Scene& Engine::ActiveScene() {
    if (_activeScene == nullptr) {
        CreateScene("Untitled", -1);
    }
    return *_activeScene;
}

void Engine::SetActiveScene(Scene& scene) {
    _activeScene = &scene;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    if (_systemPassDepth > 0) {
        // Inserting now could shift systems that already ran in this pass; join after it.
        _pendingSystems.push_back(SystemEntry{type, std::move(system)});
        return;
    }
    InsertSystem(SystemEntry{type, std::move(system)});
}

// Inserts before the first system with a strictly greater priority, so equal priorities keep the
// order in which they were added. With 0, 50, 100 in the list, another 50 goes between the old 50
// and the 100.
void Engine::InsertSystem(SystemEntry entry) {
    const int priority = entry.system->Priority();
    auto at = std::find_if(_systems.begin(), _systems.end(),
                           [&](const SystemEntry& e) { return e.system->Priority() > priority; });
    _systems.insert(at, std::move(entry));
}

template <class Fn>
void Engine::ForEachSystem(Fn fn) {
    // Passes can nest, and the depth tells when the outermost one ends. Only then do pending
    // systems join, so a system added during a pass gets its first call in a later one.
    ++_systemPassDepth;
    for (const SystemEntry& entry : _systems) {
        EngineSystem& system = *entry.system;
        Detail::Guarded([&] { fn(system); });
    }
    if (--_systemPassDepth == 0 && !_pendingSystems.empty()) {
        std::vector<SystemEntry> pending;
        pending.swap(_pendingSystems);
        for (SystemEntry& entry : pending) {
            InsertSystem(std::move(entry));
        }
    }
}

// Keeps the entries sorted by order number, so components run in the order they were registered,
// not the order they were enabled. A component that was removed and comes back before compaction
// refills its own hole.
void Engine::HookList::Insert(Component& component) {
    const auto at = std::lower_bound(_entries.begin(), _entries.end(), component._order,
                                     [](const Entry& e, std::uint64_t order) { return e.order < order; });
    if (at != _entries.end() && at->order == component._order) {
        if (at->component == nullptr) {
            at->component = &component;
            --_holes;
        }
        return;
    }
    const auto index = static_cast<std::size_t>(at - _entries.begin());
    _entries.insert(at, Entry{&component, component._order});
    // One that joins before the component being visited was passed already; keep the place.
    if (_running && index <= _cursor) {
        ++_cursor;
    }
}

// Leaves a hole instead of erasing, because erasing would shift the entries under a running
// cursor. Removing a component that is not in the list does nothing.
void Engine::HookList::Remove(Component& component) {
    const auto at = std::lower_bound(_entries.begin(), _entries.end(), component._order,
                                     [](const Entry& e, std::uint64_t order) { return e.order < order; });
    if (at != _entries.end() && at->order == component._order && at->component == &component) {
        at->component = nullptr;
        ++_holes;
    }
}

void Engine::HookList::Compact() {
    if (_holes == 0 || _running) {
        return;
    }
    std::erase_if(_entries, [](const Entry& e) { return e.component == nullptr; });
    _holes = 0;
}

template <class Fn>
void Engine::HookList::Run(Fn fn) {
    // The running flag and cursor are saved so that a nested Run over the same list gives the
    // outer one its place back.
    const bool wasRunning = _running;
    const std::size_t outerCursor = _cursor;
    _running = true;
    // The size is read again at every step, so a component that joins behind the cursor's position
    // with a higher order number is still visited in this pass.
    for (_cursor = 0; _cursor < _entries.size(); ++_cursor) {
        if (Component* c = _entries[_cursor].component) {
            fn(c);
        }
    }
    _running = wasRunning;
    _cursor = outerCursor;
}

// An order of 0 means not registered. Registering twice keeps the first number, and with it the
// component's place in the lists.
void Engine::Register(Component& component) {
    if (component._order != 0) {
        return;
    }
    component._order = _nextOrder++;
}

void Engine::Unregister(Component& component) {
    if (component._order == 0) {
        return;
    }
    _starting.Remove(component);
    _updating.Remove(component);
    _lateUpdating.Remove(component);
    _fixedUpdating.Remove(component);
    // Cleared last, because the lists find their entries by this number.
    component._order = 0;
}

void Engine::Enabled(Component& component) {
    if (component._order == 0) {
        return;
    }
    // A component that has started before goes straight back to its update lists; the others wait
    // in the starting list for the next start pass.
    if (component._started) {
        Started(component);
        return;
    }
    if (component._hooks == 0) {
        // Nothing to start and nothing to run each frame.
        component._started = true;
        return;
    }
    _starting.Insert(component);
}

void Engine::Disabled(Component& component) {
    if (component._order == 0) {
        return;
    }
    if (!component._started) {
        _starting.Remove(component);
        return;
    }
    _updating.Remove(component);
    _lateUpdating.Remove(component);
    _fixedUpdating.Remove(component);
}

void Engine::Started(Component& component) {
    _starting.Remove(component);
    // The component may have been disabled or unregistered in the meantime, and then it must not
    // enter the update lists.
    if (component._order == 0 || !component._enableCalled) {
        return;
    }
    if ((component._hooks & HookUpdate) != 0 && !component._updateAsleep) {
        _updating.Insert(component);
    }
    if ((component._hooks & HookLateUpdate) != 0 && !component._lateUpdateAsleep) {
        _lateUpdating.Insert(component);
    }
    if ((component._hooks & HookFixedUpdate) != 0) {
        _fixedUpdating.Insert(component);
    }
}

// Acts only on components that belong in the list at the moment. For the others the sleep flag
// alone is enough, since Started reads it when they join.
void Engine::SleepChanged(Component& component, HookBits hook) {
    if (component._order == 0 || !component._started || !component._enableCalled ||
        (component._hooks & hook) == 0) {
        return;
    }
    HookList& list = hook == HookUpdate ? _updating : _lateUpdating;
    const bool asleep = hook == HookUpdate ? component._updateAsleep : component._lateUpdateAsleep;
    if (asleep) {
        list.Remove(component);
    } else {
        list.Insert(component);
    }
}

void Engine::CompactLists() {
    _starting.Compact();
    _updating.Compact();
    _lateUpdating.Compact();
    _fixedUpdating.Compact();
}

void Engine::Activate(const std::vector<GameObject*>& objects, bool active) {
    // Two passes, so that every Awake of the group runs before the first OnEnable. The inner loops
    // use an index and read the size again because a hook may add components, which would
    // invalidate iterators.
    if (active) {
        for (GameObject* o : objects) {
            for (std::size_t i = 0; i < o->_components.size(); ++i) {
                if (o->_components[i]->Enabled()) {
                    o->_components[i]->RunAwake();
                }
            }
        }
        for (GameObject* o : objects) {
            for (std::size_t i = 0; i < o->_components.size(); ++i) {
                // Awake of an earlier object may have switched this one off again.
                if (o->ActiveInHierarchy()) {
                    o->_components[i]->RunEnable();
                }
            }
        }
    } else {
        for (GameObject* o : objects) {
            for (std::size_t i = 0; i < o->_components.size(); ++i) {
                o->_components[i]->RunDisable();
            }
        }
    }
}

// The walk starts at the object itself, so queueing it twice, or queueing something below a
// pending ancestor, does nothing. A child queued before its parent does stay in the queue, and
// RunDestroys sorts that out.
void Engine::QueueDestroy(GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o->_destroyPending) {
            return;
        }
    }
    object._destroyPending = true;
    _pendingDestroy.push_back(&object);
}

void Engine::RunDestroyHooks(GameObject& object) {
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            o->_components[i]->RunDestroy();
        }
        // Children are pushed in reverse so that the first is popped first. For A with children B
        // and C, where B has a child D, the order is A, B, D, C.
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
}

void Engine::DestroyNow(GameObject& object) {
    // Every descendant, active or not, in hierarchy order.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    for (GameObject* o : all) {
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            o->_components[i]->RunDestroy();
        }
    }
    // Every component leaves the update lists before any object is freed, or the lists would keep
    // dangling pointers.
    for (GameObject* o : all) {
        for (const auto& c : o->_components) {
            Unregister(*c);
        }
    }
    auto& siblings = object._parent != nullptr ? object._parent->_children : object._scene->_roots;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) {
        // Ownership is moved out before the erase, so the sibling list is already in order when
        // the destructors run.
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(it);
    }
}

void Engine::RunDestroys() {
    // Hooks may queue further objects; they land in the emptied list and go in another round of
    // this loop.
    while (!_pendingDestroy.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(_pendingDestroy);
        // Objects whose ancestor is also going are deleted with it.
        std::vector<GameObject*> roots;
        // If a child was queued and then its parent, both are in the batch but only the parent
        // becomes a root. Destroying both separately could reach the child after it was freed with
        // its parent.
        for (GameObject* o : batch) {
            bool ancestorPending = false;
            for (const GameObject* p = o->Parent(); p != nullptr; p = p->Parent()) {
                ancestorPending = ancestorPending || p->_destroyPending;
            }
            if (!ancestorPending) {
                roots.push_back(o);
            }
        }
        // Every OnDestroy of the batch runs before any of its objects is freed, so a hook may
        // still reach another object destroyed in the same frame.
        for (GameObject* o : roots) {
            RunDestroyHooks(*o);
        }
        for (GameObject* o : roots) {
            DestroyNow(*o);
        }
    }
}

void Engine::Step() {
    if (_options.virtualClock) {
        Step(_options.frameTime);
        return;
    }
    const double now = _clock->Now();
    const double delta = now - _lastClock;
    _lastClock = now;
    Step(delta);
}

// One frame: system PreUpdate, Start, Update, LateUpdate, the fixed steps, destruction, then
// EndFrame. Components run before systems in each of the update phases.
void Engine::Step(double seconds) {
    if (_options.virtualClock) {
        static_cast<VirtualClock&>(*_clock).Advance(seconds);
        _lastClock = _clock->Now();
    }
    Time::BeginFrame(seconds);

    ForEachSystem([](EngineSystem& s) { s.PreUpdate(); });

    // Start runs before a component's first Update; components made by a Start start too.
    if (!_starting.Empty()) {
        // A component that joins during this pass is reached if its order number is above the
        // current one; one with a lower number starts next frame.
        _starting.Run([](Component* c) {
            if (!c->_started && c->_awake && c->IsActiveAndEnabled()) {
                c->RunStart();
            }
        });
        _starting.Compact();
    }
    _updating.Run([](Component* c) {
        if (c->_started && c->IsActiveAndEnabled()) {
            Detail::Guarded([c] { c->Update(); });
        }
    });
    ForEachSystem([](EngineSystem& s) { s.Update(); });

    _lateUpdating.Run([](Component* c) {
        if (c->_started && c->IsActiveAndEnabled()) {
            Detail::Guarded([c] { c->LateUpdate(); });
        }
    });
    // Advanced between the two halves of the late phase, so the systems' LateUpdate sees this
    // frame included while the components' LateUpdate does not.
    _lateUpdateClock += Time::DeltaTime();
    ForEachSystem([](EngineSystem& s) { s.LateUpdate(); });

    _fixedAccumulator += Time::DeltaTime();
    constexpr double step = Time::FixedDeltaTime;
    // Runs as many whole steps as the accumulated time holds and carries the rest over: with a
    // step of 0.02, a frame of 0.05 gives two runs and leaves 0.01. The small tolerance keeps
    // rounding from putting off a step that is due.
    while (_fixedAccumulator + 1e-9 >= step) {
        _fixedAccumulator -= step;
        _fixedUpdating.Run([](Component* c) {
            if (c->_started && c->IsActiveAndEnabled()) {
                Detail::Guarded([c] { c->FixedUpdate(); });
            }
        });
        ForEachSystem([](EngineSystem& s) { s.FixedUpdate(); });
    }

    // Destruction waits until here, so an object queued by a hook stays valid for the rest of the
    // frame's updates. Compaction follows because unregistering leaves holes.
    RunDestroys();
    DeferredDeletion::Flush();
    CompactLists();
    ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
}

void Engine::Quit() {
    if (_quit) {
        return;
    }
    // Set before the handlers run, so a handler that calls Quit returns at once.
    _quit = true;
    // Who is told is fixed before anyone is: a handler that switches objects on or off changes
    // only whether a later one is still enabled and active when its turn comes.
    struct Target {
        Component* component;
        std::weak_ptr<const void> life;
    };
    std::vector<Target> targets;
    for (const auto& scene : _scenes) {
        std::vector<GameObject*> stack;
        for (auto it = scene->_roots.rbegin(); it != scene->_roots.rend(); ++it) {
            stack.push_back(it->get());
        }
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // An inactive object makes its whole subtree inactive, so its children are not pushed.
            if (!o->ActiveInHierarchy()) {
                continue;
            }
            for (const auto& component : o->_components) {
                if (component->Enabled()) {
                    targets.push_back(Target{component.get(), component->LifeToken()});
                }
            }
            for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) {
                stack.push_back(it->get());
            }
        }
    }
    for (const Target& target : targets) {
        // The life token has to be checked first: an earlier handler may have destroyed the
        // component, and then the pointer must not be followed.
        if (!target.life.expired() && target.component->IsActiveAndEnabled()) {
            Component* c = target.component;
            Detail::Guarded([c] { c->OnApplicationQuit(); });
        }
    }
}

// With a virtual clock each step lasts frameTime, so 50 frames of 0.02 advance it by one second.
// Zero or a negative count steps nothing.
void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

} // namespace Platform
