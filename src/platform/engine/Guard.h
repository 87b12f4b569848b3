#pragma once

#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentProblems.h"

#include <exception>

namespace Platform::Detail {

// Runs a callback of a component or system; an exception that escapes it is logged and the
// frame goes on, as an engine would do.
template <class Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const ContentError& e) {
        // Bad content is logged like any exception and also kept for the programs to report.
        Log::Exception(e);
        ContentProblems::Report(e.Problems());
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception(std::string_view("unknown exception"));
    }
}

} // namespace Platform::Detail
