#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Render {

// Where one icon lies in the sheet, in texture coordinates (0..1, v down from the top row).
struct IconRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// Every icon of the content, rasterised once at load from its vector file into one RGBA sheet
// (straight alpha, rows from the top), so drawing an icon is a textured quad. Icons are named
// by their file's stem: icons/CashIcon.svg is the sprite "CashIcon". Looking an icon up
// allocates nothing.
class IconSheet {
public:
    static constexpr int DefaultCell = 192;

    IconSheet() = default;

    // Every .svg file of `folder`, each fitted (keeping its aspect) into a square cell of
    // `cell` pixels. A file that cannot be read is left out and named in Problems(), as
    // `<label>/<file>: ...`. A missing folder is an empty sheet with no problem.
    static IconSheet Load(const std::filesystem::path& folder, std::string_view label,
                          int cell = DefaultCell);

    const IconRect* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count() const { return _names.size(); }
    // The sheet's icon names in name order.
    const std::vector<std::string>& Names() const { return _names; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Cell() const { return _cell; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // The RGBA of one pixel of the sheet.
    glm::u8vec4 Pixel(int x, int y) const;

    const std::vector<std::string>& Problems() const { return _problems; }

private:
    std::vector<std::string> _names; // sorted
    std::vector<IconRect> _rects;    // by name
    std::vector<std::uint8_t> _pixels;
    std::vector<std::string> _problems;
    int _width = 0;
    int _height = 0;
    int _cell = 0;
};

// Renders one vector file into a `size` x `size` RGBA image (straight alpha), centred and
// fitted with its aspect kept. Returns false with `error` set when the file cannot be read.
bool RasteriseSvg(const std::filesystem::path& file, int size, std::vector<std::uint8_t>& rgba,
                  std::string& error);

} // namespace Render
