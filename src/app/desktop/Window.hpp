#pragma once

#include "app/desktop/Options.hpp"

#include <SDL.h>
#include <glm/glm.hpp>

#include <string>

namespace tb::desktop {

// The SDL window and its OpenGL 3.3 core context, and SDL itself: opened once, closed with
// this object. Sizes are in drawable pixels, which a high-density screen makes larger than
// the window's points.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // SDL, the window and a current GL context; false with a reason when one cannot be had.
    bool open(const Options& options, std::string& error);

    glm::ivec2 drawable() const;
    // Window coordinates (top-left origin, points) to drawable pixels with the origin bottom-left.
    glm::vec2 toPixels(int x, int y) const;
    // Drawable pixels (origin bottom-left) to window coordinates: the inverse of toPixels.
    glm::ivec2 toWindow(glm::vec2 pixels) const;
    void toggleFullscreen();
    // Shows the drawn frame.
    void present();
    // For runs that take no input: drains the events, true once the window has been closed.
    bool closed();
    // No vsync to be had: the play loop sleeps to 60 frames a second instead.
    bool sleepPaced() const { return sleepPaced_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdl_ = false;
    bool sleepPaced_ = false;
    bool closed_ = false;
};

} // namespace tb::desktop
