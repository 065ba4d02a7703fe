/*
 * Checks what a blow, a knock-out and the ragdoll settings do, on two fighters placed within reach
 * of each other. A blow is thrown by calling the attacker's methods directly or by letting the
 * attack clips raise them, and its effects are read from the target's record, the combo flags, the
 * camera, the mixer and the hit effects. The thrower judges the target by the animation state it
 * sampled in the last frame, so tests run a frame between changing that state and striking. A
 * knock-out starts a timeline in game time, which tests follow on both sides of each step.
 */
#include "support/FighterRig.hpp"
#include "support/WorldFixture.hpp"

#include "ambience/RotateArounds.hpp"
#include "combo/ComboManager.hpp"
#include "fight/CameraRig.hpp"
#include "fight/HitReaction.hpp"
#include "fight/User_StateModifier.hpp"
#include "fight/User_Stats.hpp"
#include "fight/VFXManager.hpp"
#include "fight/LevelSelection.hpp"
#include "fight/UI.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/RagdollController.hpp"
#include "platform/services/Haptics.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

#include <cmath>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

namespace tb::test {
namespace {

// The fighters toe to toe (0.3 apart, within reach, holding their places) in a fight scene
// with what a blow and a knock-out reach: the main camera circling under a pivot whose
// controller takes "RoundEnd", the result panels, the on-screen controls and the shared hit
// effects. Each fighter's sound lists hold one clip.
struct HitStage {
    // The body runs after the member initialisers below, so the objects it wires up already exist.
    // The rig places the fighters 0.3 apart; a blow reaches just short of 0.5.
    explicit HitStage(Scene& s) : scene(s), rig(s, 0.3f)
    {
        pivotAnim.setGraph(AnimGraphBuilder("pivot")
                               .trigger("RoundEnd")
                               .state("Fight", AnimClipBuilder("Hold", 1.0f).loop().build())
                               .state("Closing", AnimClipBuilder("Close", 1.0f).build())
                               .transition("Fight", "Closing")
                               .whenTrigger("RoundEnd")
                               .build());
        mainCamera.setTag("MainCamera");
        mainCamera.add<Camera>();

        UI& ui = panels.add<UI>();
        ui.winPanel = winPanel;
        ui.failPanel = failPanel;

        // Its enabling shows the controls, so it gets them first.
        Object& selection = scene.create("LevelSelection");
        // While the object is inactive, add() does not run the enabling step; that waits for
        // setActive(true), when the controls are set.
        selection.setActive(false);
        selection.add<LevelSelection>().mobileController = controls;
        selection.setActive(true);

        VFXManager& vfx = effects.add<VFXManager>();
        for (Object* effect : {&punchEffect, &kickEffect}) {
            effect->add<ParticleSystem>();
            effect->setActive(false);
        }
        vfx.punch_VFX = punchEffect;
        vfx.kick_VFX = kickEffect;

        for (HitReaction* hit : {rig.player.hit, rig.enemy.hit}) {
            hit->HitSFXlow = {AudioClip::silence("Impact", 0.2f, 8000)};
            hit->BlockSFXlow = {AudioClip::silence("Block", 0.2f, 8000)};
            hit->HardHitBoom = AudioClip::silence("Boom", 0.4f, 8000);
        }
        rig.player.stats->DistanceToStay = rig.enemy.stats->DistanceToStay = 0.0f;
    }

    // Members are initialised in the order declared, so the order matters: the scene before what
    // is created in it, the pivot before the camera hung under it.
    Scene& scene;
    FighterRig rig;
    Object& pivot = scene.create("CameraPivot");
    Animator& pivotAnim = pivot.add<Animator>();
    Object& mainCamera = scene.create("Main Camera", &pivot);
    RotateArounds& circling = mainCamera.add<RotateArounds>();
    Object& panels = scene.create("Panels");
    Object& winPanel = scene.create("WinPanel");
    Object& failPanel = scene.create("FailPanel");
    Object& controls = scene.create("MobileControls");
    Object& effects = scene.create("VFX");
    Object& punchEffect = scene.create("PunchVFX");
    Object& kickEffect = scene.create("KickVFX");
};

class HitReactionTest : public WorldFixture {
protected:
    // Built once the base class has made the world, and declared before the references below,
    // which point into it.
    HitStage fight{scene()};
    FighterRig& rig = fight.rig;
    User_Stats& player = *rig.player.stats;
    User_Stats& enemy = *rig.enemy.stats;
    HitReaction& attacker = *rig.player.hit; // the player's fighter throws
    ComboManager& combo = *rig.combo;
    CameraRig& cameraRig = *rig.cameraRig;
    Object& winPanel = fight.winPanel;
    Object& controls = fight.controls;
    Object& punchEffect = fight.punchEffect;
    Object& kickEffect = fight.kickEffect;
    RotateArounds& circling = fight.circling;

