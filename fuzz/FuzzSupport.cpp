/*
 * Prepares the process and the scratch files that fuzz targets work on, and turns a broken
 * property into an abort.
 */
#include "FuzzSupport.h"

#include "game/RegisterGameComponents.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Fuzz {

void InitializeOnce() {
    // The static's initializer runs on the first call only, so later calls register nothing again.
    static const bool done = [] {
        spdlog::set_level(spdlog::level::off);
        Game::RegisterGameComponents();
        return true;
    }();
    (void)done;
}

std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("HOTEL_FUZZ_CONTENT"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return std::filesystem::path(HOTEL_SOURCE_DIR) / "content";
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hotel-fuzz-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so the pattern itself holds the folder's real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed in " + pattern);
    }
    _path = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error_code a failed removal is dropped; an exception leaving a destructor would end
    // the process.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void Fail(std::string_view what) {
    // The length is passed because a string_view need not end in a null character.
    std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

} // namespace Fuzz
