/*
 * Picks the content folder by trying places in order and stops at the first that fits. A folder
 * given by the caller wins outright; otherwise the working folder and then the installed tree are
 * tested for a build list. A failed search returns an empty folder and a message that grew with
 * each place tried.
 */
#include "platform/resources/ContentLookup.h"

#include <system_error>

namespace Platform::ContentLookup {

namespace {

constexpr const char* BuildList = "build.json";

// The error_code form does not throw: a missing or unreadable folder just counts as not holding
// the list.
bool HoldsBuildList(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / BuildList, error);
}

// The path as a person reads it in a message: absolute, without "." and "..".
std::string Shown(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal().string();
}

} // namespace

std::filesystem::path RunningExecutable() {
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : file;
}

std::filesystem::path InstalledFor(const std::filesystem::path& executable) {
    // Worked out from the text of the path alone: /opt/bin/game gives /opt/share/hotel/content.
    return (executable.parent_path() / ".." / "share" / "hotel" / "content").lexically_normal();
}

Found Find(const std::filesystem::path& given, const std::filesystem::path& workingFolder,
           const std::filesystem::path& executable) {
    // Taken as it stands, without looking for a build list, so a wrong folder shows up only when
    // content is read.
    if (!given.empty()) {
        return {given, {}};
    }
    const std::filesystem::path local = workingFolder / "content";
    if (HoldsBuildList(local)) {
        return {local, {}};
    }
    std::string problem = "no game content found: looked for " + std::string(BuildList) + " in " +
                          Shown(local) + " (content/ of the working folder)";
    if (executable.empty()) {
        problem += "; where the program is installed is unknown (/proc/self/exe cannot be read)";
    } else {
        const std::filesystem::path installed = InstalledFor(executable);
        if (HoldsBuildList(installed)) {
            return {installed, {}};
        }
        problem += " and in " + Shown(installed) + " (installed beside the program)";
    }
    return {{}, problem + "; name the content folder with --content"};
}

Found Find(const std::filesystem::path& given) {
    // The executable is looked up only when the search can need it.
    return Find(given, {}, given.empty() ? RunningExecutable() : std::filesystem::path());
}

} // namespace Platform::ContentLookup
