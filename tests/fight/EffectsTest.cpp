/*
 * Checks what the fight shows and sounds like: effects and impact sounds at a hit, sounds raised
 * by animation events, and the hand and look targets passed to the animator. The effect and weight
 * tests use the fixture's world, while the audio tests build a World for each row, so that its
 * sound history and error count belong to that row alone. In those rows the "Sound" preference is
 * written before the components exist, and a tick runs before any sound is asked for, so that the
 * switch has been applied. Most results are read from the particle, audio and animator side
 * instead of from the component under test.
 */
#include "fight/AudioControl.hpp"
#include "fight/IKControl.hpp"
#include "fight/VFXManager.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "support/WorldFixture.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tb::test {
namespace {

// The step for tests that tick a World by hand at 60 frames a second.
constexpr double kFrame = 1.0 / 60.0;

// The tests identify a sound by its clip name in the audio history, so silence under the right
// name is enough.
ClipRef sound(const std::string& name) { return AudioClip::silence(name, 0.5f, 100); }

// The dot product of two unit quaternions is the cosine of half the angle between them, and its
// sign is dropped because q and -q are the same rotation. The margin of 1e-5 allows about half a
// degree.
bool sameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

bool near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }

// A limb point on a fighter that stands turned away from the origin: effects must take the
// point's world pose, not its local one.
struct Limb {
    Object& fighter;
    Object& point;
};

// The fighter's quarter turn carries the point's local (0.3, 1.4, 0.5) to (0.5, 1.4, -0.3), and
// the fighter's position moves that to (2.5, 1.4, -1.3). An effect placed by the local pose would
// land somewhere else entirely.
Limb limbOf(Scene& scene)
{
    Object& fighter = scene.create("fighter");
    fighter.transform().setPosition({2.0f, 0.0f, -1.0f});
    fighter.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    Object& point = scene.create("rightPunchHit", &fighter);
    point.transform().setLocalPosition({0.3f, 1.4f, 0.5f});
    point.transform().setLocalEulerAngles({-20.0f, 10.0f, 0.0f});
    return {fighter, point};
}

class EffectsVfxTest : public WorldFixture {
protected:
    // The slot is static, so it is emptied to let the first manager of each test register.
    void SetUp() override { VFXManager::vfx_Instance.reset(); }

    // The effect starts hidden, because showing it is part of what playAt has to do. A lifetime of
    // 1 s keeps its particles alive through the 0.3 s that one case lets them age.
    Object& effect(const std::string& name, bool withParticles = true)
    {
        Object& e = make(name);
        if (withParticles) {
            auto& p = e.add<ParticleSystem>();
            p.burst = 6;
            p.lifetime = 1.0f;
        }
        e.setActive(false);
        return e;
    }

    // Also returns 0 for a system without particles, so a caller has to check that it is playing
    // before taking 0 for a fresh start.
    static float oldestParticle(const ParticleSystem& p)
    {
        float oldest = 0.0f;
        for (const auto& particle : p.particles())
            oldest = std::max(oldest, particle.age);
        return oldest;
    }
};

