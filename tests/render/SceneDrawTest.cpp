#include "render/SceneDraw.hpp"

#include "support/WorldFixture.hpp"
#include "content/ContentFixture.hpp"
#include "content/Look.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "presentation/Fight.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tb::test {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A camera at the origin looking along +z (60 degrees high at 16:9) and one wrestler's figure.
class SceneDrawTest : public WorldFixture {
protected:
    SceneDrawTest()
    {
        Object& eye = make("Camera");
        eye.transform().setPosition({0.0f, 1.0f, 0.0f});
        eye.transform().lookAt({0.0f, 1.0f, 1.0f});
        camera = &eye.add<Camera>();
    }

    // Gives each figure the same look number, so differences between figures in these tests come
    // from where they stand.
    Object& figureAt(glm::vec3 at)
    {
        Object& f = make("Figure");
        f.transform().setPosition(at);
        f.add<Animator>();
        Look::wrestlerFigure(f, 1);
        return f;
    }

    Camera* camera = nullptr;
    render::SceneDraw draw;
};

struct Placed {
    const char* where;
    glm::vec3 at;
    bool drawn;
    render::Detail detail; // when drawn
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Placed;
// a failing case then prints its label instead of raw bytes.
void PrintTo(const Placed& p, std::ostream* os) { *os << p.where; }

class FigureInView : public SceneDrawTest, public ::testing::WithParamInterface<Placed> {};

// A figure is drawn only when some of it can be in the view, and the nearer it is the finer it is cut.
TEST_P(FigureInView, IsDrawnOnlyInTheViewAtTheDetailOfItsSize)
{
    const Placed& p = GetParam();
    Object& f = figureAt(p.at);
    frames(1);
    draw.build(scene(), *camera, kWidth, kHeight);
    const auto& drawn = draw.drawnFigures();
    ASSERT_EQ(std::count(drawn.begin(), drawn.end(), &f), p.drawn ? 1 : 0);
    if (!p.drawn) {
        EXPECT_TRUE(draw.skinned.empty()) << "a figure out of view is still drawn";
        EXPECT_TRUE(draw.blended.empty()) << "a figure out of view still cast its shadow";
        return;
    }
    ASSERT_EQ(draw.skinned.size(), 1u);
    EXPECT_EQ(draw.skinned[0].detail, p.detail);
}

// At 60 degrees high and 16:9 the view reaches depth * 0.577 * 1.78 to each side: about 3.1 at
// depth 3, which leaves x = 20 far outside, and about 5.1 at depth 5, which puts x = 4.6 close to
// the edge. The detail in the undrawn rows is filler, as the test returns before reading it.
INSTANTIATE_TEST_SUITE_P(SceneDraw, FigureInView,
                         ::testing::Values(Placed{"close in front", {0.0f, 0.0f, 3.0f}, true, render::Fine},
                                           Placed{"across the ring", {0.0f, 0.0f, 6.0f}, true, render::Medium},
                                           Placed{"far off", {0.0f, 0.0f, 30.0f}, true, render::Coarse},
                                           Placed{"behind the camera", {0.0f, 0.0f, -3.0f}, false, render::Fine},
                                           Placed{"far to the side", {20.0f, 0.0f, 3.0f}, false, render::Fine},
                                           Placed{"its arm's reach over the edge", {4.6f, 0.0f, 5.0f}, true, render::Medium},
                                           Placed{"beyond the far plane", {0.0f, 0.0f, 2000.0f}, false, render::Fine}));

// Nearest first, so that the nearer figures' pixels hide the farther ones' before they are shaded.
TEST_F(SceneDrawTest, FiguresComeNearestFirst)
{
    // Made in the order far, near, middle, so a list left in creation order, or merely reversed,
    // cannot match the expected one.
    Object& far = figureAt({0.0f, 0.0f, 9.0f});
    Object& near = figureAt({0.5f, 0.0f, 3.0f});
    Object& middle = figureAt({-0.5f, 0.0f, 6.0f});
    frames(1);
    draw.build(scene(), *camera, kWidth, kHeight);
    EXPECT_EQ(draw.drawnFigures(), (std::vector<const Object*>{&near, &middle, &far}));
}

// An object without a look is not drawn, whatever it is called or carries.
TEST_F(SceneDrawTest, OnlyLooksAreDrawn)
{
    draw.build(scene(), *camera, kWidth, kHeight);
    const std::size_t floor = draw.arena.cubes.size(); // the floor's tiles in view
    Object& chairless = make("LiftedChair");
    chairless.transform().setPosition({0.0f, 1.0f, 3.0f});
    make("Ring").transform().setPosition({0.0f, 0.0f, 3.0f});
    frames(1);
    draw.build(scene(), *camera, kWidth, kHeight);
    EXPECT_TRUE(draw.skinned.empty());
    EXPECT_TRUE(draw.figures.empty());
    EXPECT_EQ(draw.arena.cubes.size(), floor) << "only the floor";
    EXPECT_TRUE(draw.sheen.empty());
}

// The line-up's wrestlers stand at their stage until the fight is shown; from then on they are
// off: neither drawn nor posed behind the ring.
class LineUpInTheFight : public ContentFixture {};

TEST_F(LineUpInTheFight, TheLineUpsWrestlersLeaveWhenTheFightIsShown)
{
    prefs().setInt(keys::Players, keys::TagMatch);
    prefs().setInt(keys::PlayerID, 0);
    prefs().setString(keys::Enemy1, "E2");
    prefs().setString(keys::Enemy2, "E3");
    open(scenes::GamePlay);
    const Fight& lineUp = *world.scene().findComponents<Fight>().front();
    // Both sides are copied into one list up front, so the same four wrestlers are counted before
    // and after the fight is shown.
    std::vector<Ref<Object>> cast = lineUp.Player;
    cast.insert(cast.end(), lineUp.Enemy.begin(), lineUp.Enemy.end());
    // An empty reference counts as not standing, so the count never reads through a null one.
    const auto standing = [&] {
        return std::count_if(cast.begin(), cast.end(), [](const Ref<Object>& f) { return f && f->activeInHierarchy(); });
    };
    // Two wrestlers a side make four. Without this check the zero expected at the end could pass
    // on a line-up that never stood there.
    ASSERT_EQ(standing(), 4) << "the line-up shows both sides of a tag match";

    ASSERT_TRUE(tap("DanceTile"));
    ASSERT_TRUE(tap("DoneButton"));
    ASSERT_TRUE(tap("LetsFightButton"));
    frames(30);
    EXPECT_EQ(standing(), 4) << "the dance entry plays around the line-up's wrestlers";
    // Skipping the dance entry is what brings up the fight, so the count is taken on both sides of
    // this tap.
    ASSERT_TRUE(tap("SkipButton"));
    frames(1);
    ASSERT_TRUE(world.scene().find("GamePlay")->activeInHierarchy());
    EXPECT_EQ(standing(), 0);

    Camera* view = Camera::active(world.scene());
    ASSERT_NE(view, nullptr);
    render::SceneDraw draw;
    draw.build(world.scene(), *view, kWidth, kHeight);
    for (const Object* f : draw.drawnFigures())
        EXPECT_LT(f->transform().position().z, 30.0f) << f->name() << " is drawn from behind the ring";
    EXPECT_LT(draw.drawnFigures().size(), 16u) << "the crowd behind the camera is drawn too";
}

} // namespace
} // namespace tb::test
