#include "platform/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace Platform {

std::filesystem::path DataFolder::Resolve(const std::filesystem::path& explicitPath,
                                          std::string_view xdgDataHome, std::string_view home) {
    if (!explicitPath.empty()) {
        return std::filesystem::absolute(explicitPath).lexically_normal();
    }
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory convention says.
    if (!xdgDataHome.empty() && std::filesystem::path(xdgDataHome).is_absolute()) {
        return (std::filesystem::path(xdgDataHome) / AppName).lexically_normal();
    }
    if (!home.empty()) {
        return (std::filesystem::path(home) / ".local" / "share" / AppName).lexically_normal();
    }
    throw std::runtime_error(
        "cannot find a data folder: neither XDG_DATA_HOME nor HOME is set; pass --data DIR");
}

DataFolder DataFolder::FromEnvironment(const std::filesystem::path& explicitPath) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* homeVariable = std::getenv("HOME");
    std::string home = homeVariable != nullptr ? homeVariable : "";
    if (home.empty() && explicitPath.empty()) {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr) {
            home = found->pw_dir;
        }
    }
    return DataFolder(Resolve(explicitPath, xdg != nullptr ? xdg : "", home));
}

namespace {

// The nearest part of the path that exists and is not a folder, or empty.
std::filesystem::path FileInTheWay(const std::filesystem::path& folder) {
    for (std::filesystem::path part = folder; !part.empty() && part != part.parent_path();
         part = part.parent_path()) {
        std::error_code error;
        const auto status = std::filesystem::status(part, error);
        if (status.type() == std::filesystem::file_type::not_found) {
            continue;
        }
        if (error) {
            return {}; // cannot be looked at: creating the folder names the reason
        }
        return status.type() == std::filesystem::file_type::directory ? std::filesystem::path() : part;
    }
    return {};
}

} // namespace

void DataFolder::Create() const {
    if (const std::filesystem::path file = FileInTheWay(_path); !file.empty()) {
        throw DataFolderError("cannot use the data folder " + _path.string() + ": " + file.string() +
                              " is a file, not a folder");
    }
    std::error_code error;
    std::filesystem::create_directories(_path, error);
    if (error) {
        throw DataFolderError("cannot create the data folder " + _path.string() + ": " + error.message());
    }
    if (!std::filesystem::is_directory(_path, error)) {
        throw DataFolderError("the data folder " + _path.string() + " is not a folder");
    }
    // The saves are written here: a folder this process may not write in (its permissions, a
    // read-only file system) is named now, not met as a failed save later.
    if (access(_path.c_str(), W_OK | X_OK) != 0) {
        throw DataFolderError("cannot write in the data folder " + _path.string() + ": " +
                              std::generic_category().message(errno));
    }
}

std::filesystem::path DataFolder::File(std::string_view name) const {
    Create();
    return _path / name;
}

} // namespace Platform
