#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace Platform {

// The data folder cannot be made or written; the message names the folder.
class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder that holds the game's saved files (the settings store, the analytics log).
// It is resolved once and created on demand.
class DataFolder {
public:
    static constexpr std::string_view AppName = "hotel";

    // Where the folder is, without touching the file system: the explicit path when one is given
    // (made absolute), else $XDG_DATA_HOME/hotel when that is an absolute path, else
    // $HOME/.local/share/hotel. Empty arguments count as unset. Throws std::runtime_error when
    // nothing gives a place.
    static std::filesystem::path Resolve(const std::filesystem::path& explicitPath,
                                         std::string_view xdgDataHome, std::string_view home);
    // Resolves from this process's environment (and the user database when HOME is unset).
    static DataFolder FromEnvironment(const std::filesystem::path& explicitPath = {});

    explicit DataFolder(std::filesystem::path path) : _path(std::move(path)) {}

    const std::filesystem::path& Path() const { return _path; }
    // Creates the folder and its parents when missing. Throws DataFolderError when it cannot, when
    // something else stands in its place, or when this process may not write in it.
    void Create() const;
    // The path of a file in the folder, creating the folder first.
    std::filesystem::path File(std::string_view name) const;

private:
    std::filesystem::path _path;
};

} // namespace Platform
