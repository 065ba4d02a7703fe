#pragma once

#include <glm/glm.hpp>

namespace tb::desktop {

// A frame drawn off the window, at a size of its own (a shot of another window shape): a GL
// framebuffer with colour, depth and stencil, bound for drawing and reading while this object
// lives; the window's own framebuffer is bound again when it goes.
class Offscreen {
public:
    explicit Offscreen(glm::ivec2 size);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // False when the driver could not make the framebuffer.
    bool ok() const { return ok_; }

private:
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
    bool ok_ = false;
};

} // namespace tb::desktop
