/*
 * Copies the back buffer into memory, turns its rows over with an opaque alpha and hands the
 * result to stb; a bad size, an OpenGL error or a failed write ends it early with a message.
 */
#include "render/capture/Screenshot.h"

#include "render/gl/Gl.h"

#include <cstdint>
#include <vector>

#include <stb/stb_image_write.h>

namespace Render {

std::string SaveScreenshot(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) {
        return "nothing to capture: the window is " + std::to_string(width) + " x " + std::to_string(height);
    }
    // Widened before multiplying, so the byte counts are not computed in int.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    // Rows must be exactly `row` bytes apart: under an alignment of 8, an odd width would add four
    // bytes to each and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        return "cannot read the frame (OpenGL error " + std::to_string(error) + ")";
    }
    // OpenGL's rows run bottom-up; PNG rows top-down. The frame's alpha is meaningless: opaque.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        // With a height of 3, y = 0 reads row 2 and y = 2 reads row 0.
        const std::uint8_t* from = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::uint8_t* to = flipped.data() + static_cast<std::size_t>(y) * row;
        for (std::size_t x = 0; x < row; x += 4) {
            to[x] = from[x];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x + 2];
            to[x + 3] = 255;
        }
    }
    const std::string name = file.string();
    if (stbi_write_png(name.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) == 0) {
        return "cannot write " + name;
    }
    return {};
}

} // namespace Render
