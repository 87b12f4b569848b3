// The input-script reader (Sim::InputScript::Parse): a script is read or refused with a
// ScriptError that lists at least one problem; nothing else may escape.

#include "FuzzSupport.h"

#include "sim/InputScript.h"

#include <exception>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::InitializeOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Sim::InputScript script = Sim::InputScript::Parse(Fuzz::Text(data, size), "fuzz.json");
        for (const Sim::ScriptStep& step : script.steps) {
            if (step.where.empty()) {
                Fuzz::Fail("a step without its place in the file");
            }
        }
    } catch (const Sim::ScriptError& error) {
        if (error.Problems().empty()) {
            Fuzz::Fail("a script refused without a problem");
        }
    } catch (const std::exception& error) {
        Fuzz::Fail(std::string("the script reader let through: ") + error.what());
    }
    return 0;
}
