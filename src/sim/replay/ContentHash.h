#pragma once

#include <cstdint>
#include <filesystem>

namespace Sim::Replay {

// A hash of a content folder: every regular file below it, by its relative path (sorted, with
// '/' between names), its size and its bytes. Throws std::runtime_error naming a file that
// cannot be read.
std::uint64_t HashContentFolder(const std::filesystem::path& folder);

} // namespace Sim::Replay
