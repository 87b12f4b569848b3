#pragma once

#include "core/injection/Context.h"
#include "core/injection/Inject.h"

#include <type_traits>

namespace Injection {

// What an injector accepts: the object itself. A pointer, or anything used like one (a smart
// pointer), is refused at compile time, since it has no injected members of its own and would be
// left as it is without a word; dereference it at the call instead.
template <class T>
concept InjectionTarget = std::is_convertible_v<T*, Injectable*> ||
    (!std::is_pointer_v<std::remove_cv_t<T>> && !requires(T & value) { value.operator->(); });

// Fills the injected members of objects from a context. Each member gets the context's object
// under exactly its declared type; injecting again refreshes every member with the context's
// current content.
class Injector {
public:
    explicit Injector(Context& context) : _context(&context) {}

    // Injects the object's members, base-class members first. An object without injected
    // members is left as it is. A missing type throws TypeNotFoundError; the members before it
    // keep their new values.
    template <InjectionTarget T>
    void Inject(T& value) const {
        if constexpr (std::is_convertible_v<T*, Injectable*>) {
            InjectMembers(value);
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* injectable = dynamic_cast<Injectable*>(&value)) {
                InjectMembers(*injectable);
            }
        }
    }

    template <class T>
    T& Get() const {
        return _context->Get<T>();
    }

private:
    void InjectMembers(Injectable& value) const;

    Context* _context;
};

} // namespace Injection
