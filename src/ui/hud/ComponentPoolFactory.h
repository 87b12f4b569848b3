#pragma once

#include "core/collections/HashSet.h"
#include "core/collections/RingQueue.h"
#include "platform/scene/Component.h"

namespace Platform {
class GameObject;
class Transform;
} // namespace Platform

namespace Game::UI {

// A pool of reusable copies of one template object. Objects in use sit under Content(); idle
// ones wait, inactive, under the storage parent (or where they were released when there is none)
// and are handed out again first-in first-out.
class IComponentPoolFactory {
public:
    virtual ~IComponentPoolFactory() = default;

    virtual Platform::Transform* Content() const = 0;
    // The number of objects in use.
    virtual int CountInstances() const = 0;

    // An object with its component T, placed at the sibling index among the content's children;
    // null when the template cannot be copied or has no T.
    template <class T>
    T* Get(int sublingIndex) {
        return static_cast<T*>(TakeComponent(sublingIndex, &FindComponent<T>));
    }
    // The same, placed after the objects in use.
    template <class T>
    T* Get() {
        return Get<T>(CountInstances());
    }
    // Returns the component's object to the pool; an object not in use is ignored.
    template <class T>
    void Release(T& component) {
        ReleaseObject(component.gameObject());
    }

    virtual void ReleaseAllInstances() = 0;
    // Releases everything, then destroys every idle object.
    virtual void Dispose() = 0;

protected:
    using ComponentLookup = Platform::Component* (*)(Platform::GameObject&);

    // Hands out the first idle object (made when none is idle) and answers its component.
    virtual Platform::Component* TakeComponent(int sublingIndex, ComponentLookup lookup) = 0;
    virtual void ReleaseObject(Platform::GameObject& object) = 0;

private:
    template <class T>
    static Platform::Component* FindComponent(Platform::GameObject& object) {
        return object.GetComponent<T>();
    }
};

class ComponentPoolFactory : public Platform::Component, public IComponentPoolFactory {
public:
    // The most instances content may ask a pool to make in advance (`_count`, 0 to this); the
    // pool still grows past it on demand.
    static constexpr int MaxCount = 1000;

    Platform::Transform* Content() const override { return _content; }
    int CountInstances() const override { return _instances.Count(); }
    void ReleaseAllInstances() override;
    void Dispose() override;
    // Makes idle objects until the pool holds `count` (in use and idle together), so that a
    // pool warmed at load hands out that many without making any on the frame.
    void Reserve(int count);

    // The object the pool copies; null when none is set.
    const Platform::GameObject* Template() const { return _template; }
    // The objects in use, in set order.
    const Core::HashSet<Platform::GameObject*>& Instances() const { return _instances; }
    // The idle objects, the next one to hand out first.
    const Core::RingQueue<Platform::GameObject*>& Idle() const { return _pool; }

    void Fields(Platform::FieldVisitor& f) override;

protected:
    // Fills the pool with `_count` idle objects.
    void Awake() override;

    Platform::Component* TakeComponent(int sublingIndex, ComponentLookup lookup) override;
    void ReleaseObject(Platform::GameObject& object) override;

private:
    void Park(Platform::GameObject& object);

    Platform::GameObject* _template = nullptr;
    int _count = 0;
    Platform::Transform* _content = nullptr;
    Platform::Transform* _poolStorage = nullptr;
    Core::HashSet<Platform::GameObject*> _instances;
    // A ring that keeps its capacity: objects cycling through the pool cost no allocation.
    Core::RingQueue<Platform::GameObject*> _pool;
};

} // namespace Game::UI
