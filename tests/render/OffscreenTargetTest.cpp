// The frame off the screen that the 3D is drawn into at a lower resolution and the desktop's
// screenshots of other window shapes are drawn into, on a GL context of its own.

#include "HeadlessGl.hpp"

#include "render/Gl.hpp"
#include "render/GlState.hpp"
#include "render/OffscreenTarget.hpp"

#include <gtest/gtest.h>

#include <array>

namespace tb::test {
namespace {

constexpr glm::ivec2 kScreen{64, 36};

GLint attachment(GLenum which, GLenum what)
{
    GLint value = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, which, what, &value);
    return value;
}

std::array<GLubyte, 4> pixelAt(int x, int y)
{
    std::array<GLubyte, 4> rgba{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

class OffscreenTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gl.ok())
            GTEST_SKIP() << gl.why();
    }

    HeadlessGl gl{kScreen};
};

// The target has what the screen has (the screen asks for 24 bits of depth and 8 of
// stencil), at every size it is bound at, and reads back what was drawn into it.
TEST_F(OffscreenTargetTest, HoldsColourDepthAndStencilAtEachSize)
{
    render::GlState state;
    render::OffscreenTarget target;
    for (const glm::ivec2 size : {glm::ivec2(32, 18), glm::ivec2(18, 32), glm::ivec2(32, 18)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        ASSERT_TRUE(target.bind(state, size));
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(attachment(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE), 8);
        EXPECT_EQ(attachment(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE), 24);
        EXPECT_EQ(attachment(GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE), 8);
        state.viewport(0, 0, size.x, size.y);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        EXPECT_EQ(pixelAt(size.x - 1, size.y - 1), (std::array<GLubyte, 4>{0, 255, 0, 255})) << "a screenshot reads it back";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// What is drawn at a fraction of the screen covers the whole screen once scaled up, and the
// screen is bound afterwards for the UI drawn on top.
TEST_F(OffscreenTargetTest, ScalesUpOverTheWholeScreen)
{
    render::GlState state;
    state.framebuffer(0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    render::OffscreenTarget target;
    ASSERT_TRUE(target.bind(state, kScreen / 2));
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    target.present(state, kScreen);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    for (const glm::ivec2 at : {glm::ivec2(0, 0), kScreen - 1, glm::ivec2(kScreen.x - 1, 0), glm::ivec2(0, kScreen.y - 1)})
        EXPECT_EQ(pixelAt(at.x, at.y), (std::array<GLubyte, 4>{255, 0, 0, 255})) << at.x << "," << at.y;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace tb::test
