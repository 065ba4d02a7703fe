/*
 * Plays whole combos between two doubles and checks who loses health, which effects play and which
 * sounds are heard. Small animation graphs built here drive the scene: combo() swaps the doubles
 * in, walks them together and raises the strike and reaction parameters, then toTheEnd() steps
 * frames until the player's fighter is active again. The component under test sits on both
 * doubles, and it reacts to the state its own animator is in and to the events its clips raise.
 * Tests on the shared fixture call start() before combo(), because the mode and sound settings
 * have to be stored before the first frame. Results are read from the fighters' health, the
 * cumulative play counts of the three effects and the audio record.
 */
#include "weapons/ExchangeScene.hpp"

#include "support/WorldFixture.hpp"

#include "combo/OnComboEnemy.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tb::test {
namespace {

// 32 is a power of two, so the division loses nothing: 71 / 32 is exactly 2.21875 s, and times 32
// it is 71 again. The threshold cases sit one frame apart and would be unreliable with a rounded
// length.
constexpr float kFrameRate = 32.0f; // frame counts over 32 fps are exact clip lengths

// The clip loops, so a double keeps walking for as long as the approach takes; its root motion is
// what closes the gap that combo() waits on.
std::shared_ptr<const AnimClip> walk(const std::string& name) { return AnimClipBuilder(name, 1.0f).loop().rootMotion(1.0f).build(); }
// One state of the victim's reaction chain: its clip has `frames` frames at 32 fps.
struct Reaction {
    // The default of 80 frames (2.5 s) lies above the limits that the threshold cases probe, so a
    // watched state named without a frame count deals its hit.
    Reaction(std::string name, int frameCount = 80, float blend = 0.0f)
        : state(std::move(name)), frames(frameCount), blendIn(blend)
    {
    }
    std::string state;
    int frames;
    float blendIn;
    std::vector<std::pair<float, OpArg>> onAnimationStart; // clip seconds, argument
};

// The victim closes in, then plays its reactions one after another on "enemyCombo" and
// recovers, ending the combo at the end of the recovery when `endsCombo`.
std::shared_ptr<const AnimGraph> victimGraph(const std::vector<Reaction>& reactions, bool endsCombo = true)
{
    // The list must hold at least one reaction, since front() and back() are read unconditionally.
    // The states run Approach, the reactions in order, Recover, Finish.
    AnimGraphBuilder b("combo_victim");
    b.boolParam("enemyCombo").intParam("Taunt");
    b.state("Approach", walk("CloseInReel"));
    for (const Reaction& r : reactions) {
        AnimClipBuilder clip(r.state + "Clip", static_cast<float>(r.frames) / kFrameRate);
        clip.frameRate(kFrameRate);
        for (const auto& [at, arg] : r.onAnimationStart)
            clip.event(at, "OnAnimationStart", arg);
        b.state(r.state, clip.build());
    }
    AnimClipBuilder recover("Recover", 0.5f);
    // The event lies 0.05 s before the clip's end, so the combo ends while the victim is still in
    // Recover. Without it the victim goes on to Finish and something else has to end the combo.
    if (endsCombo)
        recover.event(0.45f, "OnComboComplete");
    b.state("Recover", recover.build()).state("Finish", held("StandAfterCombo"));
    // A reaction's blendIn belongs to the transition leading into it, so the first one applies to
    // leaving Approach and later ones to leaving the reaction before.
    b.transition("Approach", reactions.front().state).whenTrue("enemyCombo").blend(reactions.front().blendIn);
    // Writing i + 1 < size() rather than i < size() - 1 keeps the unsigned arithmetic from
    // wrapping; a single reaction adds no transition here.
    for (std::size_t i = 0; i + 1 < reactions.size(); ++i)
        b.transition(reactions[i].state, reactions[i + 1].state).exitTime(1.0f).blend(reactions[i + 1].blendIn);
    b.transition(reactions.back().state, "Recover").exitTime(1.0f);
    b.transition("Recover", "Finish").exitTime(1.0f);
    return b.build();
}

// The attacker closes in and strikes on "playerCombo"; `strike` adds the strike clip's events.
std::shared_ptr<const AnimGraph> attackerGraph(const std::function<void(AnimClipBuilder&)>& strike = {},
                                               float strikeSeconds = 2.0f, bool loopStrike = false)
{
    AnimClipBuilder clip("Strike", strikeSeconds);
    clip.loop(loopStrike);
    if (strike)
        strike(clip);
    AnimGraphBuilder b("combo_attacker");
    b.boolParam("playerCombo")
        .intParam("Taunt")
        .state("Approach", walk("CloseInStrike"))
        .state("Strike", clip.build())
        .state("Finish", held("StandOver"))
        .transition("Approach", "Strike").whenTrue("playerCombo");
    // A looping strike gets no way out, so its events come round again for as long as the graph
    // plays.
    if (!loopStrike)
        b.transition("Strike", "Finish").exitTime(1.0f);
    return b.build();
}

class OnComboEnemyTest : public WorldFixture {
protected:
    ExchangeScene cast{scene(), 3.0f};
    // Bound to a member of cast, so it has to stay declared after it: members are initialised in
    // declaration order.
    ComboManager& cm = cast.cm;
    // Keyed by side, "Player" or "Enemy". The pointers do not own the components, which live on
    // the doubles.
    std::map<std::string, OnComboEnemy*> hits;

