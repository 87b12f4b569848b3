#pragma once

// What the fuzz targets share: scratch folders, the content folder, and quiet logs.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Fuzz {

// Silences the engine log (every input would print its problems) and registers the game's
// components; once per process, from LLVMFuzzerInitialize.
void InitializeOnce();

// The default content: $HOTEL_FUZZ_CONTENT, else the source tree's content/.
std::filesystem::path ContentDir();

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A fresh folder under the temp folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// Stops the process as a crash (libFuzzer keeps the input) when a property of a reader fails.
[[noreturn]] void Fail(std::string_view what);

} // namespace Fuzz
