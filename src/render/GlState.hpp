#pragma once

#include "render/Gl.hpp"

#include <array>
#include <cstdint>

namespace tb::render {

// The GL entry points through which the renderer changes state. The driver's by default; a
// test hands in stand-ins that count the calls.
struct GlCalls {
    void (*enable)(GLenum) = nullptr;
    void (*disable)(GLenum) = nullptr;
    void (*depthMask)(GLboolean) = nullptr;
    void (*depthFunc)(GLenum) = nullptr;
    void (*cullFace)(GLenum) = nullptr;
    void (*blendFuncSeparate)(GLenum, GLenum, GLenum, GLenum) = nullptr;
    void (*useProgram)(GLuint) = nullptr;
    void (*bindVertexArray)(GLuint) = nullptr;
    void (*bindTexture)(GLenum, GLuint) = nullptr;
    void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
    void (*viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;

    static GlCalls driver();
};

// What a frame asked of GL: its draw calls and the triangles they drew.
struct DrawCounts {
    int drawCalls = 0;
    long triangles = 0;
};

// The GL state the renderer works in, cached: a state already set issues no GL call. Every
// state change of the renderer goes through here, so the cache is the truth; `forget` makes
// the next setting of each state reach the driver (after someone else touched the context).
class GlState {
public:
    explicit GlState(const GlCalls& calls = GlCalls::driver());

    void depthTest(bool on) { capability(DepthTest, on); }
    void cullFaces(bool on) { capability(CullFace, on); }
    void blending(bool on) { capability(Blend, on); }
    void scissor(bool on) { capability(Scissor, on); }
    void depthWrite(bool on);
    void depthFunc(GLenum func);
    void cullFace(GLenum face);
    // Colour over what is drawn by its alpha, keeping the frame's alpha opaque.
    void blendOver();
    void program(GLuint program);
    void vertexArray(GLuint vao);
    void texture(GLuint texture); // 2D, unit 0
    void framebuffer(GLuint framebuffer);
    void viewport(int x, int y, int width, int height);

    void forget();

    // Every draw call of the renderer is counted here; the frame clears them at its start.
    void drew(long triangles)
    {
        ++counts_.drawCalls;
        counts_.triangles += triangles;
    }
    const DrawCounts& counts() const { return counts_; }
    void clearCounts() { counts_ = {}; }

private:
    enum Capability : std::uint8_t { DepthTest, CullFace, Blend, Scissor, CapabilityCount };
    static constexpr std::int64_t kUnknown = -1;
    void capability(Capability which, bool on);
    // Sets `cached` to `value`; true when it was something else (the call is due).
    static bool change(std::int64_t& cached, std::int64_t value);

    GlCalls calls_;
    std::array<std::int64_t, CapabilityCount> capabilities_{};
    std::int64_t depthMask_ = kUnknown, depthFunc_ = kUnknown, cullFace_ = kUnknown, blend_ = kUnknown;
    std::int64_t program_ = kUnknown, vertexArray_ = kUnknown, texture_ = kUnknown, framebuffer_ = kUnknown;
    std::array<std::int64_t, 4> viewport_{};
    DrawCounts counts_;
};

} // namespace tb::render
