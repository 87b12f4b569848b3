#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <typeinfo>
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

// Whether a pointer to member function names a virtual function. Standard C++ cannot tell, and
// no compiler we use can tell in a constant expression, so this reads the pointer's bits as the
// Itanium C++ ABI lays them out: a pointer to a virtual function holds 1 + its vtable offset,
// one to a non-virtual function its (even) address; the ARM variant flags virtual ones in the
// low bit of the this-adjustment instead. For a constant pointer the test folds away.
template <class M>
bool IsVirtualMember(M method) noexcept {
#if defined(__GXX_ABI_VERSION)
    struct Words {
        std::ptrdiff_t pointer;
        std::ptrdiff_t adjustment;
    };
    static_assert(sizeof(M) == sizeof(Words), "a member function pointer of the Itanium C++ ABI");
    Words words;
    std::memcpy(&words, &method, sizeof words);
#if defined(__arm__) || defined(__aarch64__)
    return (words.adjustment & 1) != 0;
#else
    return (words.pointer & 1) != 0;
#endif
#else
    static_cast<void>(method);
    return false;
#endif
}

// Ends the program: a delegate was bound to a virtual handler (methodType names its type).
[[noreturn]] void RefuseVirtualHandler(const std::type_info& methodType) noexcept;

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
//
// The rule for handlers: bound through the class that declares them, and not virtual. The
// identity is the pointer to member, so &Base::OnTick and &Derived::OnTick (an override) would be
// two callbacks although both call the same function, and a Remove through one would miss an Add
// through the other. Bind therefore ends the program when given a virtual method (the check costs
// one bit test, folded away for the constant pointer); a virtual hook is reached through a
// non-virtual handler of the declaring class that calls it. A non-virtual method has one pointer
// however it is spelt (&Derived::OnTick of an inherited OnTick is &Base::OnTick), as long as the
// pointer is not cast to another class.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    constexpr Delegate() noexcept = default;
    constexpr Delegate(std::nullptr_t) noexcept {}

    // A non-virtual method of an object. The object must outlive every call of the delegate.
    template <auto Method>
    requires std::is_member_function_pointer_v<decltype(Method)>
    static Delegate Bind(typename Detail::MemberFunction<decltype(Method)>::Object* object) noexcept {
        using Object = typename Detail::MemberFunction<decltype(Method)>::Object;
        static_assert(std::is_invocable_r_v<R, decltype(Method), Object*, Args...>,
                      "the method cannot be called with the delegate's arguments");
        if (Detail::IsVirtualMember(Method)) {
            Detail::RefuseVirtualHandler(typeid(decltype(Method)));
        }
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
