#pragma once

#include "render/Gl.hpp"
#include "render/GlState.hpp"

#include <glm/glm.hpp>

namespace tb::render {

// A colour and depth target of its own, drawn into at a fraction of the screen's size and then
// scaled up onto the screen.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget();

    // Binds the target at `size` pixels (made or remade as needed); false when the driver
    // cannot make one, and then nothing is bound.
    bool bind(GlState& gl, glm::ivec2 size);
    // Scales what was drawn up over the whole screen of `screen` pixels, and binds the screen.
    void present(GlState& gl, glm::ivec2 screen) const;

private:
    void release();

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    glm::ivec2 size_{0};
};

} // namespace tb::render