    void SetUp() override
    {
        for (const std::string side : {"Player", "Enemy"}) {
            Object& d = cast.doubleOf(side);
            auto& hit = d.add<OnComboEnemy>();
            // Each double gets its own point, offset and tilted, so an effect placed at the
            // double's origin or left unrotated would not match it.
            Object& point = cast.pointOn(d, "ComboVFXPoint", {0.1f, 1.3f, 0.2f});
            point.transform().setLocalRotation(rotation::look({0.0f, 0.5f, 1.0f}));
            hit.comboVFXPoint = point;
            hits[side] = &hit;
        }
    }

    void start(int mode = modes::Medium)
    {
        // Stored before the first frame runs, so that anything reading the settings on that frame
        // already finds the mode the test asked for.
        world.prefs().setInt(keys::Mode, mode);
        world.prefs().setString(keys::Sound, keys::On);
        frames(1);
        cast.started();
    }

    Animator& animOf(const std::string& side) { return ExchangeScene::animOf(cast.doubleOf(side)); }

    // The combo manager's part: the doubles take over facing each other with the combo's
    // graphs, close in, and at 1 m get "playerCombo" on the attacker and "enemyCombo" on the victim.
    void combo(const std::string& attacker, const std::shared_ptr<const AnimGraph>& attacking,
               const std::shared_ptr<const AnimGraph>& reacting)
    {
        const std::string victim = ExchangeScene::otherSide(attacker);
        cm.comboPerson = attacker;
        cm.isComboActive = true;
        cm.swapIn();
        // Root motion carries a double the way it faces, so both must be turned towards each other
        // before the approach graphs start, or the gap would not close.
        cast.playerDouble().transform().lookAt(cast.enemyDouble().transform().position());
        cast.enemyDouble().transform().lookAt(cast.playerDouble().transform().position());
        animOf(attacker).setGraph(attacking);
        animOf(victim).setGraph(reacting);
        // The frame limit keeps a failed approach from hanging the run; the assertion below then
        // reports it. A fatal assertion returns from this helper alone, so the calling test still
        // continues.
        for (int i = 0; i < 300 && cast.doublesApart() > 1.0f; ++i)
            frames(1);
        ASSERT_LE(cast.doublesApart(), 1.0f);
        cm.isComboActive = false;
        cm.isPostioned = attacker == "Player";
        // Raised last, when both graphs are set and the doubles are close. No frame runs after
        // this, so on return neither the strike nor the reaction has begun and callers can still
        // take a reading from before the combo's events.
        animOf(attacker).setBool("playerCombo", true);
        animOf(victim).setBool("enemyCombo", true);
    }

    // Plays on until the combo has handed the fight back (or `seconds` have passed).
    void toTheEnd(double seconds = 12.0)
    {
        // The player's fighter is inactive while the doubles stand in, so its return marks the end
        // whichever side attacked. Running out of time is not reported here, which is why callers
        // assert activeSelf() afterwards.
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !cast.playerFighter().activeSelf(); ++i)
            frames(1);
    }

    std::vector<Object*> effects() const { return {cast.combo1, cast.combo2, cast.combo3}; }
    // Counts are in the order combo1, combo2, combo3 and keep adding up over a test, so a second
    // combo with the same effect reads 2, not 1.
    std::vector<int> playCounts() const
    {
        std::vector<int> counts;
        for (Object* e : effects())
            counts.push_back(e->get<ParticleSystem>()->playCount());
        return counts;
    }
};

