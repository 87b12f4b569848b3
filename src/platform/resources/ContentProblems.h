#pragma once

#include <string>
#include <vector>

namespace Platform {

// Content problems that surfaced inside a callback (a component hook or a system), where the
// frame loop catches them. The programs read this after each frame to stop with the message
// instead of running on with half a game. A new engine starts with an empty list.
class ContentProblems {
public:
    static void Report(const std::vector<std::string>& problems);
    static const std::vector<std::string>& All();
    static bool Any() { return !All().empty(); }
    static void Clear();
};

} // namespace Platform
