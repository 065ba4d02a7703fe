/*
 * Sits between the renderer and the GL context and passes on a state change only when it differs
 * from the last one requested. Each setter compares with its cached value through change, or with
 * the whole array for the viewport, and then calls through the GlCalls table. The cache is never
 * read back from GL, so it is right only while changes go through this class or forget follows
 * them.
 */
#include "render/GlState.hpp"

namespace tb::render {
namespace {

// Indexed by the Capability enum, so the order here must match its order, or a setter would switch
// the wrong capability.
constexpr std::array<GLenum, 4> kCapabilities{GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST};

} // namespace

GlCalls GlCalls::driver()
{
    // Lambdas without captures convert to the plain function pointers the table holds.
    GlCalls c;
    c.enable = [](GLenum cap) { glEnable(cap); };
    c.disable = [](GLenum cap) { glDisable(cap); };
    c.depthMask = [](GLboolean on) { glDepthMask(on); };
    c.depthFunc = [](GLenum func) { glDepthFunc(func); };
    c.cullFace = [](GLenum face) { glCullFace(face); };
    c.blendFuncSeparate = [](GLenum a, GLenum b, GLenum c2, GLenum d) { glBlendFuncSeparate(a, b, c2, d); };
    c.useProgram = [](GLuint p) { glUseProgram(p); };
    c.bindVertexArray = [](GLuint vao) { glBindVertexArray(vao); };
    c.bindTexture = [](GLenum target, GLuint t) { glBindTexture(target, t); };
    c.bindFramebuffer = [](GLenum target, GLuint f) { glBindFramebuffer(target, f); };
    c.viewport = [](GLint x, GLint y, GLsizei w, GLsizei h) { glViewport(x, y, w, h); };
    return c;
}

// The arrays start out as zeros, which would read as capabilities already off; forget marks them
// unknown so that the first setting gets through.
GlState::GlState(const GlCalls& calls) : calls_(calls) { forget(); }

void GlState::forget()
{
    capabilities_.fill(kUnknown);
    depthMask_ = depthFunc_ = cullFace_ = blend_ = kUnknown;
    program_ = vertexArray_ = texture_ = framebuffer_ = kUnknown;
    viewport_.fill(kUnknown);
}

// The 64-bit cache holds the full range of GL's unsigned 32-bit names and enums, so -1 can't
// collide with a real value.
bool GlState::change(std::int64_t& cached, std::int64_t value)
{
    if (cached == value)
        return false;
    cached = value;
    return true;
}

void GlState::capability(Capability which, bool on)
{
    if (!change(capabilities_[which], on ? 1 : 0))
        return;
    (on ? calls_.enable : calls_.disable)(kCapabilities[which]);
}

void GlState::depthWrite(bool on)
{
    if (change(depthMask_, on ? 1 : 0))
        calls_.depthMask(on ? GL_TRUE : GL_FALSE);
}

void GlState::depthFunc(GLenum func)
{
    if (change(depthFunc_, func))
        calls_.depthFunc(func);
}

void GlState::cullFace(GLenum face)
{
    if (change(cullFace_, face))
        calls_.cullFace(face);
}

void GlState::blendOver()
{
    // There is one blend function, so the cached 1 merely means it has been set. The separate
    // alpha factors keep an opaque target opaque: 0.3 drawn over 1 gives 0.3 + 0.7 = 1.
    if (change(blend_, 1))
        calls_.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlState::program(GLuint program)
{
    if (change(program_, program))
        calls_.useProgram(program);
}

void GlState::vertexArray(GLuint vao)
{
    if (change(vertexArray_, vao))
        calls_.bindVertexArray(vao);
}

void GlState::texture(GLuint texture)
{
    // One value is cached for the 2D binding, so it holds only while the active texture unit stays
    // the same.
    if (change(texture_, texture))
        calls_.bindTexture(GL_TEXTURE_2D, texture);
}

void GlState::framebuffer(GLuint framebuffer)
{
    if (change(framebuffer_, framebuffer))
        calls_.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GlState::viewport(int x, int y, int width, int height)
{
    const std::array<std::int64_t, 4> wanted{x, y, width, height};
    // A difference in one of the four numbers sends all of them.
    if (viewport_ == wanted)
        return;
    viewport_ = wanted;
    calls_.viewport(x, y, width, height);
}

} // namespace tb::render
