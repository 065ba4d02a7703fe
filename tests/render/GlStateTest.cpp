#include "render/GlState.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tb::render::GlCalls;
using tb::render::GlState;

// What reached the stand-in driver, one word per call.
std::vector<std::string> calls;

GlCalls counting()
{
    GlCalls c;
    c.enable = [](GLenum cap) { calls.push_back("enable " + std::to_string(cap)); };
    c.disable = [](GLenum cap) { calls.push_back("disable " + std::to_string(cap)); };
    c.depthMask = [](GLboolean on) { calls.push_back("depthMask " + std::to_string(on)); };
    c.depthFunc = [](GLenum f) { calls.push_back("depthFunc " + std::to_string(f)); };
    c.cullFace = [](GLenum f) { calls.push_back("cullFace " + std::to_string(f)); };
    c.blendFuncSeparate = [](GLenum, GLenum, GLenum, GLenum) { calls.push_back("blendFunc"); };
    c.useProgram = [](GLuint p) { calls.push_back("useProgram " + std::to_string(p)); };
    c.bindVertexArray = [](GLuint v) { calls.push_back("bindVertexArray " + std::to_string(v)); };
    c.bindTexture = [](GLenum, GLuint t) { calls.push_back("bindTexture " + std::to_string(t)); };
    c.bindFramebuffer = [](GLenum, GLuint f) { calls.push_back("bindFramebuffer " + std::to_string(f)); };
    c.viewport = [](GLint, GLint, GLsizei w, GLsizei h) { calls.push_back("viewport " + std::to_string(w) + "x" + std::to_string(h)); };
    return c;
}

// One frame's worth of state as the renderer sets it: the 3D pass, then the overlay.
void frame(GlState& gl)
{
    gl.viewport(0, 0, 1280, 720);
    gl.depthWrite(true);
    gl.depthTest(true);
    gl.depthFunc(GL_LEQUAL);
    gl.cullFaces(true);
    gl.blending(false);
    gl.program(3);
    gl.vertexArray(7);
    gl.cullFaces(false);
    gl.blending(true);
    gl.blendOver();
    gl.depthWrite(false);
    gl.program(4);
    gl.texture(9);
    gl.depthWrite(true);
    gl.depthTest(false);
}

TEST(GlState, EachStateReachesTheDriverOnceUntilItChanges)
{
    calls.clear();
    GlState gl(counting());
    frame(gl);
    const std::vector<std::string> first = calls;
    // Everything the first frame set, each state once per change (the depth mask three times).
    EXPECT_EQ(first.size(), 16u);

    calls.clear();
    frame(gl);
    // The second frame starts where the first ended: only the states that differ from the
    // end of the last frame are set again.
    const std::vector<std::string> expected{"enable " + std::to_string(GL_DEPTH_TEST), "enable " + std::to_string(GL_CULL_FACE),
                                            "disable " + std::to_string(GL_BLEND), "useProgram 3",
                                            "disable " + std::to_string(GL_CULL_FACE), "enable " + std::to_string(GL_BLEND),
                                            "depthMask 0", "useProgram 4", "depthMask 1",
                                            "disable " + std::to_string(GL_DEPTH_TEST)};
    EXPECT_EQ(calls, expected);

    calls.clear();
    gl.blendOver();
    gl.viewport(0, 0, 1280, 720);
    gl.texture(9);
    EXPECT_TRUE(calls.empty()) << calls.front();
    gl.viewport(0, 0, 640, 360);
    EXPECT_EQ(calls, std::vector<std::string>{"viewport 640x360"});
}

TEST(GlState, ForgettingSendsEachStateAgain)
{
    calls.clear();
    GlState gl(counting());
    gl.program(3);
    gl.depthTest(true);
    gl.forget();
    gl.program(3);
    gl.depthTest(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"useProgram 3", "enable " + std::to_string(GL_DEPTH_TEST), "useProgram 3",
                                               "enable " + std::to_string(GL_DEPTH_TEST)}));
}

} // namespace
