/*
 * Checks the camera's view geometry and the two ways a scene picks a camera. The geometry tests
 * set field of view, near distance and aspect and compare the resulting sizes with plain
 * trigonometry. The choice tests put several cameras in a scene and switch them on and off: main
 * goes by tag and order, active by depth, and both pass over cameras that are not running.
 */
#include "platform/camera/Camera.hpp"

#include "support/WorldFixture.hpp"

#include <cmath>

namespace tb::test {
namespace {

class CameraTest : public WorldFixture {
protected:
    Camera& camera(const std::string& name, std::string tag = std::string(Object::kUntagged), float depth = 0.0f)
    {
        Object& o = make(name);
        o.setTag(std::move(tag));
        Camera& c = o.add<Camera>();
        c.depth = depth;
        return c;
    }
};

TEST_F(CameraTest, NearPlaneHalfExtents)
{
    const glm::vec2 wide = camera("default").nearPlaneHalfExtents();
    EXPECT_FLOAT_EQ(wide.x / wide.y, 16.0f / 9.0f) << "the default aspect is 16:9";

    struct Case {
        float fov, nearClip, aspect;
        float halfWidth, halfHeight;
    };
    // Half the height is the near distance times the tangent of half the field of view, and half
    // the width is that times the aspect. In the second row tan 45° = 1 gives 0.3 and 0.3 x 2 =
    // 0.6. The constant 0.5235988 is 30° in radians, half of 60°. A field of view of 0 must give
    // zero sizes.
    const Case cases[] = {
        {90.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        {90.0f, 0.3f, 2.0f, 0.6f, 0.3f},
        {60.0f, 0.5f, 16.0f / 9.0f, 0.5f * std::tan(0.5235988f) * 16.0f / 9.0f, 0.5f * std::tan(0.5235988f)},
        {0.0f, 0.3f, 1.5f, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "fov " << k.fov << " near " << k.nearClip << " aspect " << k.aspect);
        Camera& c = camera("view");
        c.fieldOfView = k.fov;
        c.nearClipPlane = k.nearClip;
        c.aspect = k.aspect;
        const glm::vec2 half = c.nearPlaneHalfExtents();
        EXPECT_NEAR(half.x, k.halfWidth, 1e-5f);
        EXPECT_NEAR(half.y, k.halfHeight, 1e-5f);
    }
}

// The reference's width stays in view on every screen shape: wider screens see more at the
// sides at the authored height, narrower ones more above and below.
TEST_F(CameraTest, NarrowScreensWidenTheViewToKeepTheReferenceWidth)
{
    Camera& c = camera("fight");
    c.fieldOfView = 40.0f;
    // Half the width seen at distance 1 at the reference aspect; half of the 40° is 20°.
    const float referenceHalfWidth = std::tan(glm::radians(20.0f)) * Camera::kWideAspect;
    for (float aspect : {21.0f / 9.0f, 19.5f / 9.0f, 16.0f / 9.0f, 4.0f / 3.0f, 1080.0f / 1920.0f}) {
        SCOPED_TRACE(aspect);
        const float fov = c.drawnFieldOfView(aspect);
        const float halfWidth = std::tan(glm::radians(fov / 2.0f)) * aspect;
        if (aspect >= Camera::kWideAspect)
            EXPECT_FLOAT_EQ(fov, 40.0f) << "a wide screen keeps the authored height";
        else
            EXPECT_NEAR(halfWidth, referenceHalfWidth, 1e-4f) << "a narrow screen keeps the authored width";
        EXPECT_LT(fov, 180.0f);
    }
}

// The untagged camera has the greatest depth, which must not matter here. The two unusable cameras
// come before "fight", so being first is not enough without running.
TEST_F(CameraTest, MainIsTheFirstRunningCameraTaggedMain)
{
    const std::string mainTag(Camera::kMainCameraTag);
    camera("line-up", "Untagged", 5.0f);
    Camera& off = camera("switched off", mainTag);
    off.setEnabled(false);
    Camera& hidden = camera("hidden", mainTag);
    hidden.object().setActive(false);
    Camera& fight = camera("fight", mainTag);
    camera("second main", mainTag);

    EXPECT_EQ(Camera::main(scene()), &fight);
    fight.setEnabled(false);
    EXPECT_EQ(Camera::main(scene())->object().name(), "second main");
    // Once running again, the earlier camera takes over from "second main": the choice follows the
    // present state at each call.
    hidden.object().setActive(true);
    EXPECT_EQ(Camera::main(scene()), &hidden);
}

// Tags play no part here. Of two cameras at depth 2 the earlier wins, and as they are switched off
// one by one the choice falls to the next, down to a negative depth. A scene without cameras gives
// null.
TEST_F(CameraTest, ActiveIsTheRunningCameraWithTheHighestDepth)
{
    EXPECT_EQ(Camera::active(scene()), nullptr);
    Camera& low = camera("low", "Untagged", -1.0f);
    Camera& high = camera("high", "Untagged", 2.0f);
    camera("tie", "Untagged", 2.0f);
    EXPECT_EQ(Camera::active(scene()), &high) << "the first of equals";
    high.object().setActive(false);
    EXPECT_EQ(Camera::active(scene())->object().name(), "tie");
    scene().find("tie")->setActive(false);
    EXPECT_EQ(Camera::active(scene()), &low);
    EXPECT_EQ(Camera::main(scene()), nullptr) << "nothing is tagged main";
}

} // namespace
} // namespace tb::test
