/*
 * Runs an event's stored calls in order, giving each target either its stored arguments or the
 * value the event was raised with.
 */
#include "platform/ui/UIEvent.h"

#include "platform/log/Log.h"
#include "platform/scene/Component.h"

#include <cmath>

namespace Platform {

void PersistentCall::Fields(FieldVisitor& f) {
    f("Target", Target);
    f("Method", Method);
    f("Argument", Argument);
    f("IntArgument", IntArgument);
    f("FloatArgument", FloatArgument);
    f("StringArgument", StringArgument);
    f("BoolArgument", BoolArgument);
}

void PersistentCall::Invoke(float dynamic) const {
    // A null target and one that is not a SceneCallable both give null here and end in the error
    // below.
    auto* callable = dynamic_cast<SceneCallable*>(Target);
    SceneArgument argument{Argument, IntArgument, FloatArgument, StringArgument, BoolArgument};
    if (Argument == PersistentArgument::Dynamic) {
        // The value is passed in both numeric forms: 2.5 arrives as Float 2.5 and Int 3.
        argument.Float = dynamic;
        argument.Int = static_cast<int>(std::lround(dynamic));
    }
    if (callable != nullptr && callable->CallFromScene(Method, argument)) {
        return;
    }
    // Each call reports its failure once, so an event raised repeatedly does not flood the log.
    if (!_reported) {
        _reported = true;
        const std::string where =
            Target != nullptr ? Target->gameObject().Path() : std::string("(no target)");
        Log::Error("UI event: " + where + " has no scene method '" + Method + "'");
    }
}

namespace Detail {
void InvokePersistent(const std::vector<PersistentCall>& calls, float dynamic) {
    for (const PersistentCall& call : calls) {
        call.Invoke(dynamic);
    }
}
} // namespace Detail

} // namespace Platform
