#pragma once

#include <filesystem>
#include <string>

namespace Render {

// Reads the frame just drawn (the back buffer, before the swap) and writes it as a PNG, top row
// first. Returns an empty string on success, else what went wrong.
std::string SaveScreenshot(const std::filesystem::path& file, int width, int height);

} // namespace Render
