#pragma once

// What the window tests share: running a program, reading its screenshot, and measuring what a
// person would see in a region of it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include "sim/SimTestSupport.h"

namespace WindowTest {

namespace fs = std::filesystem;

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::error_code error;
        if (!dir.empty() && fs::is_regular_file(fs::path(dir) / program, error)) {
            return true;
        }
    }
    return false;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Rgb {
    int r, g, b;
};

// Whether a pixel shows a colour under some amount of light: a scaled copy of it, from shade
// (0.45) to full light.
inline bool Shows(const unsigned char* pixel, Rgb colour, float minScale = 0.45f) {
    const float p[3] = {static_cast<float>(pixel[0]), static_cast<float>(pixel[1]),
                        static_cast<float>(pixel[2])};
    const float c[3] = {static_cast<float>(colour.r), static_cast<float>(colour.g),
                        static_cast<float>(colour.b)};
    const float scale = (p[0] * c[0] + p[1] * c[1] + p[2] * c[2]) / (c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (scale < minScale || scale > 1.05f) {
        return false;
    }
    float error = 0.0f;
    for (int i = 0; i < 3; ++i) {
        error += (p[i] - scale * c[i]) * (p[i] - scale * c[i]);
    }
    return error < 18.0f * 18.0f;
}

struct Image {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    // The share of pixels in a region (fractions of the image, top-left origin) that show a colour.
    // Only light from `minScale` up counts when it is given: a dark shade of one colour can pass
    // for another colour.
    float Share(Rgb colour, float x0, float y0, float x1, float y1, float minScale = 0.45f) const {
        int hits = 0;
        int total = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                hits += Shows(pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3, colour, minScale)
                            ? 1
                            : 0;
                ++total;
            }
        }
        return total > 0 ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
    }

    // The share of pixels in a region whose every channel is below `level`.
    float DarkShare(int level, float x0, float y0, float x1, float y1) const {
        int hits = 0;
        int total = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const unsigned char* pixel = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3;
                hits += pixel[0] < level && pixel[1] < level && pixel[2] < level ? 1 : 0;
                ++total;
            }
        }
        return total > 0 ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
    }
    const unsigned char* At(int x, int y) const {
        return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
    static int Luma(const unsigned char* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000; }

    // The share of neighbouring pixel pairs along rows in a region whose brightness differs by more
    // than `step`: near 0 on a flat panel or floor, well above it where text or icons are drawn.
    float EdgeShare(float x0, float y0, float x1, float y1, int step = 48) const {
        int hits = 0;
        int total = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = std::max(1, static_cast<int>(x0 * width)); x < static_cast<int>(x1 * width); ++x) {
                hits += std::abs(Luma(At(x, y)) - Luma(At(x - 1, y))) > step ? 1 : 0;
                ++total;
            }
        }
        return total > 0 ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
    }

    // Whether a panel stands centred across the middle of the picture: two columns, one left and
    // one right of the middle at mirrored distances, along which the brightness steps (the panel's
    // sides) over the whole middle fifth of the height.
    bool CentredPanel() const {
        const int top = height * 2 / 5;
        const int bottom = height * 3 / 5;
        const auto side = [&](int x) {
            int steps = 0;
            for (int y = top; y < bottom; ++y) {
                steps += std::abs(Luma(At(x, y)) - Luma(At(x - 1, y))) > 20 ? 1 : 0;
            }
            return steps >= (bottom - top) * 9 / 10;
        };
        for (int left = width / 50; left < width * 2 / 5; ++left) {
            if (!side(left)) {
                continue;
            }
            const int mirrored = width - left;
            for (int right = std::max(left + 1, mirrored - width / 25);
                 right <= std::min(width - 1, mirrored + width / 25); ++right) {
                if (side(right)) {
                    return true;
                }
            }
        }
        return false;
    }
};

inline Image LoadPng(const fs::path& file) {
    Image image;
    int channels = 0;
    image.pixels.reset(stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3));
    return image;
}

// One run of the window program under a virtual X display of `screen` ("540x960"), writing a
// screenshot after `frames` frames; its stdout and stderr go to files beside the screenshot.
struct WindowRun {
    fs::path content;
    fs::path data;
    fs::path screenshot;
    int frames = 120;
    std::string screen = "540x960";
    std::string extra; // more options, already quoted for the shell
};

// The exit status of the program, or -1.
inline int RunWindow(const WindowRun& run) {
    using SimTest::ShellQuote;
    const fs::path folder = run.screenshot.parent_path();
    // An authority file of the run's own: without one, xvfb-run makes a temporary folder and on
    // the way out now and then fails to remove it, which turns the exit status into 5.
    const fs::path authority = run.screenshot.string() + ".Xauthority";
    std::ofstream{authority};
    const std::string command =
        "xvfb-run -a -f " + ShellQuote(authority.string()) + " -s '-screen 0 " + run.screen + "x24' " +
        ShellQuote(HOTEL_PROGRAM) + " --content " + ShellQuote(run.content.string()) + " --data " +
        ShellQuote(run.data.string()) + " --screenshot " + ShellQuote(run.screenshot.string()) +
        " --frames " + std::to_string(run.frames) + " --seed 7 " + run.extra + " > " +
        ShellQuote(run.screenshot.string() + ".stdout") + " 2> " +
        ShellQuote(run.screenshot.string() + ".stderr");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace WindowTest
