/*
 * Folds a folder's files into one FNV-1a value that depends on names and contents, not on where
 * the folder lies. Paths are gathered and sorted before any file is read.
 */
#include "sim/replay/ContentHash.h"

#include "sim/replay/StateChecksum.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Sim::Replay {

std::uint64_t HashContentFolder(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.emplace_back(entry.path().lexically_relative(folder).generic_string(), entry.path());
        }
    }
    // Directory iteration has no guaranteed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    Fnv1a hash;
    std::array<char, 1 << 16> buffer{};
    for (const auto& [name, path] : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read " + path.string());
        }
        hash.Text(name);
        hash.Word(std::filesystem::file_size(path));
        // The last read usually comes up short and ends the loop, so gcount tells how much to
        // hash: 70000 bytes go in as 65536 and then 4464.
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            hash.Bytes(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    return hash.Value();
}

} // namespace Sim::Replay
