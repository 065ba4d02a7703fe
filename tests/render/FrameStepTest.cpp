// The frame step the window and the browser draw through, on a GL context of its own.

#include "HeadlessGl.hpp"

#include "content/Build.hpp"
#include "platform/Time.hpp"
#include "platform/World.hpp"
#include "render/FrameStep.hpp"
#include "render/Renderer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace tb::test {
namespace {

constexpr glm::ivec2 kScreen{320, 180};

class FrameStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gl.ok())
            GTEST_SKIP() << gl.why();
        renderer.emplace();
        ASSERT_TRUE(renderer->ok()) << renderer->error();
        addBuild(world);
        world.loadScene(scenes::SplashBuildIndex);
        step.emplace(world, *renderer);
        step->step(1.0 / 60.0, kScreen); // the splash loads at the end of this frame
        ASSERT_EQ(world.scene().name(), scenes::Splash);
    }

    HeadlessGl gl{kScreen};
    std::optional<Renderer> renderer;
    World world;
    std::optional<FrameStep> step;
};

// However long the device stalled, the game moves on by one frame of the stall rule's
// length at most: a dragged window or a debugger's pause never plays as a jump.
TEST_F(FrameStepTest, AStallAdvancesTheGameByOneLongestFrame)
{
    struct Case {
        const char* what;
        double realSeconds;
        double ticked;
    };
    const Case cases[] = {
        {"a 60 Hz frame", 1.0 / 60.0, 1.0 / 60.0},
        {"a frame at the limit", Time::kMaxFrame, Time::kMaxFrame},
        {"a quarter-second hitch", 0.25, Time::kMaxFrame},
        {"a window dragged for five seconds", 5.0, Time::kMaxFrame},
        {"a clock that went back", -0.5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double gameBefore = world.time().time();
        const double realBefore = world.time().realTime();
        const std::uint64_t frameBefore = world.time().frameCount();
        const FrameStep::Times times = step->step(c.realSeconds, kScreen);
        EXPECT_EQ(world.time().frameCount(), frameBefore + 1) << "one tick per frame step";
        EXPECT_NEAR(world.time().realTime() - realBefore, c.ticked, 1e-9);
        EXPECT_NEAR(world.time().time() - gameBefore, c.ticked * world.time().timeScale(), 1e-9);
        EXPECT_NEAR(times.dt, c.ticked, 1e-6) << "the frame-time panel shows what the game ticked";
    }
}

} // namespace
} // namespace tb::test