// In the second case the effect has already run for 18 ticks, 0.3 s, at another limb. If playAt
// merely moved it, the oldest particle would keep its age and the play count would not rise.
TEST_F(EffectsVfxTest, EffectTakesThePointsWorldPoseAndPlaysFromTheStart)
{
    struct Case {
        const char* name;
        std::function<void(World&, Object& effect, Object& elsewhere)> before;
    };
    const Case cases[] = {
        {"hidden effect", [](World&, Object&, Object&) {}},
        {"effect still playing at another limb",
         [](World& w, Object& effect, Object& elsewhere) {
             VFXManager::playAt(effect, elsewhere);
             for (int i = 0; i < 18; ++i)
                 w.tick(kFrame);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Limb limb = limbOf(scene());
        Object& elsewhere = make("leftKickHit");
        elsewhere.transform().setPosition({-3.0f, 0.2f, 4.0f});
        Object& kick = effect("kick_VFX");
        auto& particles = *kick.get<ParticleSystem>();
        c.before(world, kick, elsewhere);
        // Read after the preparation, since the second case has already played the effect once.
        const int playsBefore = particles.playCount();

        VFXManager::playAt(kick, limb.point);

        EXPECT_TRUE(kick.activeSelf());
        EXPECT_TRUE(near(kick.transform().position(), limb.point.transform().position()));
        EXPECT_TRUE(sameRotation(kick.transform().rotation(), limb.point.transform().rotation()));
        EXPECT_EQ(particles.playCount(), playsBefore + 1);
        ASSERT_TRUE(particles.isPlaying());
        EXPECT_FLOAT_EQ(oldestParticle(particles), 0.0f) << "the effect restarts rather than continues";
    }
}

TEST_F(EffectsVfxTest, EffectWithoutParticlesIsStillPlacedAndShown)
{
    Limb limb = limbOf(scene());
    Object& flash = effect("c_Attack", false);
    VFXManager::playAt(flash, limb.point);
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_TRUE(near(flash.transform().position(), limb.point.transform().position()));
}

// A second manager must not take the slot from a living one. A frame follows each step so that the
// adding or destroying has taken effect before the slot is read.
TEST_F(EffectsVfxTest, TheFirstManagerStaysRegisteredUntilItIsGone)
{
    auto& first = make("VFX").add<VFXManager>();
    frames(1);
    make("VFX copy").add<VFXManager>();
    frames(1);
    EXPECT_EQ(VFXManager::vfx_Instance.get(), &first);

    first.object().destroy();
    frames(1);
    auto& next = make("VFX of the next fight").add<VFXManager>();
    frames(1);
    EXPECT_EQ(VFXManager::vfx_Instance.get(), &next) << "a destroyed instance leaves the slot free";
}

TEST_F(EffectsVfxTest, ImpactSoundsPlayOnceOnTopOfTheManagersSource)
{
    struct Case {
        const char* name;
        // A pointer to the method under test, so that both sounds go through the same checks,
        // including that neither one plays the other's clip.
        void (VFXManager::*play)();
        const char* clip;
    };
    const Case cases[] = {
        {"HitSound", &VFXManager::HitSound, "hit"},
        {"GroundHitSound", &VFXManager::GroundHitSound, "groundHit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.prefs().setString(keys::Sound, keys::On);
        Object& holder = w.scene().create("VFXManager");
        auto& source = holder.add<AudioSource>();
        source.clip = sound("crowd");
        source.loop = true;
        source.volume = 0.5f;
        auto& vfx = holder.add<VFXManager>();
        vfx.hitSound = sound("hit");
        vfx.groundHitSound = sound("groundHit");
        w.tick(kFrame);
        // The background sound starts after the tick, when the manager has applied the switch to
        // this source.
        source.play();

        (vfx.*c.play)();
        (vfx.*c.play)();

        EXPECT_TRUE(w.audio().isPlaying("crowd")) << "what the source plays goes on";
        EXPECT_EQ(w.audio().timesPlayed(c.clip), 2u);
        EXPECT_EQ(w.audio().timesPlayed(std::string(c.clip) == "hit" ? "groundHit" : "hit"), 0u);
        // The history also holds the crowd sound, which is skipped. An impact sound goes through
        // the manager's own source, so it bears that object's name, has no place in the world and
        // plays at the source's volume of 0.5.
        for (const auto& played : w.audio().history()) {
            if (played.clip != c.clip)
                continue;
            EXPECT_EQ(played.source, "VFXManager");
            EXPECT_FALSE(played.atPoint);
            EXPECT_FLOAT_EQ(played.volume, 0.5f);
        }
        EXPECT_EQ(w.log().contentErrors(), 0u);
    }
}

// Each row takes away one thing a sound needs. The calls must then stay silent without logging a
// content error, so a scene may leave these parts out.
TEST_F(EffectsVfxTest, ImpactSoundsNeedARunningSourceAndAClip)
{
    struct Case {
        const char* name;
        bool withSource;
        const char* switchedTo; // the "Sound" switch; the manager applies it to its own source
        bool withClips;
    };
    const Case cases[] = {
        {"no audio source", false, "On", true},
        {"sound switched off", true, "Off", true},
        {"sound never set", true, "", true},
        {"no clips in the scene", true, "On", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.prefs().setString(keys::Sound, c.switchedTo);
        Object& holder = w.scene().create("VFXManager");
        if (c.withSource)
            holder.add<AudioSource>();
        auto& vfx = holder.add<VFXManager>();
        if (c.withClips) {
            vfx.hitSound = sound("hit");
            vfx.groundHitSound = sound("groundHit");
        }
        w.tick(kFrame);
        vfx.HitSound();
        vfx.GroundHitSound();
        EXPECT_TRUE(w.audio().history().empty());
        EXPECT_EQ(w.log().contentErrors(), 0u);
    }
}

// A fighter whose animation raises every sound event once, in this order.
TEST(EffectsAudioTest, EachEventPlaysItsClipWhereTheFighterStandsWhileItsGroupIsOn)
{
    struct Case {
        const char* name;
        bool weapon, movement, pain;
        std::vector<std::pair<std::string, float>> heard; // clip and volume, in order
        // Comes last and has a default, so only the row that switches the sound off has to name
        // it.
        const char* soundSwitch = "On";
    };
    // Weapon and movement sounds play at 0.8 and pain at full volume. The lists follow the order
    // of the events in the clip below, so a missed, doubled or misplaced sound fails the
    // comparison.
    const Case cases[] = {
        {"all groups off", false, false, false, {}},
        {"weapon sounds", true, false, false, {{"swish", 0.8f}, {"swash", 0.8f}}},
        {"movement sounds", false, true, false, {{"getup", 0.8f}}},
        {"pain sounds", false, false, true, {{"pain1", 1.0f}, {"pain2", 1.0f}, {"pain3", 1.0f}}},
        {"everything",
         true,
         true,
         true,
         {{"swish", 0.8f}, {"swash", 0.8f}, {"getup", 0.8f}, {"pain1", 1.0f}, {"pain2", 1.0f}, {"pain3", 1.0f}}},
        {"everything with \"Sound\" Off", true, true, true, {}, "Off"},
    };
    // The events lie 0.1 s apart, which is six ticks, so no two fall into the same tick and their
    // order in the history is certain.
    auto clip = AnimClipBuilder("sounds", 1.0f)
                    .event(0.1f, "SwishSFX")
                    .event(0.2f, "SwashSFX")
                    .event(0.3f, "GetUpSFX")
                    .event(0.4f, "PainSFX1")
                    .event(0.5f, "PainSFX2")
                    .event(0.6f, "PainSFX3")
                    .build();
    auto graph = AnimGraphBuilder("fighter sounds").state("Play", clip).build();
    const glm::vec3 standing{1.5f, 0.0f, -2.0f};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.prefs().setString(keys::Sound, c.soundSwitch);
        Object& fighter = w.scene().create("Player");
        fighter.transform().setPosition(standing);
        auto& anim = fighter.add<Animator>();
        anim.setGraph(graph);
        auto& sounds = fighter.add<AudioControl>();
        sounds.WeaponSounds = c.weapon;
        sounds.MovementSounds = c.movement;
        sounds.PainSounds = c.pain;
        sounds.swishSFX = sound("swish");
        sounds.swashSFX = sound("swash");
        sounds.getupSFX = sound("getup");
        sounds.pain1 = sound("pain1");
        sounds.pain2 = sound("pain2");
        sounds.pain3 = sound("pain3");
        // 90 ticks are 1.5 s, well past the last event at 0.6 s. They also run beyond the end of
        // the one second clip, so a clip that looped would be caught by a second swish at 1.1 s.
        for (int i = 0; i < 90; ++i)
            w.tick(kFrame);

        EXPECT_EQ(sounds.anim.get(), &anim);
        std::vector<std::pair<std::string, float>> heard;
        for (const auto& played : w.audio().history()) {
            // These sounds are placed in the world where the fighter stands, unlike the impact
            // sounds, which come from the manager's source.
            EXPECT_TRUE(played.atPoint);
            EXPECT_TRUE(near(played.position, standing));
            heard.emplace_back(played.clip, played.volume);
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(w.log().contentErrors(), 0u);
    }
}

// The members are built in the order they are declared: fighter has to come before anim and ik,
// which are attached to it, and make() is ready by then because the base fixture is constructed
// first.
class EffectsIkTest : public WorldFixture {
protected:
    Object& fighter = make("Player");
    Animator& anim = fighter.add<Animator>();
    IKControl& ik = fighter.add<IKControl>();
    Object& fist = make("fistTarget1");
    Object& glove = make("rightTarget");
    Object& face = make("lookTarget");

    void SetUp() override
    {
        fist.transform().setPosition({0.4f, 1.3f, 0.6f});
        fist.transform().setEulerAngles({0.0f, 45.0f, 0.0f});
        glove.transform().setPosition({-0.4f, 1.1f, 0.5f});
        glove.transform().setEulerAngles({30.0f, 0.0f, 0.0f});
        face.transform().setPosition({0.0f, 1.7f, 2.0f});
    }

    // Kept out of SetUp because the fade test runs without targets: the weight has to change
    // whether or not there is anything to reach for.
    void aimAll()
    {
        ik.leftHandObj = fist;
        ik.rightHandObj = glove;
        ik.lookObj = face;
    }
};

// The fade was written per frame at 60 frames a second and follows game time: 0.02 of full
// weight a frame in, 0.4 out, at any display rate; a paused game does not fade.
TEST_F(EffectsIkTest, WeightFadesByGameTimeWhateverTheFrameRate)
{
    for (double rate : {30.0, 60.0, 120.0, 144.0}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(rate)) + " frames a second");
        const double dt = 1.0 / rate;
        ik.WeightValue = 0.0f;
        ik.ikActive = true;
        // 0.02 a frame at 60 frames is 1.2 a second, so 1/6 s gives 0.2 and 5/6 s in all gives
        // 1.0. The last 0.1 s makes up for rounding at odd rates and shows that the weight stops
        // at exactly 1.
        advance(1.0 / 6.0, dt);
        EXPECT_NEAR(ik.WeightValue, 0.2f, 1e-4f);
        advance(4.0 / 6.0, dt);
        EXPECT_NEAR(ik.WeightValue, 1.0f, 0.03f) << "about 50 frames' worth from 0 to 1";
        advance(0.1, dt);
        EXPECT_EQ(ik.WeightValue, 1.0f) << "and then exactly 1";

        ik.ikActive = false;
        advance(1.0 / 30.0, dt); // two frames' worth, within a frame of this rate
        // Fading out takes 0.4 * 60 = 24 a second, so 1/30 s removes 0.8 and leaves 0.2. The
        // tolerance is what one frame at the tested rate removes, 0.8 at 30 frames but only 0.17
        // at 144, because the interval may end up to a frame off.
        EXPECT_NEAR(ik.WeightValue, 0.2f, 0.4f * 60.0f / static_cast<float>(rate) + 1e-4f);
        advance(0.1, dt);
        EXPECT_EQ(ik.WeightValue, 0.0f);
    }

    world.time().setTimeScale(0.0f);
    ik.ikActive = true;
    frames(30);
    EXPECT_EQ(ik.WeightValue, 0.0f) << "no game time, no fade";
    world.time().setTimeScale(1.0f);
}

TEST_F(EffectsIkTest, GoalsFollowTheTargetsWithTheWeight)
{
    aimAll();
    ik.ikActive = true;
    ik.WeightValue = 0.5f;
    Object& leftGlove = make("leftGlove"); // the fist target rides on something that moved
    leftGlove.transform().setPosition({0.0f, 0.2f, 1.0f});
    // Under the glove the fist's local pose is no longer its world pose, and the hand's goal has
    // to use the world pose.
    fist.transform().setParent(&leftGlove);
    frames(1);

    EXPECT_EQ(ik.animator.get(), &anim);
    const float w = ik.WeightValue;
    // One frame adds 0.02 to the 0.5 set above. The goals checked below carry this new weight, so
    // the step changes the weight before it passes it on.
    EXPECT_NEAR(w, 0.52f, 1e-5f);
    struct Hand {
        IkGoal goal;
        Object* target;
    };
    for (const Hand& hand : {Hand{IkGoal::LeftHand, &fist}, Hand{IkGoal::RightHand, &glove}}) {
        const IkTarget& t = anim.ikTarget(hand.goal);
        EXPECT_FLOAT_EQ(t.positionWeight, w);
        EXPECT_FLOAT_EQ(t.rotationWeight, w);
        EXPECT_TRUE(near(t.position, hand.target->transform().position()));
        EXPECT_TRUE(sameRotation(t.rotation, hand.target->transform().rotation()));
    }
    // The look target gets only 0.3 of the weight, here 0.156, so the head follows less strongly
    // than the hands.
    EXPECT_FLOAT_EQ(anim.lookAt().weight, w * 0.3f);
    EXPECT_TRUE(near(anim.lookAt().position, face.transform().position()));

    // The fist-bump is over: the match manager lets go of the left hand.
    ik.leftHandObj = nullptr;
    frames(1);
    // Without a target the hand's weight falls to 0 within one frame instead of fading, while the
    // right hand and the look target go on with the rising weight.
    EXPECT_FLOAT_EQ(anim.ikTarget(IkGoal::LeftHand).positionWeight, 0.0f);
    EXPECT_FLOAT_EQ(anim.ikTarget(IkGoal::LeftHand).rotationWeight, 0.0f);
    EXPECT_GT(anim.ikTarget(IkGoal::RightHand).positionWeight, w);
    EXPECT_GT(anim.lookAt().weight, 0.0f);
}

// At 0.4 a frame the weight goes from 1 to 0.6, 0.2 and then 0. After two frames the hands are
// still partly held by their targets, and the third frame frees them, which leaves the fourth to
// spare.
TEST_F(EffectsIkTest, SwitchedOffTheLimbsReturnToTheAnimationWithinFourFrames)
{
    aimAll();
    ik.ikActive = false;
    ik.WeightValue = 1.0f;
    frames(2);
    EXPECT_GT(anim.ikTarget(IkGoal::LeftHand).positionWeight, 0.0f);
    frames(2);
    for (IkGoal goal : {IkGoal::LeftHand, IkGoal::RightHand}) {
        EXPECT_EQ(anim.ikTarget(goal).positionWeight, 0.0f);
        EXPECT_EQ(anim.ikTarget(goal).rotationWeight, 0.0f);
    }
    EXPECT_EQ(anim.lookAt().weight, 0.0f);
    EXPECT_EQ(ik.WeightValue, 0.0f);
}

// The object has no Animator, so there is nothing to pass the goals to even though a hand target
// is set. The weight still gains 0.02 in each of the five frames, which makes 0.1.
TEST_F(EffectsIkTest, WithoutAControllerTheWeightStillFades)
{
    Object& dummy = make("dummy");
    auto& lone = dummy.add<IKControl>();
    lone.ikActive = true;
    lone.leftHandObj = fist;
    frames(5);
    EXPECT_FALSE(lone.animator);
    EXPECT_NEAR(lone.WeightValue, 0.1f, 1e-5f);
}

} // namespace
} // namespace tb::test
