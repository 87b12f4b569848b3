/*
 * Gathers problems in one process-wide list, in the order reported. All returns a reference to it,
 * so later Report and Clear calls show through.
 */
#include "platform/resources/ContentProblems.h"

namespace Platform {

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> problems;
    return problems;
}
} // namespace

void ContentProblems::Report(const std::vector<std::string>& problems) {
    List().insert(List().end(), problems.begin(), problems.end());
}

const std::vector<std::string>& ContentProblems::All() {
    return List();
}

void ContentProblems::Clear() {
    List().clear();
}

} // namespace Platform
