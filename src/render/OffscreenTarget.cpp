/*
 * Holds a framebuffer with its own colour and depth-stencil renderbuffers, kept from frame to
 * frame while the asked size stays the same. A frame runs bind, draw, present, and present copies
 * the area that the last successful bind recorded.
 */
#include "render/OffscreenTarget.hpp"

namespace tb::render {

OffscreenTarget::~OffscreenTarget() { release(); }

void OffscreenTarget::release()
{
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
    if (colour_)
        glDeleteRenderbuffers(1, &colour_);
    if (depthStencil_)
        glDeleteRenderbuffers(1, &depthStencil_);
    // Zeroed names make a second release do nothing and the next bind build afresh.
    framebuffer_ = colour_ = depthStencil_ = 0;
    size_ = glm::ivec2(0);
}

bool OffscreenTarget::bind(GlState& gl, glm::ivec2 size)
{
    if (!framebuffer_ || size != size_) {
        release();
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        // The attachments below go to whichever framebuffer is bound, so the new one is bound
        // first.
        gl.framebuffer(framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl.framebuffer(0);
            // Leaves no name behind, so the next bind tries again even at the same size.
            release();
            return false;
        }
        size_ = size;
    }
    gl.framebuffer(framebuffer_);
    return true;
}

void OffscreenTarget::present(GlState& gl, glm::ivec2 screen) const
{
    // Both targets end bound to the screen, as the cache knows them; only the read side is
    // pointed at the target for the copy.
    gl.framebuffer(0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Colour only, since GL refuses linear filtering when depth or stencil is copied too. A 960 by
    // 540 target doubles each side to fill 1920 by 1080.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

} // namespace tb::render