    void SetUp() override
    {
        // Runs the start steps. They leave a delayed call that clears the combo pauses half a
        // second later, so tests that watch those flags first advance 0.6 s.
        world.prefs().setString(keys::Sound, keys::On);
        frames(1);
    }

    // The sounds since the last call, as "<clip> <volume>"; every one is at the thrower's feet.
    std::vector<std::string> sounds(const Object& thrower)
    {
        std::vector<std::string> heard;
        for (const Mixer::Played& p : world.audio().history()) {
            char line[64];
            // %g rounds to six digits and drops trailing zeros, so the float 0.7 prints as 0.7 and
            // full volume as 1.
            std::snprintf(line, sizeof line, "%s %g", p.clip.c_str(), p.volume);
            heard.emplace_back(line);
            EXPECT_TRUE(p.atPoint);
            EXPECT_EQ(p.position, thrower.transform().position()) << p.clip;
        }
        world.audio().clearHistory();
        return heard;
    }
};

TEST_F(HitReactionTest, DamageScalesWithHowFarHealthAndStaminaAreApart)
{
    // The rows fit the hit times the smaller of health and stamina over the larger: 4 at 50 and
    // 100 gives 2, and equal values of 30 give the full 6. At zero or below the result is 0, which
    // also covers 0 over 0 and two negative values, whose plain ratio would be positive.
    struct Case {
        float health, stamina, hit, damage;
    };
    const Case cases[] = {
        {100.0f, 100.0f, 4.0f, 4.0f}, {50.0f, 100.0f, 4.0f, 2.0f}, {100.0f, 50.0f, 4.0f, 2.0f},
        {30.0f, 30.0f, 6.0f, 6.0f},   {100.0f, 0.0f, 4.0f, 0.0f},  {0.0f, 0.0f, 4.0f, 0.0f},
        {100.0f, -0.4f, 4.0f, 0.0f}, // an attacker drained below zero must not heal its target
        {-2.0f, 10.0f, 4.0f, 0.0f},
        {-2.0f, -4.0f, 4.0f, 0.0f},
        {-4.0f, -2.0f, 4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << c.health << " stamina " << c.stamina);
        player.Health = c.health;
        player.Stamina = c.stamina;
        attacker.SetDamage(c.hit);
        EXPECT_FLOAT_EQ(attacker.Damage, c.damage);
    }
}

TEST_F(HitReactionTest, WhatABlowDoes)
{
    // The defaults describe a light blow within reach and, below, an outcome in which nothing
    // happens. A row names just what differs, so one without outcomes expects the blow to have no
    // effect at all.
    struct Case {
        const char* name;
        bool attackerBlocks = false;
        // The reach ends between the two tested gaps: 0.49 lands, 0.5 does not.
        float gap = 0.3f;
        bool targetBlocks = false;
        const char* targetState = "Locomotion"; // "Kick" is mid-attack
        bool targetAlive = true;
        // Online, the target reacts and the sound plays, but neither health nor stamina is taken
        // and no combo flag is set.
        bool online = false;
        // Up to and including 5 a blow is light: volume 0.7 and a shake of 0.02 for 0.6 s. At 6 it
        // is heavy, adds the boom and shakes harder.
        float damage = 4.0f;
        // What follows.
        float healthLost = 0.0f;
        float staminaLost = 0.0f;
        bool reacts = false;
        std::vector<std::string> sounds = {};
        float shake = 0.0f, shakeSeconds = -1.0f;
        bool landed = false;
        // An input, though it stands among the outcomes; designated initialisers must follow the
        // declaration order, so the rows name it last.
        const char* soundSwitch = "On";
    };
    const Case cases[] = {
        {.name = "light blow", .healthLost = 4, .reacts = true, .sounds = {"Impact 0.7"}, .shake = 0.02f,
         .shakeSeconds = 0.6f, .landed = true},
        {.name = "exactly 5 is light", .damage = 5, .healthLost = 5, .reacts = true, .sounds = {"Impact 0.7"},
         .shake = 0.02f, .shakeSeconds = 0.6f, .landed = true},
        {.name = "heavy blow", .damage = 6, .healthLost = 6, .reacts = true, .sounds = {"Boom 1", "Impact 1"},
         .shake = 0.03f, .shakeSeconds = 0.7f, .landed = true},
        {.name = "just within reach", .gap = 0.49f, .healthLost = 4, .reacts = true, .sounds = {"Impact 0.7"},
         .shake = 0.02f, .shakeSeconds = 0.6f, .landed = true},
        {.name = "thrown while blocking", .attackerBlocks = true},
        {.name = "out of reach", .gap = 0.5f},
        {.name = "blocked", .targetBlocks = true, .staminaLost = 12, .sounds = {"Block 1"}},
        {.name = "blocked online", .targetBlocks = true, .online = true, .sounds = {"Block 1"}},
        {.name = "getting up supine", .targetState = "GetUpSupine"},
        {.name = "getting up prone", .targetState = "GetUpProne"},
        {.name = "falling", .targetState = "Fall"},
        {.name = "target already down", .targetAlive = false},
        {.name = "target mid-attack takes it without reeling", .targetState = "Kick", .healthLost = 4,
         .sounds = {"Impact 0.7"}, .shake = 0.02f, .shakeSeconds = 0.6f, .landed = true},
        {.name = "online", .online = true, .reacts = true, .sounds = {"Impact 0.7"}, .shake = 0.02f,
         .shakeSeconds = 0.6f},
        {.name = "heavy blow with \"Sound\" Off", .damage = 6, .healthLost = 6, .reacts = true, .shake = 0.03f,
         .shakeSeconds = 0.7f, .landed = true, .soundSwitch = "Off"},
        {.name = "blocked with \"Sound\" Off", .targetBlocks = true, .staminaLost = 12, .soundSwitch = "Off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.standApart(c.gap);
        rig.enemy.anim->play(c.targetState);
        // A trigger left pending by the row before would pass for a reaction to this blow.
        rig.enemy.anim->resetTrigger("Hit");
        frames(1); // the thrower samples the target's state
        // Set after the frame, so that nothing running in it can alter the values under test. No
        // frame follows the blow either: the checks see its immediate effects.
        combo.forPlayerReaction = combo.forEnemyReaction = combo.tauntOfEnemy = false;
        cameraRig.ShakeAmount = 0.0f;
        cameraRig.ShakeTimer = -1.0f;
        player.Block = c.attackerBlocks;
        enemy.Block = c.targetBlocks;
        enemy.Alive = c.targetAlive;
        enemy.Health = enemy.Stamina = 100.0f;
        attacker.Online = c.online;
        attacker.hitHappend = false;
        attacker.Damage = c.damage;
        world.prefs().setString(keys::Sound, c.soundSwitch);
        world.audio().clearHistory();

        attacker.HitReact(2);

        EXPECT_FLOAT_EQ(100.0f - enemy.Health, c.healthLost);
        EXPECT_FLOAT_EQ(100.0f - enemy.Stamina, c.staminaLost);
        EXPECT_EQ(rig.enemy.anim->getBool("Hit"), c.reacts);
        if (c.reacts) {
            EXPECT_FLOAT_EQ(rig.enemy.anim->getFloat("HitID"), 2.0f);
        }
        EXPECT_EQ(sounds(*rig.player.object), c.sounds);
        EXPECT_FLOAT_EQ(cameraRig.ShakeAmount, c.shake);
        EXPECT_FLOAT_EQ(cameraRig.ShakeTimer, c.shakeSeconds);
        EXPECT_EQ(attacker.hitHappend, c.landed);
        EXPECT_EQ(combo.forPlayerReaction, c.landed);
        EXPECT_EQ(combo.forEnemyReaction, c.landed);
        EXPECT_EQ(combo.tauntOfEnemy, c.landed);
    }
}

TEST_F(HitReactionTest, AFelledTargetCannotBeHitUntilItIsUp)
{
    attacker.Damage = 2.0f;
    attacker.HitReact(3); // a knock-down
    EXPECT_FLOAT_EQ(enemy.Health, 98.0f);
    attacker.HitReact(3); // same frame: the state sampled last frame still allows it
    EXPECT_FLOAT_EQ(enemy.Health, 96.0f);
    // Two frames are needed: in the first the target's animator takes the trigger and enters Fall,
    // in the second the thrower samples that state.
    frames(1); // the target falls
    frames(1); // and the thrower sees it
    ASSERT_TRUE(rig.enemy.anim->currentState().isName("Fall"));
    attacker.HitReact(1);
    EXPECT_FLOAT_EQ(enemy.Health, 96.0f);
    // 1.6 / 1.2 is about 1.33 s, and the frames run above have already used up a little of it.
    advance(1.3); // fall and get up supine, 1.6 s of clips at 1.2 speed
    ASSERT_TRUE(rig.enemy.anim->currentState().isName("Locomotion"));
    // No frame has passed since the target got up, so the thrower still goes by the older sample.
    attacker.HitReact(1);
    EXPECT_FLOAT_EQ(enemy.Health, 96.0f) << "last sampled while still getting up";
    frames(1);
    attacker.HitReact(1);
    EXPECT_FLOAT_EQ(enemy.Health, 94.0f);
}

TEST_F(HitReactionTest, ABlowWithoutSoundsOrCameraStillLands)
{
    // With 6 damage the blow is heavy, so it comes to the boom and the camera shake as well as the
    // impact sound, with all three missing.
    attacker.HitSFXlow.clear();
    attacker.HardHitBoom = nullptr;
    player.UserCam.reset();
    attacker.Damage = 6.0f;
    attacker.HitReact(1);
    EXPECT_FLOAT_EQ(enemy.Health, 94.0f);
    EXPECT_TRUE(sounds(*rig.player.object).empty());
}

TEST_F(HitReactionTest, TheOpponentsBlowsFeedItsComboAndClearAfterAWhile)
{
    advance(0.6); // past the start's own clearing
    HitReaction& thrower = *rig.enemy.hit;
    thrower.Damage = 3.0f;
    thrower.HitReact(1);
    EXPECT_FLOAT_EQ(player.Health, 97.0f);
    EXPECT_EQ(combo.enemyComboCounter, 1);
    EXPECT_TRUE(combo.forEnemyReaction);
    EXPECT_TRUE(combo.tauntOfPlayer);
    EXPECT_FALSE(combo.forPlayerReaction);
    // The flag clears about 1.5 s after the blow: still set at 1.45 s, gone at 1.55 s.
    advance(1.45);
    EXPECT_TRUE(combo.forEnemyReaction);
    advance(0.1);
    EXPECT_FALSE(combo.forEnemyReaction);
    EXPECT_TRUE(combo.tauntOfPlayer) << "the taunt flag is for the combo manager to take";
}

TEST_F(HitReactionTest, ThePlayersPausesClearWhetherTheOnScreenControlsAreShownOrNot)
{
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "controls shown" : "controls hidden");
        controls.setActive(shown);
        advance(0.6);
        attacker.Damage = 1.0f;
        attacker.HitReact(1);
        ASSERT_TRUE(combo.forPlayerReaction && combo.forEnemyReaction);
        // The two pauses end at different times. The player's is still set 1.45 s after the blow
        // and gone at 1.55 s; the opponent's outlasts it and is gone at 2.05 s.
        advance(1.45);
        EXPECT_TRUE(combo.forPlayerReaction);
        advance(0.1);
        EXPECT_FALSE(combo.forPlayerReaction);
        EXPECT_TRUE(combo.forEnemyReaction);
        advance(0.5);
        EXPECT_FALSE(combo.forEnemyReaction) << "the opponent moves again 2 s after the blow";
        combo.forPlayerReaction = combo.forEnemyReaction = false;
    }
}

TEST_F(HitReactionTest, StartLiftsThePausesHalfASecondLater)
{
    combo.forPlayerReaction = combo.forEnemyReaction = true;
    // The start steps ran one frame earlier, in SetUp(), so this reading falls just short of their
    // half second and the next one just past it.
    advance(0.45);
    EXPECT_TRUE(combo.forPlayerReaction && combo.forEnemyReaction);
    advance(0.1);
    EXPECT_FALSE(combo.forPlayerReaction || combo.forEnemyReaction);
}

TEST_F(HitReactionTest, TakeDamageIgnoresBlockReachAndGettingUp)
{
    // Any one of the three conditions set here, distance, block or getting up, would stop
    // HitReact(). TakeDamage() is called on the target's own component and still takes the full
    // 7.5.
    rig.standApart(3.0f);
    enemy.Block = true;
    rig.enemy.anim->play("GetUpProne");
    frames(1);
    rig.enemy.hit->TakeDamage(7.5f);
    EXPECT_FLOAT_EQ(enemy.Health, 92.5f);
    EXPECT_TRUE(sounds(*rig.enemy.object).empty());
}

TEST_F(HitReactionTest, OneLandedBlowShowsOneEffectAtTheStrikingLimb)
{
    struct Case {
        const char* limb;
        Object* effect;
        Object* point;
    };
    const Case cases[] = {
        {"RightHand", &punchEffect, rig.player.rightHand},
        {"LeftHand", &punchEffect, rig.player.leftHand},
        {"RightLeg", &kickEffect, rig.player.rightFoot},
        {"LeftLeg", &kickEffect, rig.player.leftFoot},
        {"Head", nullptr, nullptr},
    };
    // Turns the fighter, so that the comparison of rotations below is not between two unturned
    // objects.
    rig.player.object->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limb);
        // The play counts run on through all rows, so each row looks at the difference.
        const int punches = punchEffect.get<ParticleSystem>()->playCount();
        const int kicks = kickEffect.get<ParticleSystem>()->playCount();
        attacker.Damage = 0.5f;
        attacker.HitReact(1);
        ASSERT_TRUE(attacker.hitHappend);
        attacker.InitiationOfParticle(c.limb);
        // The call uses up the landed blow, even for a limb without an effect such as Head, so the
        // second call has nothing to show.
        EXPECT_FALSE(attacker.hitHappend);
        attacker.InitiationOfParticle(c.limb); // one blow, one effect
        const int shownPunches = punchEffect.get<ParticleSystem>()->playCount() - punches;
        const int shownKicks = kickEffect.get<ParticleSystem>()->playCount() - kicks;
        EXPECT_EQ(shownPunches, c.effect == &punchEffect ? 1 : 0);
        EXPECT_EQ(shownKicks, c.effect == &kickEffect ? 1 : 0);
        if (c.effect) {
            EXPECT_TRUE(c.effect->activeSelf());
            const glm::vec3 d = c.effect->transform().position() - c.point->transform().position();
            EXPECT_LT(glm::length(d), 1e-5f);
            // Two unit quaternions describe the same rotation when their dot product is 1 or -1,
            // hence the absolute value.
            EXPECT_NEAR(std::abs(glm::dot(c.effect->transform().rotation(), c.point->transform().rotation())), 1.0f,
                        1e-5f);
        }
        enemy.Health = 100.0f;
    }
}

