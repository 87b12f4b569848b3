#pragma once

#include "core/IDisposable.h"
#include "core/TypeName.h"
#include "core/collections/Dictionary.h"
#include "core/injection/Inject.h"

#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Injection {

// One object of a context, with what the context needs to know about it without its type: the
// pointer as the type it is entered under, and its injectable and disposable faces (null when it
// has none).
class ContextEntry {
public:
    ContextEntry(void* object, Injectable* injectable, Core::IDisposable* disposable)
        : _object(object), _injectable(injectable), _disposable(disposable) {}

    // The entry of an object to be entered under Key; its faces are found from its static type
    // T or, for polymorphic types, from the object itself.
    template <class Key, class T>
    static ContextEntry Of(T* object) {
        Key* asKey = object;
        return ContextEntry(const_cast<void*>(static_cast<const void*>(asKey)), FaceOf<Injectable>(object),
                            FaceOf<Core::IDisposable>(object));
    }

    void* Object() const { return _object; }
    Injectable* AsInjectable() const { return _injectable; }
    Core::IDisposable* AsDisposable() const { return _disposable; }

private:
    template <class Face, class T>
    static Face* FaceOf(T* object) {
        using Plain = std::remove_cv_t<T>;
        auto* plain = const_cast<Plain*>(object);
        if constexpr (std::is_convertible_v<Plain*, Face*>) {
            return plain;
        } else if constexpr (std::is_polymorphic_v<Plain>) {
            return dynamic_cast<Face*>(plain);
        } else {
            return nullptr;
        }
    }

    void* _object;
    Injectable* _injectable;
    Core::IDisposable* _disposable;
};

// A registry of at most one object per type. Each object is entered under exactly one type and
// is found only under that type: no search through base classes is made. The context enters
// itself under Context. A child context starts as a copy of its parent's entries and is
// independent of it afterwards.
//
// The context does not own its objects.
class Context final : public Core::IDisposable {
public:
    Context();
    // A child of the parent (null makes a root context).
    explicit Context(const Context* parent);
    ~Context() override = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Enters each object under its own class, replacing what that class held. The pointer's
    // static type must be the object's class; use InstallByType for any other key. A null
    // object throws std::invalid_argument (the objects before it stay installed).
    template <class... Ts>
    void Install(Ts*... objects) {
        (InstallOne(objects), ...);
    }

    // Enters the object under Key, a type the object converts to.
    template <class Key, class T>
    void InstallByType(T* object) {
        static_assert(std::is_convertible_v<T*, Key*>, "the object is not a Key");
        if (object == nullptr) {
            throw std::invalid_argument("Context::InstallByType: null object for " + Core::TypeName<Key>());
        }
        InstallEntry(typeid(Key), ContextEntry::Of<Key>(object));
    }

    // Enters a prepared entry under the given type (for callers that know the type only at run
    // time, such as the component registry).
    void InstallEntry(const std::type_info& key, const ContextEntry& entry);

    // Injects every injectable object in the context, in map order, with the context's Injector.
    void ApplyInstall();

    // Removes the entry under each object's class, whatever object it holds.
    template <class... Ts>
    void Uninstall(Ts*... objects) {
        (UninstallOne(objects), ...);
    }

    // The object entered under exactly this type; a missing type throws TypeNotFoundError.
    void* Get(const std::type_info& type) const;

    template <class T>
    T& Get() const {
        return *static_cast<T*>(Get(typeid(T)));
    }

    // The object entered under exactly this type, or null: for callers to whom a missing type
    // is an ordinary answer, not an error.
    void* TryGet(const std::type_info& type) const;

    template <class T>
    T* TryGet() const {
        return static_cast<T*>(TryGet(typeid(T)));
    }

    // Disposes every disposable object except the context itself, then empties the context.
    void Dispose() override;

private:
    template <class T>
    void InstallOne(T* object) {
        CheckOwnClass(object, "Install");
        InstallEntry(typeid(T), ContextEntry::Of<T>(object));
    }

    template <class T>
    void UninstallOne(T* object) {
        CheckOwnClass(object, "Uninstall");
        _objectsMap.Remove(std::type_index(typeid(T)));
    }

    template <class T>
    static void CheckOwnClass(T* object, const char* operation) {
        if (object == nullptr) {
            throw std::invalid_argument(std::string("Context::") + operation + ": null " +
                                        Core::TypeName<T>());
        }
        if constexpr (std::is_polymorphic_v<T>) {
            if (typeid(*object) != typeid(T)) {
                throw std::invalid_argument(std::string("Context::") + operation + ": a " +
                                            Core::TypeName(typeid(*object)) + " given as " +
                                            Core::TypeName<T>() + "; use its own class or InstallByType");
            }
        }
    }

    Core::Dictionary<std::type_index, ContextEntry> _objectsMap{100};
};

} // namespace Injection
