/*
 * Raises a Delegate or an Event synchronously and treats one without subscribers as nothing to do.
 * The forms without an exception action call the target directly. The forms with one go through
 * Catching, which runs the call in a try block and passes control to Forward when something is
 * thrown. Forward then either hands the exception to the action or rethrows it to the caller. No
 * state is kept between calls.
 */
#pragma once

#include "core/Delegate.h"
#include "core/listeners/Event.h"

#include <exception>
#include <type_traits>

namespace Core {

// Raising a callback or event that may have no subscriber. These guard only against the missing
// callback: the forms without an exception action catch nothing, so a throwing subscriber ends
// the raise and its exception reaches the caller.
class ActionExtentions {
public:
    using ExceptionAction = Delegate<void(std::exception_ptr)>;

    // The argument types come from the target alone, because type_identity_t keeps the values out
    // of deduction: a Delegate<void(float)> accepts the int 3 and receives 3.0f. One more
    // argument, an exception action, selects a catching overload instead.
    template <class... A>
    requires(sizeof...(A) <= 4) static void SafeInvoke(const Delegate<void(A...)>& invocationTarget,
                                                       std::type_identity_t<A>... args) {
        if (invocationTarget) {
            invocationTarget(args...);
        }
    }

    template <class... A>
    requires(sizeof...(A) <= 4) static void SafeInvoke(const Event<A...>& invocationTarget,
                                                       std::type_identity_t<A>... args) {
        // Needs no check of its own, since Invoke returns at once when the event has no
        // subscribers.
        invocationTarget.Invoke(args...);
    }

    // Any exception of the callback is caught and handed to exceptionAction. With an empty
    // exceptionAction the exception goes on to the caller rather than being lost.
    static void SafeInvoke(const Delegate<void()>& invocationTarget, const ExceptionAction& exceptionAction) {
        Catching(invocationTarget, exceptionAction);
    }
    template <class A1>
    static void SafeInvoke(const Delegate<void(A1)>& invocationTarget, std::type_identity_t<A1> arg1,
                           const ExceptionAction& exceptionAction) {
        Catching(invocationTarget, exceptionAction, arg1);
    }
    template <class A1, class A2>
    static void SafeInvoke(const Delegate<void(A1, A2)>& invocationTarget, std::type_identity_t<A1> arg1,
                           std::type_identity_t<A2> arg2, const ExceptionAction& exceptionAction) {
        Catching(invocationTarget, exceptionAction, arg1, arg2);
    }
    template <class A1, class A2, class A3>
    static void SafeInvoke(const Delegate<void(A1, A2, A3)>& invocationTarget, std::type_identity_t<A1> arg1,
                           std::type_identity_t<A2> arg2, std::type_identity_t<A3> arg3,
                           const ExceptionAction& exceptionAction) {
        Catching(invocationTarget, exceptionAction, arg1, arg2, arg3);
    }

    static void SafeInvoke(const Event<>& invocationTarget, const ExceptionAction& exceptionAction) {
        Catching(invocationTarget, exceptionAction);
    }
    template <class A1>
    static void SafeInvoke(const Event<A1>& invocationTarget, std::type_identity_t<A1> arg1,
                           const ExceptionAction& exceptionAction) {
        Catching(invocationTarget, exceptionAction, arg1);
    }
    template <class A1, class A2>
    static void SafeInvoke(const Event<A1, A2>& invocationTarget, std::type_identity_t<A1> arg1,
                           std::type_identity_t<A2> arg2, const ExceptionAction& exceptionAction) {
        Catching(invocationTarget, exceptionAction, arg1, arg2);
    }
    template <class A1, class A2, class A3>
    static void SafeInvoke(const Event<A1, A2, A3>& invocationTarget, std::type_identity_t<A1> arg1,
                           std::type_identity_t<A2> arg2, std::type_identity_t<A3> arg3,
                           const ExceptionAction& exceptionAction) {
        Catching(invocationTarget, exceptionAction, arg1, arg2, arg3);
    }

private:
    template <class... A>
    static void Catching(const Delegate<void(A...)>& target, const ExceptionAction& exceptionAction,
                         A... args) {
        // An empty target returns before the try block, so a missing callback is not reported to
        // exceptionAction.
        if (!target) {
            return;
        }
        try {
            target(args...);
        } catch (...) {
            Forward(exceptionAction);
        }
    }

    template <class... A>
    static void Catching(const Event<A...>& target, const ExceptionAction& exceptionAction, A... args) {
        // The try block surrounds the whole raise, not each callback: if the second of three
        // subscribers throws, the third is not called and exceptionAction runs once.
        try {
            target.Invoke(args...);
        } catch (...) {
            Forward(exceptionAction);
        }
    }

    // Called inside a catch block.
    static void Forward(const ExceptionAction& exceptionAction) {
        if (!exceptionAction) {
            // A bare throw passes on the exception being handled with its original type; with none
            // being handled it would end in std::terminate.
            throw;
        }
        // The exception_ptr shares ownership, so the action may keep it after the catch block
        // ends. Whatever the action itself throws reaches the caller.
        exceptionAction(std::current_exception());
    }
};

} // namespace Core
