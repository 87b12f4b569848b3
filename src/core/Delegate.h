#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Core {

namespace Detail {

// The class and constness of a pointer to member function.
template <class M>
struct MemberFunction;

#define HOTEL_CORE_MEMBER_FUNCTION(QUALIFIERS, OBJECT)                                                       \
    template <class C, class Ret, class... A>                                                                \
    struct MemberFunction<Ret (C::*)(A...) QUALIFIERS> {                                                     \
        using Object = OBJECT;                                                                               \
    };

HOTEL_CORE_MEMBER_FUNCTION(, C)
HOTEL_CORE_MEMBER_FUNCTION(noexcept, C)
HOTEL_CORE_MEMBER_FUNCTION(const, const C)
HOTEL_CORE_MEMBER_FUNCTION(const noexcept, const C)
HOTEL_CORE_MEMBER_FUNCTION(&, C)
HOTEL_CORE_MEMBER_FUNCTION(const&, const C)

#undef HOTEL_CORE_MEMBER_FUNCTION

} // namespace Detail

template <class Signature>
class Delegate;

// A callback with identity: two delegates are equal when they call the same method on the same
// object (or the same function, or the same lambda type under the same owner key). Binding and
// calling allocate nothing, and a delegate is a trivially copyable value, so lists of them can be
// searched by equality and copied freely.
//
//   Delegate<void()>::Bind<&RoomState::OnTick>(this)
//   Delegate<void(int)>::Bind<&FreeFunction>()
//   Delegate<void()>::BindLambda(this, [this] { ... })   // rare: when no method fits
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    constexpr Delegate() noexcept = default;
    constexpr Delegate(std::nullptr_t) noexcept {}

    // A method of an object. The object must outlive every call of the delegate.
    template <auto Method>
    requires std::is_member_function_pointer_v<decltype(Method)>
    static Delegate Bind(typename Detail::MemberFunction<decltype(Method)>::Object* object) noexcept {
        using Object = typename Detail::MemberFunction<decltype(Method)>::Object;
        static_assert(std::is_invocable_r_v<R, decltype(Method), Object*, Args...>,
                      "the method cannot be called with the delegate's arguments");
        Delegate d;
        d._key = object;
        d._stub = &MethodStub<Object, Method>;
        return d;
    }

    // A free or static function.
    template <auto Function>
    requires(!std::is_member_function_pointer_v<decltype(Function)>) static Delegate Bind() noexcept {
        static_assert(std::is_invocable_r_v<R, decltype(Function), Args...>,
                      "the function cannot be called with the delegate's arguments");
        Delegate d;
        d._stub = &FunctionStub<Function>;
        return d;
    }

    // A small lambda stored inside the delegate. Its identity is the owner key together with the
    // lambda's type, so the owner can remove it again by binding the same lambda expression.
    template <class F>
    static Delegate BindLambda(const void* owner, F lambda) noexcept {
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "a bound lambda may capture only trivially copyable values");
        static_assert(sizeof(F) <= sizeof(Storage) && alignof(F) <= alignof(Storage),
                      "a bound lambda may capture at most two pointers");
        static_assert(std::is_invocable_r_v<R, const F&, Args...>,
                      "the lambda cannot be called with the delegate's arguments");
        Delegate d;
        d._key = owner;
        d._stub = &LambdaStub<F>;
        ::new (static_cast<void*>(d._storage.bytes)) F(lambda);
        return d;
    }

    explicit operator bool() const noexcept { return _stub != nullptr; }

    // Calling an empty delegate is a fault; callers check first (see ActionExtentions::SafeInvoke).
    R operator()(Args... args) const { return _stub(*this, std::forward<Args>(args)...); }

    // The object or owner key the delegate was bound with.
    const void* Target() const noexcept { return _key; }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a._stub == b._stub && a._key == b._key;
    }

private:
    using Stub = R (*)(const Delegate&, Args...);

    struct Storage {
        alignas(void*) unsigned char bytes[2 * sizeof(void*)];
    };

    template <class Object, auto Method>
    static R MethodStub(const Delegate& d, Args... args) {
        // Non-const objects were stored through a const pointer only to share one key type.
        auto* object = const_cast<Object*>(static_cast<const Object*>(d._key));
        if constexpr (std::is_void_v<R>) {
            std::invoke(Method, object, std::forward<Args>(args)...);
        } else {
            return std::invoke(Method, object, std::forward<Args>(args)...);
        }
    }

    template <auto Function>
    static R FunctionStub(const Delegate&, Args... args) {
        if constexpr (std::is_void_v<R>) {
            std::invoke(Function, std::forward<Args>(args)...);
        } else {
            return std::invoke(Function, std::forward<Args>(args)...);
        }
    }

    template <class F>
    static R LambdaStub(const Delegate& d, Args... args) {
        const F& lambda = *std::launder(reinterpret_cast<const F*>(d._storage.bytes));
        if constexpr (std::is_void_v<R>) {
            std::invoke(lambda, std::forward<Args>(args)...);
        } else {
            return std::invoke(lambda, std::forward<Args>(args)...);
        }
    }

    const void* _key = nullptr;
    Stub _stub = nullptr;
    Storage _storage{};
};

} // namespace Core
