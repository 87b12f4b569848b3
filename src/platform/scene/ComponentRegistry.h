#pragma once

#include "platform/scene/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Platform {

// Maps the type names used in scene files to component factories, and component objects back to
// their registered type. One registry serves the process; each library registers its own
// components once at start-up (the platform's Shape is there from the start):
//   ComponentRegistry::Instance().Register<RoomView>("RoomView");
// Registering the same type under the same name again does nothing, so start-up code may run
// more than once (tests make many engines).
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::unique_ptr<Component> (*create)();
        // The component as a pointer to its own class, for services that key objects by their
        // concrete type (the dependency context).
        void* (*asConcrete)(Component*);
    };

    static ComponentRegistry& Instance();

    template <class T>
    void Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                      "a registered component is a default-constructible Component");
        Add(Entry{std::string(name), std::type_index(typeid(T)),
                  []() -> std::unique_ptr<Component> {
                      std::unique_ptr<Component> component = std::make_unique<T>();
                      component->_hooks = Detail::HookMask<T>();
                      return component;
                  },
                  [](Component* c) -> void* { return static_cast<T*>(c); }});
    }

    // Throws std::logic_error when the name or the type is already registered differently.
    void Add(Entry entry);

    const Entry* Find(std::string_view name) const;
    const Entry* Find(const std::type_info& type) const;
    const Entry* Find(const Component& component) const { return Find(typeid(component)); }

    // A fresh component of the named type; null when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;

    // The registered name of a component's type, or its C++ class name when unregistered.
    std::string NameOf(const Component& component) const;

private:
    ComponentRegistry();

    std::vector<std::unique_ptr<Entry>> _entries;
    std::map<std::string, const Entry*, std::less<>> _byName;
    std::unordered_map<std::type_index, const Entry*> _byType;
};

} // namespace Platform
