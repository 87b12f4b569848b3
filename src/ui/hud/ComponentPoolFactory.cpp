/*
 * Recycles copies of a template so that showing list items rarely has to create objects. An object
 * is either in _instances (in use) or in _pool (idle): TakeComponent moves it from the front of
 * the queue into the set, and the release methods park it at the back again. Reserve warms the
 * pool by taking and releasing through that same path.
 */
#include "ui/hud/ComponentPoolFactory.h"

#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace Game::UI {

void ComponentPoolFactory::Fields(Platform::FieldVisitor& f) {
    f("_template", _template);
    f.IntInRange("_count", _count, 0, MaxCount);
    f("_content", _content);
    f("_poolStorage", _poolStorage);
}

void ComponentPoolFactory::Awake() {
    // Objects already in use mean the pool was used before it woke, so it is not filled again.
    if (_instances.Count() != 0) {
        return;
    }
    Reserve(_count);
}

void ComponentPoolFactory::Reserve(int count) {
    const int idle = static_cast<int>(_pool.size());
    // For a count of 10 with 3 in use and 2 idle, 5 are missing; the loop below then takes 7, the
    // 2 idle ones and 5 new.
    const int wanted = std::min(count, MaxCount) - _instances.Count() - idle;
    if (wanted <= 0) {
        return;
    }
    // The idle objects are handed out first: all of them are taken, then the new ones made, and
    // everything goes back in that order.
    std::vector<Platform::Transform*> made;
    made.reserve(static_cast<std::size_t>(idle + wanted));
    for (int i = 0; i < idle + wanted; ++i) {
        if (Platform::Transform* instance = Get<Platform::Transform>()) {
            made.push_back(instance);
        }
    }
    // Released only after the loop, because an object given back earlier would be handed out again
    // instead of a new one being made.
    for (Platform::Transform* instance : made) {
        Release(*instance);
    }
}

Platform::Component* ComponentPoolFactory::TakeComponent(int sublingIndex, ComponentLookup lookup) {
    bool isNew = false;
    if (_pool.empty()) {
        if (_template == nullptr) {
            Platform::Log::Error("ComponentPoolFactory on " + gameObject().Path() +
                                 " has no template to copy");
            return nullptr;
        }
        try {
            // A new copy enters the queue first, so that the lookup below treats it like an idle
            // one and a failed lookup still leaves it owned by the pool.
            _pool.push_back(&Platform::Instantiate(*_template, _content));
        } catch (const std::exception& e) {
            Platform::Log::Exception(e);
            return nullptr;
        }
        isNew = true;
    }
    Platform::GameObject* object = _pool.front();
    Platform::Component* component = lookup(*object);
    if (component == nullptr) {
        // The object stays idle, first in line, rather than dropping out of the pool.
        Platform::Log::Error("ComponentPoolFactory on " + gameObject().Path() + ": " + object->Name() +
                             " lacks the asked component");
        return nullptr;
    }
    _pool.pop_front();
    // Only an object that was parked under a separate storage parent has to move; a new copy was
    // already created under the content.
    if (!isNew && _poolStorage != nullptr && _poolStorage != _content) {
        object->transform().SetParent(_content);
    }
    _instances.Add(object);
    if (!object->ActiveSelf()) {
        object->SetActive(true);
    }
    // Comes after the parent change, since the index counts among the content's children.
    if (object->transform().GetSiblingIndex() != sublingIndex) {
        object->transform().SetSiblingIndex(sublingIndex);
    }
    return component;
}

void ComponentPoolFactory::ReleaseObject(Platform::GameObject& object) {
    // This also makes a second release harmless: queued twice, one object could be handed to two
    // users.
    if (!_instances.Contains(&object)) {
        return;
    }
    Park(object);
    _instances.Remove(&object);
}

void ComponentPoolFactory::ReleaseAllInstances() {
    for (Platform::GameObject* object : _instances) {
        // Park leaves _instances alone, so the set can be walked here and cleared afterwards.
        Park(*object);
    }
    _instances.Clear();
}

void ComponentPoolFactory::Dispose() {
    // Objects in use join the idle queue first, so the loop destroys them as well.
    ReleaseAllInstances();
    for (Platform::GameObject* object : _pool) {
        Platform::GameObject::Destroy(*object);
    }
    _pool.clear();
}

void ComponentPoolFactory::Park(Platform::GameObject& object) {
    object.SetActive(false);
    if (_poolStorage != nullptr) {
        object.transform().SetParent(_poolStorage, false);
    }
    _pool.push_back(&object);
}

} // namespace Game::UI
