#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;
struct ImFont;
typedef union SDL_Event SDL_Event;

namespace Hotel {

// The desktop window with its OpenGL 3.3 core context. SDL's video starts with it and stops
// when it goes. Throws std::runtime_error when the window or the context cannot be made.
class Window {
public:
    Window(const std::string& title, int width, int height, bool fullscreen);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    // In window units (mouse coordinates) and in pixels (what is drawn).
    glm::ivec2 WindowSize() const;
    glm::ivec2 PixelSize() const;
    void ToggleFullscreen();
    // 1 waits for the display's refresh, 0 does not. Answers whether the swaps now wait for
    // the display (false where the driver refuses the interval: the caller paces the frames).
    bool SetSwapInterval(int interval);
    bool VSync() const { return _vsync; }
    // The refresh rate of the window's display, 60 when it is not known.
    int RefreshRate() const;
    void Swap();
    // Shows a `size` x `size` straight-alpha RGBA image as the window's icon.
    void SetIcon(const std::vector<std::uint8_t>& rgba, int size);

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _swapInterval = -1;
    bool _vsync = false;
};

// Dear ImGui on the window: its context, the SDL2 and OpenGL 3 backends, and the font the
// widgets are drawn with (a system sans-serif when there is one, else ImGui's own).
class Gui {
public:
    explicit Gui(const Window& window);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    void ProcessEvent(const SDL_Event& event);
    void BeginFrame();
    void EndFrame();
    ImFont& Font() const { return *_font; }

private:
    ImFont* _font = nullptr;
};

} // namespace Hotel