TEST_F(HitReactionTest, NoEffectAfterABlowThatDidNotLand)
{
    enemy.Block = true;
    attacker.HitReact(1);
    attacker.InitiationOfParticle("RightHand");
    enemy.Block = false;
    rig.standApart(2.0f);
    attacker.HitReact(1);
    attacker.InitiationOfParticle("RightLeg");
    EXPECT_EQ(punchEffect.get<ParticleSystem>()->playCount(), 0);
    EXPECT_EQ(kickEffect.get<ParticleSystem>()->playCount(), 0);
    EXPECT_FALSE(punchEffect.activeSelf() || kickEffect.activeSelf());
}

// The attack clips of the rig raise SetDamage, HitReact and InitiationOfParticle themselves.
TEST_F(HitReactionTest, AttackAnimationsDeliverTheBlow)
{
    struct Case {
        // A pointer to the flag in the fighter's record that asks for the attack, so one loop
        // covers punch and kick.
        bool User_Stats::*intention;
        float healthAfter;
        const char* reaction;
        Object* effect;
    };
    const Case cases[] = {
        {&User_Stats::Punch, 96.0f, "Hit1", &punchEffect},
        {&User_Stats::Kick, 94.0f, "Hit2", &kickEffect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reaction);
        enemy.Health = 100.0f;
        // The intention is held for a single frame, enough to start the attack; held longer, it
        // could start another one before the checks.
        player.*c.intention = true;
        frames(1);
        player.*c.intention = false;
        ASSERT_FALSE(rig.player.anim->currentState().isName("Locomotion"));
        advance(0.5);
        EXPECT_FLOAT_EQ(enemy.Health, c.healthAfter);
        EXPECT_TRUE(rig.enemy.anim->currentState().isName(c.reaction));
        EXPECT_EQ(c.effect->get<ParticleSystem>()->playCount(), 1);
        advance(1.0);
    }
}

