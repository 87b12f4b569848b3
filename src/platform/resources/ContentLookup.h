#pragma once

#include <filesystem>
#include <string>

namespace Platform::ContentLookup {

// Where a program finds the game content when it is not told (--content):
//  1. content/ in the working folder, when it holds a build list (a developer's checkout);
//  2. the content installed beside the program, <exe dir>/../share/hotel/content, so that an
//     installed, relocated or unpacked tree finds its own.
// A folder counts only when it holds the build list (build.json).

// The program's file as the kernel knows it (/proc/self/exe, links resolved); empty when it
// cannot be read.
std::filesystem::path RunningExecutable();

// The content installed for a program at this path: <exe dir>/../share/hotel/content.
std::filesystem::path InstalledFor(const std::filesystem::path& executable);

struct Found {
    std::filesystem::path folder; // empty when nothing was found
    std::string problem;          // when nothing was found: where it looked
};

// The content folder: `given` when not empty, else the first of the places above. `workingFolder`
// stands for the working folder (empty: the current one, and the folder found there is the
// relative "content"); `executable` is the program's file (empty: unknown).
Found Find(const std::filesystem::path& given, const std::filesystem::path& workingFolder,
           const std::filesystem::path& executable);

// The same for the running program in the current working folder.
Found Find(const std::filesystem::path& given);

} // namespace Platform::ContentLookup
