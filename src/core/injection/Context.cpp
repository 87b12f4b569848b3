/*
 * Maps each exact type to one object pointer and walks that map in order to inject and to dispose.
 * Objects are installed first, then ApplyInstall hands the injectable ones to the Injector held in
 * the same map. Dispose leaves the map empty, without even the context's own entry.
 */
#include "core/injection/Context.h"

#include "core/injection/Injector.h"

namespace Injection {

Context::Context() {
    Install(this);
}

Context::Context(const Context* parent) {
    if (parent != nullptr) {
        for (const auto& [type, entry] : parent->_objectsMap) {
            _objectsMap.Set(type, entry);
        }
    }
    // Takes the place of the parent's own entry.
    Install(this);
}

void Context::InstallEntry(const std::type_info& key, const ContextEntry& entry) {
    if (entry.Object() == nullptr) {
        throw std::invalid_argument("Context::InstallEntry: null object for " + Core::TypeName(key));
    }
    // Replacing an entry keeps its place in the map, so the order of injection and disposal stays
    // the same.
    _objectsMap.Set(std::type_index(key), entry);
}

void Context::ApplyInstall() {
    // Throws TypeNotFoundError when no Injector is installed, even if nothing needs injecting.
    const Injector& injector = Get<Injector>();
    for (const auto& [type, entry] : _objectsMap) {
        if (Injectable* injectable = entry.AsInjectable()) {
            injector.Inject(*injectable);
        }
    }
}

void* Context::Get(const std::type_info& type) const {
    const ContextEntry* entry = _objectsMap.TryGetValue(std::type_index(type));
    if (entry == nullptr) {
        throw TypeNotFoundError(type);
    }
    return entry->Object();
}

void* Context::TryGet(const std::type_info& type) const {
    const ContextEntry* entry = _objectsMap.TryGetValue(std::type_index(type));
    return entry != nullptr ? entry->Object() : nullptr;
}

void Context::Dispose() {
    // A disposed object may uninstall others; the enumeration tolerates that.
    for (const auto& [type, entry] : _objectsMap) {
        Core::IDisposable* disposable = entry.AsDisposable();
        // The context is in its own map, so without this test Dispose would call itself endlessly.
        if (disposable != nullptr && entry.Object() != static_cast<void*>(this)) {
            disposable->Dispose();
        }
    }
    _objectsMap.Clear();
}

} // namespace Injection
