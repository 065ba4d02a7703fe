/*
 * Checks the scene dressing: an orbiting camera, the draw of crowd and ring textures, a crowd
 * figure's animation parameters and the music player. The camera tests share a fixture with one
 * target and one camera object; they move the target, step frames and compare the focus point,
 * heading or distance. The other tests build their own object, fill its fields before it first
 * updates, and compare the outcome with values set or predicted beforehand.
 */
#include "support/WorldFixture.hpp"

#include "ambience/CrowdAndRingTexture.hpp"
#include "ambience/CrowdState.hpp"
#include "ambience/MusicMan.hpp"
#include "ambience/OrbitCamera.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/physics/Collider.hpp"

namespace tb::test {
namespace {

class OrbitCameraTest : public WorldFixture {
protected:
    Object& target = make("target");
    Object& holder = make("orbit");
    OrbitCamera* orbit = nullptr;

    // Must run before a test uses `orbit`, which is null until then. The near clip distance set
    // here enters the expected distance in the obstacle test.
    void build(float focusRadius, float alignDelay = 5.0f)
    {
        Camera& cam = holder.add<Camera>();
        cam.nearClipPlane = 0.3f;
        cam.fieldOfView = 60.0f;
        OrbitCamera& o = holder.add<OrbitCamera>();
        orbit = &o;
        o.focus = Ref<Object>(target);
        o.focusRadius = focusRadius;
        o.alignDelay = alignDelay;
        // Set after adding, as the scene would before waking: wake again by reactivating.
        holder.setActive(false);
        holder.setActive(true);
    }
};

TEST_F(OrbitCameraTest, FocusRadiusZeroKeepsThePointOnTheObject)
{
    build(0.0f);
    // A step is about 0.76 long, so a focus that trailed even slightly would fail the exact
    // comparison.
    for (int i = 0; i < 5; ++i) {
        target.transform().translate({0.7f, 0.0f, 0.3f});
        frames(1);
        EXPECT_EQ(orbit->focusPoint, target.transform().position());
    }
    // The camera stands `distance` behind the focus along its view.
    EXPECT_NEAR(glm::distance(holder.transform().position(), target.transform().position()), 5.0f, 1e-3f);
}

TEST_F(OrbitCameraTest, FocusPointIsPulledAlongBeyondTheRadius)
{
    build(1.0f);
    frames(1);
    // A jump of 10 against a radius of 1: a single frame has to close the gap down to that 1, with
    // no easing left over for later frames.
    target.transform().setPosition({10, 0, 0});
    frames(1);
    EXPECT_NEAR(glm::distance(orbit->focusPoint, target.transform().position()), 1.0f, 1e-4f);
}

TEST_F(OrbitCameraTest, AlignmentWaitsForTheDelayOfRealTimeThenFollowsTheHeading)
{
    build(0.0f, 1.0f);
    const float startHeading = orbit->orbitAngles.y;
    for (int i = 0; i < 50; ++i) { // 0.83 s: still within the delay
        target.transform().translate({0.2f, 0, 0});
        frames(1);
    }
    EXPECT_EQ(orbit->orbitAngles.y, startHeading);
    world.time().setTimeScale(0.0f); // real time goes on while paused
    // About 3.3 s of real time: it covers what is left of the 1 s delay and leaves over 3 s for
    // the turn itself.
    for (int i = 0; i < 200; ++i) {
        target.transform().translate({0.2f, 0, 0});
        frames(1);
    }
    EXPECT_NEAR(orbit->orbitAngles.y, 90.0f, 0.5f) << "turned toward +x movement";
}

TEST_F(OrbitCameraTest, SmallMovesLeaveTheHeadingAndHeadingsWrap)
{
    // No delay here, so a heading that stays put can be due to the small movement alone.
    build(0.0f, 0.0f);
    orbit->orbitAngles.y = 10.0f;
    for (int i = 0; i < 30; ++i) {
        // 0.009 squared is 0.000081, just under the limit. Thirty such steps add up to 0.27, so
        // the test also shows that small moves are not summed.
        target.transform().translate({0.009f, 0, 0}); // squared movement below 0.0001
        frames(1);
    }
    EXPECT_EQ(orbit->orbitAngles.y, 10.0f);

    // Without smoothing one frame turns 1.5 degrees: from 359 toward a heading of 0 it lands
    // on exactly 360, which wraps to 0.
    orbit->alignSmoothRange = 0.01f;
    // The 1.5 degree step is larger than the 1 degree left, so the turn has to stop at the heading
    // and not run on to 360.5.
    orbit->orbitAngles.y = 359.0f;
    target.transform().translate({0, 0, 1});
    frames(1);
    EXPECT_EQ(orbit->orbitAngles.y, 0.0f);
}

TEST_F(OrbitCameraTest, AnObstacleBetweenFocusAndCameraPullsTheCameraIn)
{
    build(0.0f);
    frames(1);
    // Where the camera stands with nothing in the way; the wall is placed on this line of sight.
    const glm::vec3 free = holder.transform().position();
    const glm::vec3 viewDir = glm::normalize(target.transform().position() - free);
    Object& wall = make("wall");
    wall.transform().setPosition(target.transform().position() - viewDir * 2.0f);
    // Turned like the camera, so the wall's thin side lies along the view. Its near face is then 2
    // - 0.05 = 1.95 from the focus.
    wall.transform().setRotation(holder.transform().rotation());
    wall.add<Collider>().asBox({3.0f, 3.0f, 0.05f});
    frames(2);
    // The near-plane rectangle stops at the wall's face (1.95 from the focus); the camera
    // stands its near clip distance (0.3) behind that.
    const float pulled = glm::distance(holder.transform().position(), target.transform().position());
    // 1.95 to the face plus 0.3 of near clip distance gives 2.25, against 5 when the view is free.
    EXPECT_NEAR(pulled, 2.25f, 0.02f);
}

TEST(CrowdAndRingTexture, EachDrawPicksItsTextures)
{
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        World w;
        w.random().reseed(seed);
        // A second generator with the same seed foretells the draws. The two calls must keep the
        // order and ranges the behaviour uses, and nothing else may draw from the world's
        // generator first.
        Random expected(seed);
        const int a = expected.range(0, 2);
        const int b = expected.range(0, 3);
        // Gives each material a texture named after its own slot, so the name found later tells
        // which slot it was taken from.
        auto mat = [](const char* tex) { return std::make_shared<Material>(Material{tex, tex, glm::vec4(1)}); };
        CrowdAndRingTexture& d = w.scene().create("dressing").add<CrowdAndRingTexture>();
        d.crowd1 = mat("c1"), d.crowd2 = mat("c2"), d.crowd3 = mat("c3"), d.crowd4 = mat("c4"), d.crowd5 = mat("c5"),
        d.crowd6 = mat("c6");
        d.ring1 = mat("r1"), d.ring2 = mat("r2"), d.ring3 = mat("r3"), d.ring4 = mat("r4");
        w.tick(1.0 / 60);
        // Neither outcome leaves crowd1 with its own c1: its texture comes from crowd5 or crowd3.
        EXPECT_EQ(d.crowd1->mainTexture, a == 1 ? "c5" : "c3");
        EXPECT_EQ(d.crowd2->mainTexture, a == 1 ? "c6" : "c4");
        EXPECT_EQ(d.ring1->mainTexture, b == 2 ? "r4" : b == 1 ? "r3" : "r2");
    }
}

using DressingTest = WorldFixture;

TEST_F(DressingTest, CrowdStateSetsItsFigure)
{
    Object& fan = make("fan");
    Animator& anim = fan.add<Animator>();
    // Declares the three parameters read below. Celebrate is left unset on the figure and must
    // come out false.
    anim.setGraph(AnimGraphBuilder("crowd").boolParam("Clap").floatParam("animID").boolParam("Celebrate").state("Idle", nullptr).build());
    CrowdState& s = fan.add<CrowdState>();
    s.ID = 3;
    s.Clap = true;
    frames(1);
    EXPECT_TRUE(anim.getBool("Clap"));
    EXPECT_FLOAT_EQ(anim.getFloat("animID"), 3.0f);
    EXPECT_FALSE(anim.getBool("Celebrate"));
}

TEST_F(DressingTest, MusicManPlaysItsChoice)
{
    Object& radio = make("radio");
    AudioSource& source = radio.add<AudioSource>();
    // Switched off while the list is filled, so the behaviour does not wake to an empty one.
    radio.setActive(false);
    MusicMan& m = radio.add<MusicMan>();
    m.MusicList = {AudioClip::silence("one", 5, 8000), AudioClip::silence("two", 5, 8000), AudioClip::silence("three", 5, 8000)};
    radio.setActive(true);
    frames(1);
    // Asserted, not just expected, because ID indexes the list below.
    ASSERT_GE(m.ID, 0);
    ASSERT_LT(m.ID, 3);
    EXPECT_EQ(source.clip, m.MusicList[static_cast<std::size_t>(m.ID)]);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(DressingTest, MusicManWithoutMusicIsAContentError)
{
    Object& radio = make("radio");
    radio.add<AudioSource>();
    radio.add<MusicMan>();
    frames(1);
    EXPECT_EQ(world.log().contentErrors(), 1u);
    world.log().clear();
}

} // namespace
} // namespace tb::test
