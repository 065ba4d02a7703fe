/*
 * Sets up SDL, a window and its GL context, converts between window points and drawable pixels,
 * and shows finished frames. open must succeed before sizes are asked for or frames presented,
 * since those calls use the window it creates. The destructor undoes whatever part of open was
 * reached.
 */
#include "app/desktop/Window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tb::desktop {

// Released in reverse order of creation; the tests cover an open that stopped partway.
Window::~Window()
{
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (sdl_)
        SDL_Quit();
}

bool Window::open(const Options& options, std::string& error)
{
    // The built-in player's runs name SDL's dummy audio driver, which plays nothing, and below
    // leave out the gamepad system.
    if (options.builtInPlayer())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (options.builtInPlayer() ? 0u : SDL_INIT_GAMECONTROLLER);
    if (SDL_Init(systems) != 0) {
        error = std::string("SDL_Init: ") + SDL_GetError();
        return false;
    }
    sdl_ = true;
    // A finger also produces mouse events, but the mouse produces no touch events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Turnbuckle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                               options.size.y, flags);
    if (!window_) {
        error = std::string("SDL_CreateWindow: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    // Vsync, unless asked not to (the benchmark measures without it).
    const bool vsync = options.vsync && !options.builtInPlayer();
    // Only a refused vsync turns on sleep pacing; failing to switch vsync off is ignored.
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) {
        std::fprintf(stderr, "turnbuckle-desktop: warning: no vsync (%s); frames are paced at 60 a second\n",
                     SDL_GetError());
        sleepPaced_ = true;
    }
    return true;
}

glm::ivec2 Window::drawable() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // At least 1 by 1, so toWindow can divide by it.
    return {std::max(w, 1), std::max(h, 1)};
}

glm::vec2 Window::toPixels(int x, int y) const
{
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 d = drawable();
    const float sx = ww > 0 ? static_cast<float>(d.x) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(d.y) / static_cast<float>(wh) : 1.0f;
    // The y axis flips: in a 1280x720 window with 2560x1440 pixels, (100, 50) becomes (200, 1440 -
    // 100) = (200, 1340).
    return {static_cast<float>(x) * sx, static_cast<float>(d.y) - static_cast<float>(y) * sy};
}

glm::ivec2 Window::toWindow(glm::vec2 pixels) const
{
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::vec2 d(drawable());
    // The same point back: 200 * 1280 / 2560 = 100 and (1440 - 1340) * 720 / 1440 = 50.
    return {static_cast<int>(std::lround(pixels.x * static_cast<float>(ww) / d.x)),
            static_cast<int>(std::lround((d.y - pixels.y) * static_cast<float>(wh) / d.y))};
}

void Window::toggleFullscreen()
{
    // The desktop flag contains the plain fullscreen bit, so either kind of fullscreen counts as
    // full.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::present() { SDL_GL_SwapWindow(window_); }

bool Window::closed()
{
    SDL_Event e;
    // Events other than a quit are dropped. closed_ is never reset, so later calls keep answering
    // true.
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT)
            closed_ = true;
    return closed_;
}

} // namespace tb::desktop
