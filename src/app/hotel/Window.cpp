/*
 * Opens the SDL window with its OpenGL context and runs Dear ImGui on top of it. A Window must
 * exist before a Gui and outlive it, because the Gui uses its handle and context, also while
 * shutting down. In a frame, events go through ProcessEvent, then come BeginFrame, the widgets,
 * EndFrame and at last Swap, which shows the result.
 */
#include "Window.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace Hotel {

namespace {
// Reads SDL's current error text, so it has to be called before another SDL call can replace that
// text.
std::runtime_error SdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}
} // namespace

Window::Window(const std::string& title, int width, int height, bool fullscreen) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw SdlFailure("cannot start SDL video");
    }
    // SDL applies these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A portrait window taller than the screen opens smaller, in the same shape.
    SDL_Rect usable{};
    if (!fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        // The smaller ratio wins, so both sides fit. For 540 x 960 in a usable 1920 x 900, the
        // ratios are 3.56 and 0.9375, which gives 506 x 900.
        const double fit =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    _window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (_window == nullptr) {
        // The message is taken before the cleanup, which may change SDL's error. A constructor
        // that throws gets no destructor call, so what was started is undone here by hand.
        const auto error = SdlFailure("cannot open the window");
        SDL_Quit();
        throw error;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        const auto error = SdlFailure("cannot create an OpenGL 3.3 core context");
        SDL_DestroyWindow(_window);
        SDL_Quit();
        throw error;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // The stored interval starts at -1, so this first call gets past the comparison and reaches
    // the driver.
    SetSwapInterval(1);
}

Window::~Window() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_Quit();
}

glm::ivec2 Window::WindowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::PixelSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

void Window::ToggleFullscreen() {
    // In SDL2 this mask includes the plain fullscreen bit, so either kind of fullscreen counts and
    // is switched back to a window.
    const bool isFullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(_window, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::SetSwapInterval(int interval) {
    // Repeating the same interval costs no driver call and returns the remembered answer. A
    // refused interval is therefore not tried again until a different one has been asked for.
    if (interval != _swapInterval) {
        _swapInterval = interval;
        // For 0 the condition stops early and leaves the flag false; the call that turns waiting
        // off follows below.
        _vsync = interval != 0 && SDL_GL_SetSwapInterval(interval) == 0;
        if (interval == 0) {
            SDL_GL_SetSwapInterval(0);
        }
    }
    return _vsync;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    // SDL reports an unknown rate as 0 and a failed display lookup as a negative index; both end
    // at the fallback.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

void Window::SetIcon(const std::vector<std::uint8_t>& rgba, int size) {
    // Four bytes per pixel: size 32 needs exactly 4096 bytes. Widening before the multiplication
    // keeps a large size from overflowing int. A mismatch leaves the icon as it was.
    if (size <= 0 || rgba.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4) {
        return;
    }
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), size,
                                                              size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return;
    }
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

Gui::Gui(const Window& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing of the screens' layout is saved
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();

    // Baked large so that big labels stay sharp; smaller sizes are scaled down from it. On a
    // high-density display every unit is more than one pixel: the font is baked that much larger.
    const glm::vec2 density = glm::vec2(window.PixelSize()) / glm::max(glm::vec2(window.WindowSize()), 1.0f);
    // Density 2 bakes at 80 px. The clamp keeps the size between 40 and 160 px, which bounds the
    // font texture.
    const float bakedSize = 40.0f * std::clamp(std::max(density.x, density.y), 1.0f, 4.0f);
    constexpr std::array<const char*, 3> fonts = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};
    // The first font that loads wins. The error_code overload turns a failed file lookup into
    // false instead of an exception.
    for (const char* path : fonts) {
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            _font = io.Fonts->AddFontFromFileTTF(path, bakedSize);
            if (_font != nullptr) {
                break;
            }
        }
    }
    if (_font == nullptr) {
        _font = io.Fonts->AddFontDefault();
    } else {
        // ImGui's own windows (the problem report) read at about 18 px.
        io.FontGlobalScale = 18.0f / bakedSize;
    }
    if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), SDL_GL_GetCurrentContext())) {
        ImGui::DestroyContext();
        throw std::runtime_error("cannot start the screen drawing (Dear ImGui on SDL)");
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // Undoes the steps that succeeded, in reverse order, since ~Gui does not run after a throw
        // from the constructor.
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        throw std::runtime_error("cannot start the screen drawing (Dear ImGui on OpenGL)");
    }
}

Gui::~Gui() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void Gui::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void Gui::BeginFrame() {
    // The backends go first: the SDL one supplies the display size and frame time that
    // ImGui::NewFrame reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Gui::EndFrame() {
    // Render closes the frame and builds the draw data, so widgets must be submitted before this.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace Hotel
