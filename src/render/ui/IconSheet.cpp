/*
 * Builds one RGBA atlas out of a folder of SVG files and answers lookups in it. Load collects the
 * files, has RasteriseSvg draw each into its own buffer, sorts the results by name and copies them
 * into a near-square grid. The sorted names and their rectangles are kept in parallel vectors,
 * which Find depends on for its binary search. Files that fail are reported in the sheet and do
 * not stop the others.
 */
#include "render/ui/IconSheet.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace Render {

namespace {

// Free space around each cell, so that filtering and smaller mipmap levels do not bleed one
// icon into its neighbour.
constexpr int Padding = 4;

// Keeps a name and its pixels together, so that sorting by name moves both.
struct Loaded {
    std::string name;
    std::vector<std::uint8_t> rgba;
};

} // namespace

bool RasteriseSvg(const std::filesystem::path& file, int size, std::vector<std::uint8_t>& rgba,
                  std::string& error) {
    // Cleared before anything can fail, so a false return leaves the buffer empty.
    rgba.clear();
    if (size <= 0) {
        error = "the icon size must be positive";
        return false;
    }
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &gerror);
    if (handle == nullptr) {
        error = gerror != nullptr ? gerror->message : "not a vector file";
        if (gerror != nullptr) {
            g_error_free(gerror);
        }
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(size), static_cast<double>(size)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror) != 0;
    if (!drawn) {
        error = gerror != nullptr ? gerror->message : "cannot be drawn";
        if (gerror != nullptr) {
            g_error_free(gerror);
        }
    } else {
        // Cairo needs a flush before its pixel memory is read directly.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Rows are stepped by Cairo's stride, which may be larger than size * 4; the output rows
        // are packed tightly.
        const int stride = cairo_image_surface_get_stride(surface);
        rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Cairo's pixels are premultiplied, native-endian 0xAARRGGBB words.
                std::uint32_t word = 0;
                std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&word));
                const std::uint32_t a = word >> 24;
                std::uint32_t r = (word >> 16) & 0xffu;
                std::uint32_t g = (word >> 8) & 0xffu;
                std::uint32_t b = word & 0xffu;
                // Undoes the premultiplication with rounding: red 64 at alpha 128 becomes (64 *
                // 255 + 64) / 128 = 128. Alpha 255 needs no change, and alpha 0 must be kept away
                // from the division.
                if (a > 0 && a < 255) {
                    r = std::min(255u, (r * 255u + a / 2) / a);
                    g = std::min(255u, (g * 255u + a / 2) / a);
                    b = std::min(255u, (b * 255u + a / 2) / a);
                }
                std::uint8_t* out = rgba.data() + (static_cast<std::size_t>(y) * size + x) * 4u;
                out[0] = static_cast<std::uint8_t>(r);
                out[1] = static_cast<std::uint8_t>(g);
                out[2] = static_cast<std::uint8_t>(b);
                out[3] = static_cast<std::uint8_t>(a);
            }
        }
    }
    // Both the drawn and the failed path come through here, so the context, surface and handle are
    // released either way.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return drawn;
}

IconSheet IconSheet::Load(const std::filesystem::path& folder, std::string_view label, int cell) {
    IconSheet sheet;
    sheet._cell = cell;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".svg") {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no defined order; sorting makes the order of the reported problems
    // repeatable.
    std::sort(files.begin(), files.end());

    std::vector<Loaded> loaded;
    for (const auto& file : files) {
        Loaded icon{file.stem().string(), {}};
        std::string problem;
        if (RasteriseSvg(file, cell, icon.rgba, problem)) {
            loaded.push_back(std::move(icon));
        } else {
            sheet._problems.push_back(std::string(label) + "/" + file.filename().string() +
                                      ": cannot be read as an icon: " + problem);
        }
    }
    // Width and height stay 0 here, which IconTexture takes as nothing to upload. Problems found
    // so far are still returned.
    if (loaded.empty()) {
        return sheet;
    }
    // Path order is not stem order: "a-b.svg" sorts before "a.svg", but "a" sorts before "a-b".
    // Find searches by stem, so the icons are sorted again before their names and rectangles are
    // stored.
    std::sort(loaded.begin(), loaded.end(), [](const Loaded& a, const Loaded& b) { return a.name < b.name; });

    const int slot = cell + 2 * Padding;
    // Five icons give 3 columns and (5 + 2) / 3 = 2 rows. With a cell of 192 the slot is 200
    // pixels, so the sheet is 600 x 400.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(loaded.size()))));
    const int rows = (static_cast<int>(loaded.size()) + columns - 1) / columns;
    sheet._width = columns * slot;
    sheet._height = rows * slot;
    // Zero fill leaves the padding fully transparent.
    sheet._pixels.assign(
        static_cast<std::size_t>(sheet._width) * static_cast<std::size_t>(sheet._height) * 4u, 0);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        // In that 600 x 400 sheet, icon 4 falls in column 1, row 1 and starts at (204, 204). Its
        // rectangle runs from (0.34, 0.51) to (0.66, 0.99), leaving the padding outside.
        const int x0 = static_cast<int>(i) % columns * slot + Padding;
        const int y0 = static_cast<int>(i) / columns * slot + Padding;
        for (int y = 0; y < cell; ++y) {
            const auto from = loaded[i].rgba.begin() + static_cast<std::ptrdiff_t>(y) * cell * 4;
            std::copy(from, from + cell * 4,
                      sheet._pixels.begin() + (static_cast<std::ptrdiff_t>(y0 + y) * sheet._width + x0) * 4);
        }
        const glm::vec2 size(static_cast<float>(sheet._width), static_cast<float>(sheet._height));
        sheet._names.push_back(loaded[i].name);
        sheet._rects.push_back(
            {glm::vec2(static_cast<float>(x0), static_cast<float>(y0)) / size,
             glm::vec2(static_cast<float>(x0 + cell), static_cast<float>(y0 + cell)) / size});
    }
    return sheet;
}

const IconRect* IconSheet::Find(std::string_view name) const {
    const auto it = std::lower_bound(_names.begin(), _names.end(), name,
                                     [](const std::string& a, std::string_view b) { return a < b; });
    // The search gives the first name not less than the wanted one, which may be a different icon.
    // The returned pointer refers into the sheet and must not outlive it.
    if (it == _names.end() || *it != name) {
        return nullptr;
    }
    return &_rects[static_cast<std::size_t>(it - _names.begin())];
}

glm::u8vec4 IconSheet::Pixel(int x, int y) const {
    // Coordinates outside the sheet read as transparent black; on an empty sheet that is every
    // coordinate.
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return glm::u8vec4(0);
    }
    const std::uint8_t* p = _pixels.data() + (static_cast<std::size_t>(y) * _width + x) * 4u;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace Render
