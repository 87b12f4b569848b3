/*
 * Keeps one process-wide table that leads from a type name to its factory and from a component
 * back to its name. Add owns each entry once, and the two maps, by name and by type, only point to
 * it; Create and NameOf look entries up through Find.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Shape.h"

#include <stdexcept>

namespace Platform {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::ComponentRegistry() {
    Register<Shape>("Shape");
}

void ComponentRegistry::Add(Entry entry) {
    const Entry* byName = Find(entry.name);
    const auto typeIt = _byType.find(entry.type);
    const Entry* byType = typeIt != _byType.end() ? typeIt->second : nullptr;
    // Both lookups reaching the same entry means an exact repeat. Registering Shape again as "Box"
    // finds nothing by name but the "Shape" entry by type, so it throws below.
    if (byName != nullptr && byName == byType) {
        return;
    }
    if (entry.name.empty()) {
        throw std::logic_error("ComponentRegistry: a component type needs a name");
    }
    if (byName != nullptr) {
        throw std::logic_error("ComponentRegistry: '" + entry.name + "' is already registered for " +
                               Detail::Demangle(byName->type.name()));
    }
    if (byType != nullptr) {
        throw std::logic_error("ComponentRegistry: " + Detail::Demangle(entry.type.name()) +
                               " is already registered as '" + byType->name + "'");
    }
    // Each entry has its own heap allocation, so growth of _entries leaves the pointers in both
    // maps valid.
    _entries.push_back(std::make_unique<Entry>(std::move(entry)));
    const Entry* stored = _entries.back().get();
    _byName.emplace(stored->name, stored);
    _byType.emplace(stored->type, stored);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    const auto it = _byName.find(name);
    return it != _byName.end() ? it->second : nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::type_info& type) const {
    const auto it = _byType.find(std::type_index(type));
    return it != _byType.end() ? it->second : nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry != nullptr ? entry->create() : nullptr;
}

std::string ComponentRegistry::NameOf(const Component& component) const {
    // The lookup uses the object's dynamic type, so an unregistered subclass does not take its
    // base's name.
    if (const Entry* entry = Find(component)) {
        return entry->name;
    }
    return Detail::Demangle(typeid(component).name());
}

} // namespace Platform
