#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform::ContentPaths {

// The content folder of the current engine.
std::filesystem::path Root();

// A file named by content data ("Room", "rooms/Room1Config") inside a folder of the content:
// <root>/<folder>/<name>.json. Names that would leave the folder (absolute paths, "..",
// backslashes, control characters) are refused with std::invalid_argument, so a content file
// can never make the game read outside its content.
std::filesystem::path Resolve(std::string_view folder, std::string_view name);

// True when the name is safe to use in Resolve.
bool IsSafeName(std::string_view name);

// How a file is named in messages: relative to the content folder when it lies inside it.
std::string Label(const std::filesystem::path& file);

// False when a file named inside the content folder of the current engine is a link (or lies in
// a linked folder) that leads out of it; `target` is then where it leads. True otherwise, and
// without an engine.
bool LiesInside(const std::filesystem::path& file, std::string& target);

// The whole file, or false when it cannot be read.
bool ReadText(const std::filesystem::path& file, std::string& text);

} // namespace Platform::ContentPaths
