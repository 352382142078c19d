#pragma once
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

// The game's SDL window with an OpenGL 3.3 core context. Hidden windows serve off-screen
// rendering (screenshots); the drawable is then an off-screen framebuffer of the asked size.
class Window {
public:
    struct Options {
        int width = 1280;  // pixels
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        bool hidden = false;
    };

    // Opens the window; on failure `ok()` is false and `error()` says why.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* handle() const { return window_; }
    SDL_GLContext context() const { return context_; }

    // Drawable size in pixels (can differ from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void ToggleFullscreen();
    // The options window's choices, at once: full screen or a window of width x height.
    void Apply(bool fullscreen, int width, int height, bool vsync);
    void Swap() { SDL_GL_SwapWindow(window_); }
    // The title bar's and task switcher's picture, from a PNG; false when it cannot be read.
    bool SetIcon(const std::filesystem::path& png);

    static constexpr const char* kTitle = "Ridgeline Sniper";

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    std::string error_;
};