TEST_F(HitReactionTest, KnockOutStartsAtFiveAndNotAbove)
{
    // The line is 5 and belongs to the knock-out: three frames at 5.01 change nothing, one frame
    // at 5.0 ends the fight.
    enemy.Health = 5.01f;
    frames(3);
    EXPECT_TRUE(rig.enemy.object->activeSelf());
    EXPECT_EQ(combo.winnerPerson, "");

    enemy.Health = 5.0f;
    frames(1);
    // Within that one frame the winner is named, both fighters are switched off and the double
    // takes the stage, while Alive changes later, at the bell.
    EXPECT_EQ(combo.winnerPerson, "Player");
    EXPECT_EQ(rig.enemy.hit->name, "Enemy");
    EXPECT_FALSE(rig.enemy.object->activeSelf()) << "the round end took over";
    EXPECT_FALSE(rig.player.object->activeSelf());
    EXPECT_TRUE(rig.enemy.double_->activeSelf());
    EXPECT_TRUE(enemy.Alive) << "until the bell";
}

TEST_F(HitReactionTest, LandedBlowsAndTheKnockOutAreFeltAtTheSettingsStrength)
{
    struct Case {
        const char* setting; // "Haptics"; nullptr leaves it absent
        float strength;      // 0: nothing is felt
    };
    // The absent setting has to come first: later rows write the preference and nothing removes
    // it. A word that is not known, like buzz, is felt at the same 0.45 as Light.
    const Case cases[] = {{nullptr, 0.45f}, {"Light", 0.45f}, {"Strong", 1.0f}, {"Off", 0.0f}, {"buzz", 0.45f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "absent");
        // A new recorder for each row starts with no pulses; the reference is taken before the
        // world becomes its owner.
        auto owned = std::make_unique<RecordingHaptics>();
        RecordingHaptics& hands = *owned;
        world.setHaptics(std::move(owned));
        if (c.setting)
            world.prefs().setString("Haptics", c.setting);
        rig.standApart(0.3f);
        enemy.Health = enemy.Stamina = 100.0f;
        attacker.Damage = 4.0f;

        enemy.Block = true;
        attacker.HitReact(1);
        EXPECT_TRUE(hands.pulses.empty()) << "a blocked blow is not felt";
        enemy.Block = false;
        attacker.HitReact(1);
        ASSERT_EQ(hands.pulses.size(), c.strength > 0.0f ? 1u : 0u);
        if (c.strength > 0.0f) {
            EXPECT_FLOAT_EQ(hands.pulses[0].strength, c.strength);
            EXPECT_GT(hands.pulses[0].seconds, 0.0);
        }
    }

    // The knock-out: a longer pulse than a blow, once.
    auto owned = std::make_unique<RecordingHaptics>();
    RecordingHaptics& hands = *owned;
    world.setHaptics(std::move(owned));
    world.prefs().setString("Haptics", "Strong");
    // One pulse from this blow and one from the knock-out make 2; the three frames at 5 health
    // must not add more.
    attacker.HitReact(1);
    enemy.Health = 5.0f;
    frames(3);
    ASSERT_EQ(hands.pulses.size(), 2u);
    EXPECT_GT(hands.pulses[1].seconds, hands.pulses[0].seconds);
}

