#pragma once

#include "core/injection/Errors.h"

#include <typeinfo>

namespace Injection {

class Injectable;
class Injector;

// One injected member: the declared type and the object the injector put there.
class InjectSlot {
public:
    InjectSlot(const InjectSlot&) = delete;
    InjectSlot& operator=(const InjectSlot&) = delete;

    const std::type_info& Type() const { return *_type; }

protected:
    InjectSlot(Injectable* owner, const std::type_info& type);
    ~InjectSlot() = default;

    void* _value = nullptr;

private:
    friend class Injector;

    const std::type_info* _type;
    InjectSlot* _next = nullptr;
};

// Base of every class with injected members. The members register themselves here when they are
// constructed, so base-class members come first and each class's members follow in declaration
// order. Because the registry holds the members' addresses, such objects are neither copied nor
// moved.
class Injectable {
public:
    Injectable(const Injectable&) = delete;
    Injectable& operator=(const Injectable&) = delete;
    Injectable(Injectable&&) = delete;
    Injectable& operator=(Injectable&&) = delete;

protected:
    Injectable() = default;
    ~Injectable() = default;

private:
    friend class InjectSlot;
    friend class Injector;

    InjectSlot* _firstSlot = nullptr;
    InjectSlot* _lastSlot = nullptr;
};

// A member filled by the injector with the context's object of exactly type T:
//
//   class RoomState : public Core::State {
//   protected:
//       Injection::Inject<RoomController> _room{this};
//   };
//
// Injecting again refreshes it. Reading it before any injection throws NotInjectedError.
template <class T>
class Inject final : public InjectSlot {
public:
    explicit Inject(Injectable* owner) : InjectSlot(owner, typeid(T)) {}

    T* Get() const { return static_cast<T*>(_value); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (_value == nullptr) {
            throw NotInjectedError(typeid(T));
        }
        return *static_cast<T*>(_value);
    }
    explicit operator bool() const { return _value != nullptr; }
};

inline InjectSlot::InjectSlot(Injectable* owner, const std::type_info& type) : _type(&type) {
    if (owner->_lastSlot != nullptr) {
        owner->_lastSlot->_next = this;
    } else {
        owner->_firstSlot = this;
    }
    owner->_lastSlot = this;
}

} // namespace Injection
