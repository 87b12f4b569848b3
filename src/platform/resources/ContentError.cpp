/*
 * Turns a list of problems into an exception that keeps both the list and its joined text.
 */
#include "platform/resources/ContentError.h"

namespace Platform {

namespace {

std::string Join(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) {
        if (!text.empty()) {
            text += '\n';
        }
        text += p;
    }
    return text;
}

} // namespace

// The base is built first, so Join reads the list before it is moved away.
ContentError::ContentError(std::vector<std::string> problems)
    : std::runtime_error(Join(problems)), _problems(std::move(problems)) {}

} // namespace Platform