// An opponent left just under the knock-out line is out in every mode: Hard's second wind
// never lifts a fallen fighter back over it.
TEST(HitReactionKnockOutTest, JustUnderTheLineIsOutInEveryMode)
{
    for (int mode : {modes::Easy, modes::Medium, modes::Hard}) {
        SCOPED_TRACE(mode);
        World w;
        w.prefs().setInt(keys::Mode, mode);
        HitStage s(w.scene());
        w.tick(1.0 / 60.0);
        s.rig.enemy.stats->Stamina = 100.0f; // rested: the second wind would blow
        // Short of the line by 0.005, so a tiny recovery within the frame would lift the fighter
        // back over 5 if it were applied before the knock-out is noticed.
        s.rig.enemy.stats->Health = 4.995f;
        w.tick(1.0 / 60.0);
        EXPECT_EQ(s.rig.combo->winnerPerson, "Player");
        EXPECT_LE(s.rig.enemy.stats->Health, HitReaction::kKnockOutHealth);
    }
}

// A world per case: the scene's singletons are those of the world being ticked.
TEST(HitReactionTimelineTest, KnockOutTimelineRunsInGameTime)
{
    constexpr double kFrame = 1.0 / 60.0;
    struct Case {
        const char* name;
        bool playerFalls;
        bool slowMotion;
        float timeScale;
    };
    // At half speed the timeline needs twice as many ticks for the same game seconds, so the
    // second row would fail if any step ran on real time.
    const Case cases[] = {
        {"player falls, slow motion", true, true, 1.0f},
        {"opponent falls at half speed", false, false, 0.5f},
        {"opponent falls, slow motion over a half-speed fight", false, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        HitStage s(w.scene());
        const FighterRig::Fighter& fallen = c.playerFalls ? s.rig.player : s.rig.enemy;
        fallen.hit->SlowmotionKO = c.slowMotion;
        w.tick(kFrame); // the start steps, which set the fight's time scale 1
        w.time().setTimeScale(c.timeScale);
        fallen.stats->Health = 4.0f;
        w.tick(kFrame);
        const double knockOut = w.time().time();
        ASSERT_EQ(s.rig.combo->winnerPerson, c.playerFalls ? "Enemy" : "Player");

        // Ticks until the given game time after the knock-out. The hand-over has switched the
        // fallen fighter's object off by then, yet its delayed steps still have to run.
        auto until = [&](double seconds) {
            while (w.time().time() < knockOut + seconds)
                w.tick(kFrame);
        };
        // The steps are due at 7 s for the bell, about 8.7 s for the end of slow motion and 20 s
        // for the panel; each is checked 0.05 s before and after.
        until(6.95);
        EXPECT_TRUE(fallen.stats->Alive);
        EXPECT_TRUE(s.circling.enabled());
        EXPECT_FLOAT_EQ(w.time().timeScale(), c.timeScale);
        until(7.05);
        EXPECT_FALSE(fallen.stats->Alive);
        EXPECT_FALSE(s.circling.enabled()) << "the camera stops circling at the bell";
        EXPECT_TRUE(s.pivotAnim.currentState().isName("Closing"));
        // With slow motion the bell sets the scale to 0.5, and its end sets it to 1 instead of the
        // earlier value: the third row goes from 0.5 to 1. Without it the scale is left alone.
        EXPECT_FLOAT_EQ(w.time().timeScale(), c.slowMotion ? 0.5f : c.timeScale);
        until(8.65);
        EXPECT_FALSE(fallen.hit->appliedSlowmo);
        until(8.75);
        EXPECT_EQ(fallen.hit->appliedSlowmo, c.slowMotion);
        EXPECT_FLOAT_EQ(w.time().timeScale(), c.slowMotion ? 1.0f : c.timeScale);
        const float scaleAfterSlowMotion = w.time().timeScale();
        fallen.hit->WaitForBell(); // a second bell does not slow the fight again
        EXPECT_FLOAT_EQ(w.time().timeScale(), scaleAfterSlowMotion);
        until(19.95);
        EXPECT_FALSE(s.winPanel.activeSelf() || s.failPanel.activeSelf());
        until(20.05);
        EXPECT_EQ(s.failPanel.activeSelf(), c.playerFalls);
        EXPECT_EQ(s.winPanel.activeSelf(), !c.playerFalls);
        EXPECT_EQ(w.log().contentErrors(), 0u);
    }
}

TEST_F(HitReactionTest, APausedKnockOutWaitsForTheGameToResume)
{
    rig.enemy.hit->SlowmotionKO = true;
    world.time().setTimeScale(0.0f);
    enemy.Health = 2.0f;
    frames(1);
    EXPECT_EQ(combo.winnerPerson, "Player") << "the hand-over does not wait";
    // 30 s would cover the whole timeline, but with the scale at 0 no game time passes and none of
    // its steps comes due.
    advance(30.0);
    EXPECT_TRUE(enemy.Alive);
    EXPECT_TRUE(circling.enabled());
    EXPECT_FALSE(winPanel.activeSelf());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);

    world.time().setTimeScale(1.0f);
    advance(7.1);
    EXPECT_FALSE(enemy.Alive);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.5f);
}

