#pragma once

#include "render/Gl.hpp"
#include "render/GlState.hpp"

#include <glm/glm.hpp>

namespace tb::render {

// A frame of its own off the screen, with colour, depth and stencil as the screen has: the 3D
// is drawn into one at a fraction of the screen's size and then scaled up onto the screen, and
// the desktop's screenshots of other window shapes are drawn into one and read back from it.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget();

    // Binds the target at `size` pixels for drawing and reading (made or remade as needed);
    // false when the driver cannot make one, and then the screen is bound.
    bool bind(GlState& gl, glm::ivec2 size);
    // Scales what was drawn up over the whole screen of `screen` pixels, and binds the screen.
    void present(GlState& gl, glm::ivec2 screen) const;

private:
    void release();

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depthStencil_ = 0;
    glm::ivec2 size_{0};
};

} // namespace tb::render
