/*
 * Opens the SDL window with its OpenGL context and changes its mode, size, vsync and icon later
 * on. The constructor reports failure through error_ and a null context_ instead of throwing, so
 * callers must check ok() before using the window.
 */
#include "host/desktop/Window.h"

#include <stb_image.h>

Window::Window(const Options& options) : fullscreen_(options.fullscreen) {
    // SDL reads these attributes when the window and context are created, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Vsync off also for hidden windows: nothing is presented, so nothing should wait.
    SDL_GL_SetSwapInterval(options.vsync && !options.hidden ? 1 : 0);
}

// The context goes before the window it was made for; either may be null after a failed
// constructor.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Apply(bool fullscreen, int width, int height, bool vsync) {
    if (fullscreen != fullscreen_) ToggleFullscreen();
    // Tests the mode after the switch, so width and height are ignored when full screen was asked
    // for.
    if (!fullscreen_) SDL_SetWindowSize(window_, width, height);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

bool Window::SetIcon(const std::filesystem::path& png) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) return false;
    // The surface borrows the pixels instead of copying them, so they are freed after it. Loading
    // with 4 forced channels makes each row width * 4 bytes.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
    return icon != nullptr;
}
