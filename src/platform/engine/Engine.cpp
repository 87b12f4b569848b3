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
constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);
} // namespace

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
    _lastClock = _clock->Now();
    _components.reserve(1024);
}

Engine::~Engine() {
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
    while (!scene._roots.empty()) {
        DestroyNow(*scene._roots.back());
    }
    scene._loaded = false;
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) {
        return;
    }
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

void Engine::InsertSystem(SystemEntry entry) {
    const int priority = entry.system->Priority();
    auto at = std::find_if(_systems.begin(), _systems.end(),
                           [&](const SystemEntry& e) { return e.system->Priority() > priority; });
    _systems.insert(at, std::move(entry));
}

template <class Fn>
void Engine::ForEachSystem(Fn fn) {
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

void Engine::Register(Component& component) {
    if (component._slot != NoSlot) {
        return;
    }
    component._slot = _components.size();
    _components.push_back(&component);
    ++_liveComponents;
}

void Engine::Unregister(Component& component) {
    if (component._slot == NoSlot || component._slot >= _components.size() ||
        _components[component._slot] != &component) {
        component._slot = NoSlot;
        return;
    }
    _components[component._slot] = nullptr;
    component._slot = NoSlot;
    --_liveComponents;
}

void Engine::Compact() {
    if (_liveComponents == _components.size()) {
        return;
    }
    std::size_t out = 0;
    for (Component* c : _components) {
        if (c != nullptr) {
            c->_slot = out;
            _components[out++] = c;
        }
    }
    _components.resize(out);
}

void Engine::Activate(const std::vector<GameObject*>& objects, bool active) {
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
    for (GameObject* o : all) {
        for (const auto& c : o->_components) {
            Unregister(*c);
        }
    }
    auto& siblings = object._parent != nullptr ? object._parent->_children : object._scene->_roots;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) {
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(it);
    }
}

void Engine::RunDestroys() {
    while (!_pendingDestroy.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(_pendingDestroy);
        // Objects whose ancestor is also going are deleted with it.
        std::vector<GameObject*> roots;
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

void Engine::Step(double seconds) {
    if (_options.virtualClock) {
        static_cast<VirtualClock&>(*_clock).Advance(seconds);
        _lastClock = _clock->Now();
    }
    Time::BeginFrame(seconds);

    ForEachSystem([](EngineSystem& s) { s.PreUpdate(); });

    // Start runs before a component's first Update; components made by a Start start too.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c != nullptr && !c->_started && c->_awake && c->IsActiveAndEnabled()) {
            c->RunStart();
        }
    }
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c != nullptr && c->_started && c->IsActiveAndEnabled()) {
            Detail::Guarded([c] { c->Update(); });
        }
    }
    ForEachSystem([](EngineSystem& s) { s.Update(); });

    const std::size_t lateCount = _components.size();
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component* c = _components[i];
        if (c != nullptr && c->_started && c->IsActiveAndEnabled()) {
            Detail::Guarded([c] { c->LateUpdate(); });
        }
    }
    ForEachSystem([](EngineSystem& s) { s.LateUpdate(); });

    _fixedAccumulator += Time::DeltaTime();
    constexpr double step = Time::FixedDeltaTime;
    while (_fixedAccumulator + 1e-9 >= step) {
        _fixedAccumulator -= step;
        const std::size_t fixedCount = _components.size();
        for (std::size_t i = 0; i < fixedCount; ++i) {
            Component* c = _components[i];
            if (c != nullptr && c->_started && c->IsActiveAndEnabled()) {
                Detail::Guarded([c] { c->FixedUpdate(); });
            }
        }
        ForEachSystem([](EngineSystem& s) { s.FixedUpdate(); });
    }

    RunDestroys();
    DeferredDeletion::Flush();
    Compact();
    ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

} // namespace Platform