struct ModeCase {
    const char* name;
    int mode;
    std::string victim;
    float damage;
};

// GoogleTest picks this overload up by argument type and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ComboDamageTest : public OnComboEnemyTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ComboDamageTest, VictimsFighterLosesTheComboPower)
{
    const ModeCase& c = GetParam();
    const std::string attacker = ExchangeScene::otherSide(c.victim);
    start(c.mode);
    combo(attacker, attackerGraph(), victimGraph({{"JPBOM_Y"}}));
    // Stops on the frame the effect appears, while the victim still stands where it was hit.
    // Comparing after toTheEnd() would use a point that has moved with the double.
    for (int i = 0; i < 60 && !cast.combo1->activeSelf(); ++i)
        frames(1);
    // The effect stands where the victim's point is at the hit (the double moves at the end).
    const Object& point = *hits[c.victim]->comboVFXPoint;
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(glm::abs(glm::dot(cast.combo1->transform().rotation(), point.transform().rotation())), 0.99999f);
    EXPECT_LT(glm::distance(cast.combo1->transform().position(), point.transform().position()), 1e-5f);
    toTheEnd();

    ASSERT_TRUE(cast.playerFighter().activeSelf()) << "the combo never ended";
    EXPECT_FLOAT_EQ(cast.healthOf(c.victim), 100.0f - c.damage);
    EXPECT_FLOAT_EQ(cast.healthOf(attacker), 100.0f);
    // The damage has to land on the fighter that is swapped out, not on the double that is visibly
    // struck.
    EXPECT_FLOAT_EQ(cast.doubleHealth("Player"), 100.0f);
    EXPECT_FLOAT_EQ(cast.doubleHealth("Enemy"), 100.0f);
    EXPECT_EQ(playCounts(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(cast.combo1->activeSelf());
    EXPECT_FALSE(cast.combo2->activeSelf());
    // Finish is absent because the combo ends at 0.45 s of the half-second Recover clip.
    EXPECT_EQ(cast.trailOf(c.victim).states, (std::vector<std::string>{"Approach", "JPBOM_Y", "Recover"}));
}

// Every mode is run with each side as victim. The sole reduced expectation is the player as victim
// on easy, 3 below the full combo power; the opponent gets no such relief.
INSTANTIATE_TEST_SUITE_P(
    Modes, ComboDamageTest,
    ::testing::Values(ModeCase{"EasyOnThePlayer", modes::Easy, "Player", ExchangeScene::kComboPower - 3.0f},
                      ModeCase{"EasyOnTheOpponent", modes::Easy, "Enemy", ExchangeScene::kComboPower},
                      ModeCase{"MediumOnThePlayer", modes::Medium, "Player", ExchangeScene::kComboPower},
                      ModeCase{"MediumOnTheOpponent", modes::Medium, "Enemy", ExchangeScene::kComboPower},
                      ModeCase{"HardOnThePlayer", modes::Hard, "Player", ExchangeScene::kComboPower},
                      ModeCase{"HardOnTheOpponent", modes::Hard, "Enemy", ExchangeScene::kComboPower}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

struct ThresholdCase {
    const char* name;
    std::string state;
    int frames;
    int effect; // 1..3, or 0 when the state deals no hit
};

void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class ComboThresholdTest : public OnComboEnemyTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ComboThresholdTest, StateHitsOnlyWhenItsClipReachesItsFrames)
{
    const ThresholdCase& c = GetParam();
    start();
    combo("Player", attackerGraph(), victimGraph({{c.state, c.frames}}));
    toTheEnd();

    ASSERT_TRUE(cast.playerFighter().activeSelf()) << "the combo never ended";
    // Zero stands for no hit at all, so both the health and all three play counts must then be
    // untouched.
    EXPECT_FLOAT_EQ(cast.healthOf("Enemy"), c.effect ? 100.0f - ExchangeScene::kComboPower : 100.0f);
    std::vector<int> expected{0, 0, 0};
    if (c.effect)
        expected[static_cast<std::size_t>(c.effect - 1)] = 1;
    EXPECT_EQ(playCounts(), expected);
}

// Each watched state is tried on both sides of its limit: 71 frames hit and 70 do not for JPBOM_Y
// and FLANK_Y, 66 and 65 for HOLD_LALI_Y. The 200-frame case shows that length alone is not enough
// when the state's name is not a watched one.
INSTANTIATE_TEST_SUITE_P(
    Frames, ComboThresholdTest,
    ::testing::Values(ThresholdCase{"JPBOM_Y_71", "JPBOM_Y", 71, 1}, ThresholdCase{"JPBOM_Y_70", "JPBOM_Y", 70, 0},
                      ThresholdCase{"FLANK_Y_71", "FLANK_Y", 71, 2}, ThresholdCase{"FLANK_Y_70", "FLANK_Y", 70, 0},
                      ThresholdCase{"HOLD_LALI_Y_66", "HOLD_LALI_Y", 66, 3},
                      ThresholdCase{"HOLD_LALI_Y_65", "HOLD_LALI_Y", 65, 0},
                      ThresholdCase{"UnwatchedState", "HOLD_LALI_X", 200, 0}),
    [](const ::testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

TEST_F(OnComboEnemyTest, AStateStillBlendingInHitsOnceItsWeightCarriesTheFrames)
{
    start();
    // 142 frames: the hit is due at half weight, a quarter of a second into the blend.
    combo("Player", attackerGraph(), victimGraph({{"JPBOM_Y", 142, 0.5f}}));
    Animator& victim = animOf("Enemy");
    float weightSeen = -1.0f;
    float weightBefore = -1.0f;
    bool blending = false;
    for (int i = 0; i < 120 && cast.healthOf("Enemy") == 100.0f; ++i) {
        // Keeps the reading from one frame earlier. When the loop ends, weightSeen is what the
        // hitting frame saw and weightBefore what the frame before saw, so the two checks pin the
        // hit to the very frame on which the weight passes one half.
        weightBefore = weightSeen;
        // The per-frame step sees the weight of the last animation step.
        weightSeen = victim.currentState().isName("JPBOM_Y") ? victim.currentClip().weight : 0.0f;
        // Read before the frame is stepped, so it tells whether the blend was still running when
        // the hit fell; a hit that waited for the blend to finish would leave it false.
        blending = victim.inTransition();
        frames(1);
    }
    EXPECT_FLOAT_EQ(cast.healthOf("Enemy"), 100.0f - ExchangeScene::kComboPower);
    EXPECT_TRUE(blending);
    EXPECT_GE(weightSeen, 0.5f);
    EXPECT_LT(weightBefore, 0.5f);
}

struct RepeatCase {
    const char* name;
    bool victimEndsCombo; // otherwise only the attacker's strike raises OnComboComplete
    float healthAfterTwo;
    int effectsPlayed;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class ComboRepeatTest : public OnComboEnemyTest, public ::testing::WithParamInterface<RepeatCase> {};

// After a hit, the component on the struck double deals no further state hit until that same
// double raises OnComboComplete. When the attacker alone raises it, the fight is handed back but
// the victim's component stays spent, so the second combo costs no health.
TEST_P(ComboRepeatTest, OneHitPerComboUntilTheHittingDoubleEndsIt)
{
    const RepeatCase& c = GetParam();
    start();
    const auto attacking = attackerGraph([&](AnimClipBuilder& strike) {
        // At 1.9 s the event still lies inside the 2 s strike clip, so it fires before the
        // attacker moves on to Finish.
        if (!c.victimEndsCombo)
            strike.event(1.9f, "OnComboComplete");
    });
    // Every watched state of the chain is long enough; only the first one hits.
    const auto reacting = victimGraph({{"JPBOM_Y"}, {"FLANK_Y"}, {"HOLD_LALI_Y"}}, c.victimEndsCombo);

    combo("Player", attacking, reacting);
    toTheEnd();
    ASSERT_TRUE(cast.playerFighter().activeSelf()) << "the first combo never ended";
    EXPECT_FLOAT_EQ(cast.healthOf("Enemy"), 100.0f - ExchangeScene::kComboPower);
    EXPECT_EQ(playCounts(), (std::vector<int>{1, 0, 0}));
    // The full chain is seen only in this case. The attacker's event at 1.9 s ends the combo while
    // the victim is still in its first reaction, which lasts 2.5 s.
    if (c.victimEndsCombo) {
        EXPECT_EQ(cast.trailOf("Enemy").states,
                  (std::vector<std::string>{"Approach", "JPBOM_Y", "FLANK_Y", "HOLD_LALI_Y", "Recover"}));
    }

    combo("Player", attacking, reacting);
    toTheEnd();
    ASSERT_TRUE(cast.playerFighter().activeSelf()) << "the second combo never ended";
    // Two hits are expected when the victim ended the first combo itself, one when it did not.
    EXPECT_FLOAT_EQ(cast.healthOf("Enemy"), c.healthAfterTwo);
    EXPECT_EQ(playCounts()[0], c.effectsPlayed);
    EXPECT_FLOAT_EQ(cast.healthOf("Player"), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ComboRepeatTest,
    ::testing::Values(RepeatCase{"VictimEndsTheCombo", true, 100.0f - 2 * ExchangeScene::kComboPower, 2},
                      RepeatCase{"OnlyTheAttackerEndsIt", false, 100.0f - ExchangeScene::kComboPower, 1}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

TEST_F(OnComboEnemyTest, OnAnimationStartDealsTheHitAndShowsOnlyEffectsOneToThree)
{
    start();
    // An unwatched reaction raises the hit by event, with each number in turn.
    const std::vector<int> numbers{1, 2, 3, 0, 4, -1};
    Reaction stagger{"Stagger", 96};
    // The events fall at 0.2, 0.6, 1.0, 1.4, 1.8 and 2.2 s, all within the 3 s clip and far enough
    // apart for each hit to be seen on a frame of its own.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        stagger.onAnimationStart.emplace_back(0.2f + 0.4f * static_cast<float>(i), OpArg::ofInt(numbers[i]));
    combo("Enemy", attackerGraph(), victimGraph({stagger}));

    std::vector<std::vector<int>> shown; // effect play counts after each hit
    float health = cast.healthOf("Player");
    for (int i = 0; i < 300 && shown.size() < numbers.size(); ++i) {
        frames(1);
        // A drop in health marks one hit. Six drops in a single combo also show that hits raised
        // by event are not held to one per combo, unlike those raised by a state.
        if (cast.healthOf("Player") < health) {
            EXPECT_FLOAT_EQ(health - cast.healthOf("Player"), ExchangeScene::kComboPower);
            health = cast.healthOf("Player");
            shown.push_back(playCounts());
        }
    }
    // Numbers 1 to 3 each add one play to their own effect. For 0, 4 and -1 the counts stay at one
    // apiece, though the damage is still dealt.
    EXPECT_EQ(shown, (std::vector<std::vector<int>>{
                         {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
    EXPECT_FLOAT_EQ(cast.healthOf("Enemy"), 100.0f);
}

class ComboEventsTest : public OnComboEnemyTest {
protected:
    std::vector<Object*> dust;

    void SetUp() override
    {
        // Must come first: it gives the doubles the components whose events these tests raise.
        OnComboEnemyTest::SetUp();
        // The yaws are far enough apart to tell from a copy which template it was turned like. The
        // closest pair, 90 and 200 degrees, or 0 and 90, still gives a quaternion dot product of
        // at most about 0.71, well under the 0.9999 asked for later.
        const std::vector<std::pair<const char*, float>> looks{{"DustA", 0.0f}, {"DustB", 90.0f}, {"DustC", 200.0f}};
        for (const auto& [name, yaw] : looks) {
            Object& d = make(name);
            d.transform().setPosition({20.0f, 0.0f, 20.0f});
            d.transform().setRotation(rotation::axisAngle({0.0f, 1.0f, 0.0f}, yaw));
            // Inactive templates are skipped by copies(), which counts active objects. They also
            // stand far from the fight, so a copy left at its template's place would fail the
            // position checks.
            d.setActive(false);
            dust.push_back(&d);
            cast.vfx->comboEffects.emplace_back(d);
        }
    }

    // The shown copies of the dust templates.
    std::vector<Object*> copies()
    {
        std::vector<Object*> found;
        // rfind with position 0 tests whether the name begins with "Dust"; this relies on a copy
        // keeping its template's name.
        for (const auto& o : scene().objects())
            if (o->activeSelf() && o->name().rfind("Dust", 0) == 0)
                found.push_back(o.get());
        return found;
    }
};

TEST_F(ComboEventsTest, StrikeEventsReachTheSoundsTheTauntAndTheGroundImpact)
{
    start();
    combo("Player", attackerGraph([](AnimClipBuilder& strike) {
              strike.event(0.2f, "soundEffects").event(0.4f, "Taunt").event(0.5f, "PlayerLocate").event(0.8f, "OnComboAttack");
          }),
          victimGraph({{"JPBOM_Y"}}));
    toTheEnd();

    EXPECT_EQ(world.audio().timesPlayed("comboHit"), 1u);
    EXPECT_EQ(world.audio().timesPlayed("groundHit"), 1u);
    const int taunt = animOf("Player").getInteger("Taunt");
    EXPECT_GE(taunt, 1);
    EXPECT_LE(taunt, 3);
    const std::vector<Object*> made = copies();
    // One impact makes one copy, although three templates are on offer.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_LT(glm::distance(made[0]->transform().position(), cast.playerDouble().transform().position()), 1e-4f);
}

TEST_F(ComboEventsTest, EachGroundImpactCopiesARandomTemplateTurnedLikeAnotherRandomOne)
{
    start();
    // The strike loops, raising a ground impact every 0.1 s while the attacker stands still.
    combo("Player", attackerGraph([](AnimClipBuilder& strike) { strike.event(0.05f, "OnComboAttack"); }, 0.1f, true),
          victimGraph({{"JPBOM_Y"}}, false));
    advance(3.0);

    const std::vector<Object*> made = copies();
    // Ten impacts a second for 3 s give about 30; asking for 25 leaves room for the start of the
    // strike.
    ASSERT_GE(made.size(), 25u);
    std::map<std::string, int> byTemplate;
    std::map<int, int> byRotation;
    int turnedLikeAnother = 0;
    for (Object* copy : made) {
        EXPECT_LT(glm::distance(copy->transform().position(), cast.playerDouble().transform().position()), 1e-4f);
        // Stays -1 when the copy matches no template's rotation, which the assertion below catches
        // before the value is used as an index.
        int rotationOf = -1;
        for (std::size_t i = 0; i < dust.size(); ++i)
            if (glm::abs(glm::dot(copy->transform().rotation(), dust[i]->transform().rotation())) > 0.9999f)
                rotationOf = static_cast<int>(i);
        ASSERT_GE(rotationOf, 0) << copy->name() << " is turned like no template";
        ++byTemplate[copy->name()];
        ++byRotation[rotationOf];
        // The name tells which template was copied and the rotation which one it was turned like.
        // If both came from a single pick, they would agree on every copy.
        if (dust[static_cast<std::size_t>(rotationOf)]->name() != copy->name())
            ++turnedLikeAnother;
    }
    // Every template and every rotation comes up, and the two picks are not the same pick.
    EXPECT_EQ(byTemplate.size(), 3u);
    EXPECT_EQ(byRotation.size(), 3u);
    EXPECT_GT(turnedLikeAnother, 0);
    EXPECT_EQ(world.audio().timesPlayed("groundHit"), made.size());
}

TEST_F(OnComboEnemyTest, AGroundImpactWithoutEffectsCopiesNothing)
{
    start();
    combo("Player", attackerGraph([](AnimClipBuilder& strike) { strike.event(0.3f, "OnComboAttack"); }),
          victimGraph({{"JPBOM_Y"}}));
    // Counted after combo() returns and before the impact at 0.3 s, so one copied object would
    // change the total.
    const std::size_t before = scene().objects().size();
    toTheEnd();
    EXPECT_EQ(scene().objects().size(), before);
    EXPECT_EQ(world.audio().timesPlayed("groundHit"), 0u);
}

// A double in a watched state in a scene without the combo manager, the roster, the
// difficulty or the effects: the hit and every event do nothing.
class LoneDoubleTest : public WorldFixture {};

TEST_F(LoneDoubleTest, HitAndEventsDoNothingWithoutTheManagers)
{
    Object& d = make("comboPlayer");
    d.setTag("Player");
    // Four seconds at 30 frames per second make 120 frames, well past the limit for this state, so
    // the hit is really due and the missing managers are what it meets.
    d.add<Animator>().setGraph(AnimGraphBuilder("lone")
                                   .state("JPBOM_Y", AnimClipBuilder("Long", 4.0f).frameRate(30.0f).loop().build())
                                   .build());
    auto& hit = d.add<OnComboEnemy>();
    hit.comboVFXPoint = d;
    frames(3);
    // The hit is marked as taken even though there is no one to damage.
    EXPECT_TRUE(hit.isStateGet);
    for (const Operation& op : hit.operations().all())
        EXPECT_TRUE(hit.call(op.name, OpArg::ofInt(2))) << op.name;
    // One of the operations just called has made the component ready to hit again.
    EXPECT_FALSE(hit.isStateGet);
    EXPECT_EQ(scene().objects().size(), 1u);
    EXPECT_EQ(world.audio().history().size(), 0u);
}

} // namespace
} // namespace tb::test