TEST_F(HitReactionTest, AKnockOutWithoutAHandOverStartsItsTimelineOnce)
{
    advance(0.6); // past the start's own delayed call
    rig.roster->comboEnemy.clear(); // no double to take over: the fighter stays on
    rig.enemy.hit->SlowmotionKO = true;
    enemy.Health = 5.0f;
    frames(1);
    // Health stays at 5 and the fighter stays active, so the knock-out condition holds in every
    // following frame. A timeline started again would raise the count of pending entries.
    const std::size_t pending = world.scheduler().pendingEntries();
    frames(120);
    EXPECT_TRUE(rig.enemy.object->activeSelf());
    EXPECT_EQ(world.scheduler().pendingEntries(), pending);
    // With the 120 frames above this makes about 9 s of real time. The bell falls at 7 s, and the
    // remaining 2 s at half speed count as 1 s, so the timeline stands near 8 s, before the slow
    // motion ends.
    advance(7.0);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.5f);
    // At half speed 1.8 s of game time take 3.6 s, enough to pass the end of the slow motion.
    advance(1.8 * 2.0);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f) << "slowed once, restored once";
    advance(12.0);
    EXPECT_TRUE(winPanel.activeSelf());
}

TEST_F(HitReactionTest, RagdollFollowsTheFighter)
{
    struct Case {
        float attacking;
        bool alive;
        bool onStatic;
        float knockOut;
    };
    // Any attack weight above 0 counts as attacking: 0.25 gives the same 15 and the same static
    // collisions as 1, while 0 gives 5 and none.
    const Case cases[] = {
        {0.0f, true, false, 5.0f},
        {1.0f, true, true, 15.0f},
        {0.25f, true, true, 15.0f},
        {0.0f, false, false, 5.0f},
    };
    RagdollController& ragdoll = *rig.player.ragdoll;
    attacker.setEnabled(false); // it would revive the record every frame
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attacking " << c.attacking << " alive " << c.alive);
        ragdoll.normalModeKinematic = false;
        player.Alive = c.alive;
        rig.player.anim->setFloat("Attacking", c.attacking);
        frames(1);
        EXPECT_TRUE(ragdoll.normalModeKinematic);
        EXPECT_EQ(ragdoll.activateOnStaticCollisions, c.onStatic);
        EXPECT_FLOAT_EQ(ragdoll.knockOutDistance, c.knockOut);
        EXPECT_EQ(ragdoll.alive, c.alive);
    }
}

} // namespace
} // namespace tb::test
