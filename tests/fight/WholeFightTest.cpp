/*
 * Plays whole fights headless at a fixed 60 steps a second, from scripted key presses and a fixed
 * random seed, and checks the scene from the opening bell to the result panel. `Bout` owns the
 * scene and steps the world, and its `frame()` records what happens after each tick. A fight
 * script then presses keys until a knock-out or the time limit. The checks work on absolute game
 * time that only runs forward, so the opening check comes first on a fresh `Bout`, then the
 * script, then the end check, timed from the recorded knock-out.
 */
#include "ambience/RotateArounds.hpp"
#include "combo/ComboManager.hpp"
#include "fight/AIControlInput.hpp"
#include "fight/CameraRig.hpp"
#include "fight/FKManage.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/HitReaction.hpp"
#include "fight/IKControl.hpp"
#include "fight/User_Stats.hpp"
#include "fight/VFXManager.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/services/Preferences.hpp"
#include "support/FightScene.hpp"
#include "support/WorldFixture.hpp"

#include <algorithm>
#include <memory>

namespace tb::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBell = 5.0;          // seconds from the scene's start to the round
constexpr double kBellRings = 7.0;     // seconds from a knock-out to the bell and `Alive` false
constexpr double kResultPanel = 20.0;  // seconds from a knock-out to the win or fail panel
// Counted from the scene's start, so it includes the five seconds before the bell. The scripts
// test it between rounds of blows, so a fight can run a few seconds past it.
constexpr double kLongestFight = 240.0;
constexpr std::uint64_t kSeed = 20240614;

// One scripted fight, headless: the scene, a person at the keyboard (arrows walk, J punches,
// K kicks) and what was seen along the way. Times are game seconds since the scene started.
class Bout {
public:
    Bout(World& world, FightSetup setup) : world_(world)
    {
        // Reseeding comes before the scene is built, so that random draws made during its
        // construction also follow from the seed.
        world.random().reseed(kSeed);
        fight_ = std::make_unique<FightScene>(world, setup);
        openingSpot_ = fight_->opponent().transform().position();
    }

    FightScene& fight() { return *fight_; }
    double now() const { return world_.time().time(); }

    void playUntil(double gameTime)
    {
        // Adding 1/60 again and again can leave the clock a hair under the target. The slack of
        // 1e-6 keeps that rounding from costing an extra frame. The loop counts game time, not
        // frames, and returns at once if the target has already passed.
        while (now() < gameTime - 1e-6)
            frame();
    }
    void play(double seconds) { playUntil(now() + seconds); }

    // The person.
    void walkIn(float within)
    {
        world_.input().pressKey(Key::Right);
        // Three things end the walk: being close enough, five seconds gone, or a knock-out. The
        // time cap keeps a blocked fighter from looping here for good, and the key is released
        // whichever way it ends.
        for (double until = now() + 5.0; fight_->apart() > within && now() < until && !knockedOut();)
            frame();
        world_.input().releaseKey(Key::Right);
    }
    // The second argument is the recovery time: 0.7 s is about 42 frames at normal speed, on top
    // of the one frame the key is held.
    void punch() { strike(Key::J, 0.7); }
    void kick() { strike(Key::K, 0.9); }
    void rest(double seconds) { play(seconds); }

    // What was seen.
    bool knockedOut() const { return koAt_ >= 0.0; }
    double koAt() const { return koAt_; }
    bool playerWentDown() const { return playerDown_; }
    float lowestPlayerStamina() const { return lowestPlayerStamina_; }
    float lowestOpponentStamina() const { return lowestOpponentStamina_; }
    int blowsTakenByPlayer() const { return blowsTakenByPlayer_; }
    int blowsTakenByOpponent() const { return blowsTakenByOpponent_; }
    float strongestShake() const { return strongestShake_; }
    const glm::vec3& openingSpot() const { return openingSpot_; }
    std::uint64_t hashAtKnockOut() const { return hashAtKnockOut_; }

private:
    void strike(Key key, double recover)
    {
        // The key stays down for exactly one tick. Without the frame between press and release, no
        // tick would run while it is held.
        world_.input().pressKey(key);
        frame();
        world_.input().releaseKey(key);
        play(recover);
    }

    // Every step of the fight goes through here, or the counts and the knock-out would miss it. A
    // blow is a drop in health across one tick, so two hits landing on the same fighter in one
    // tick count once.
    void frame()
    {
        FightScene& f = *fight_;
        const float playerHealth = f.playerStats().Health;
        const float opponentHealth = f.opponentStats().Health;
        world_.tick(kFrame);
        if (f.playerStats().Health < playerHealth)
            ++blowsTakenByPlayer_;
        if (f.opponentStats().Health < opponentHealth)
            ++blowsTakenByOpponent_;
        lowestPlayerStamina_ = std::min(lowestPlayerStamina_, f.playerStats().Stamina);
        lowestOpponentStamina_ = std::min(lowestOpponentStamina_, f.opponentStats().Stamina);
        strongestShake_ = std::max(strongestShake_, f.rig().ShakeAmount);
        // The pending "WaitForBell" call marks the knock-out. The first frame that shows it fixes
        // the time, the side and the state hash, and later frames leave them alone.
        if (!knockedOut() && (f.playerHits().isInvoking("WaitForBell") || f.opponentHits().isInvoking("WaitForBell"))) {
            koAt_ = now();
            playerDown_ = f.playerHits().isInvoking("WaitForBell");
            hashAtKnockOut_ = world_.stateHash();
        }
    }

    World& world_;
    std::unique_ptr<FightScene> fight_;
    glm::vec3 openingSpot_{0.0f};
    // Negative means no knock-out yet; `knockedOut()` rests on this.
    double koAt_ = -1.0;
    bool playerDown_ = false;
    // Starts at 100, so a lowest value under 100 proves that stamina was spent.
    float lowestPlayerStamina_ = 100.0f;
    float lowestOpponentStamina_ = 100.0f;
    int blowsTakenByPlayer_ = 0;
    int blowsTakenByOpponent_ = 0;
    float strongestShake_ = 0.0f;
    std::uint64_t hashAtKnockOut_ = 0;
};

// The player who wins: closes in, throws a combination, catches breath, again.
void fightToWin(Bout& bout)
{
    // One pass lasts about 4.8 s after the walk (0.7 + 0.7 + 0.9 + 2.5), and a knock-out in the
    // middle still plays it to the end. That must stay under 6.9 s, because the end check first
    // looks at the state before the closing bell.
    while (!bout.knockedOut() && bout.now() < kLongestFight) {
        bout.walkIn(1.0f);
        bout.punch();
        bout.punch();
        bout.kick();
        bout.rest(2.5);
    }
}

// The player who loses: walks in and throws a lone punch now and then.
void fightToLose(Bout& bout)
{
    // The same limit holds here: a pass takes about 4.7 s after the walk, so the closing bell has
    // not yet rung when the loop ends.
    while (!bout.knockedOut() && bout.now() < kLongestFight) {
        bout.walkIn(1.0f);
        bout.punch();
        bout.rest(4.0);
    }
}

class WholeFightTest : public WorldFixture {
protected:
    // Round start: the bell, the clock, the opponent switched on, the fist-bump.
    static void expectTheRoundToOpen(Bout& bout)
    {
        FightScene& f = bout.fight();
        World& w = f.world();
        // Stopping a tenth of a second short of the bell, then checking again just after it, pins
        // the start to the bell itself.
        bout.playUntil(kBell - 0.1);
        EXPECT_FALSE(f.match().RoundStarted);
        EXPECT_FALSE(f.opponentAi().enabled());
        EXPECT_EQ(w.audio().timesPlayed(FightScene::kBell), 0u);
        EXPECT_EQ(f.opponent().transform().position(), bout.openingSpot()) << "nobody moves the opponent before the bell";

        bout.playUntil(kBell + 0.5);
        EXPECT_TRUE(f.match().RoundStarted);
        EXPECT_TRUE(f.opponentAi().isActiveAndEnabled());
        EXPECT_EQ(w.audio().timesPlayed(FightScene::kBell), 1u);
        EXPECT_TRUE(f.playerStats().SetInput) << "the keyboard drives the player's fighter";
        // Half a second in, about 179.5 s remain, and the text is expected to show whole seconds
        // rounded down.
        EXPECT_EQ(f.match().Timer->text, "2:59") << "the round clock runs from 3:00";
        // The hand targets are read while the fighters are still farther apart than
        // `BumpDistance`; by the end check they must have been let go.
        EXPECT_GT(f.apart(), f.match().BumpDistance);
        const IKControl& ik = *f.player().get<IKControl>();
        EXPECT_EQ(ik.leftHandObj, f.handles().fistTarget1.get()) << "the fist-bump reaches for its target";
        EXPECT_EQ(f.opponent().get<IKControl>()->leftHandObj, f.handles().fistTarget2.get());
        EXPECT_GT(f.playerAnim().ikTarget(IkGoal::LeftHand).positionWeight, 0.0f);
    }

    // Knock-out to result panel, for whichever side went down.
    static void expectTheRoundToEnd(Bout& bout, bool playerWins)
    {
        FightScene& f = bout.fight();
        World& w = f.world();
        // A fatal check, because without a knock-out `koAt()` is -1 and every time below would be
        // meaningless.
        ASSERT_TRUE(bout.knockedOut()) << "nobody was knocked out in " << kLongestFight << " s";
        ASSERT_EQ(bout.playerWentDown(), !playerWins);
        User_Stats& loser = playerWins ? f.opponentStats() : f.playerStats();
        User_Stats& winner = playerWins ? f.playerStats() : f.opponentStats();
        // A fighter goes down at 5 health or less, not at 0, so the winner must be above 5.
        EXPECT_LE(loser.Health, 5.0f);
        EXPECT_GT(winner.Health, 5.0f);
        EXPECT_LT(winner.Health, 100.0f) << "blows landed both ways";
        EXPECT_GT(bout.blowsTakenByPlayer(), 0);
        EXPECT_GT(bout.blowsTakenByOpponent(), 0);
        EXPECT_LT(bout.lowestPlayerStamina(), 100.0f);
        EXPECT_LT(bout.lowestOpponentStamina(), 100.0f);
        EXPECT_GT(bout.strongestShake(), 0.0f);
        EXPECT_TRUE(f.match().Fistbumped);
        EXPECT_FALSE(f.player().get<IKControl>()->leftHandObj) << "the hands are let go once the fight is on";
        EXPECT_GT(f.vfx().punch_VFX->get<ParticleSystem>()->playCount() + f.vfx().kick_VFX->get<ParticleSystem>()->playCount(), 0);
        EXPECT_GT(w.audio().timesPlayed("hitLow1") + w.audio().timesPlayed("hitLow2"), 0u);
        // The bars run 0..100; a last blow may take health below 0.
        EXPECT_FLOAT_EQ(f.match().HealthBar->value(), std::clamp(f.playerStats().Health, 0.0f, 100.0f));
        EXPECT_FLOAT_EQ(f.match().EnemyHBar->value(), std::clamp(f.opponentStats().Health, 0.0f, 100.0f));

        // The round hand-over: the doubles take the fighters' places at once.
        EXPECT_EQ(f.combo().winnerPerson, playerWins ? "Player" : "Enemy");
        EXPECT_FALSE(f.player().activeSelf());
        EXPECT_FALSE(f.opponent().activeSelf());
        EXPECT_TRUE(f.playerDouble().activeSelf());
        EXPECT_TRUE(f.opponentDouble().activeSelf());
        // The loser still counts as alive here; the flag drops at the closing bell, checked
        // further down.
        EXPECT_TRUE(loser.Alive);

        // The winner's double walks up to the loser's; the camera circles the winner.
        const double ko = bout.koAt();
        const RotateArounds& circling = *f.mainCamera().get<RotateArounds>();
        Object& winnerDouble = playerWins ? f.playerDouble() : f.opponentDouble();
        // The checks at 6.9 s and 7.1 s bracket the bell from both sides.
        bout.playUntil(ko + kBellRings - 0.1);
        EXPECT_TRUE(loser.Alive);
        EXPECT_FALSE(f.match().RoundEnded);
        EXPECT_TRUE(circling.enabled());
        EXPECT_EQ(circling.target, &winnerDouble);

        bout.playUntil(ko + kBellRings + 0.1);
        EXPECT_FALSE(loser.Alive) << "the bell rings 7 s after the knock-out";
        EXPECT_TRUE(winner.Alive);
        EXPECT_FALSE(circling.enabled()) << "the bell stops the circling camera";
        EXPECT_EQ(f.mainCamera().get<Animator>()->currentState().name, "RoundEnd");
        EXPECT_FLOAT_EQ(w.time().timeScale(), f.setup().slowMotionKO ? 0.5f : 1.0f);

        bout.play(0.5);
        EXPECT_TRUE(f.match().MatchEnded);
        EXPECT_FALSE(f.match().RoundStarted);
        EXPECT_TRUE(f.handles().endScreen->activeSelf());
        EXPECT_FALSE(f.handles().gameScreen->activeSelf());
        EXPECT_FLOAT_EQ(f.mainCamera().get<Camera>()->fieldOfView, 40.0f);
        EXPECT_FALSE(f.opponentAi().enabled());
        EXPECT_EQ(f.match().playerwon, playerWins);
        EXPECT_EQ(w.audio().timesPlayed(FightScene::kBell), playerWins ? 2u : 1u) << "a won match rings the bell again";

        bout.playUntil(ko + kResultPanel - 0.1);
        EXPECT_FALSE(f.handles().winPanel->activeSelf());
        EXPECT_FALSE(f.handles().failPanel->activeSelf());
        // Any slow motion from the bell must be over before the panel shows.
        EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
        bout.playUntil(ko + kResultPanel + 0.1);
        EXPECT_EQ(f.handles().winPanel->activeSelf(), playerWins);
        EXPECT_EQ(f.handles().failPanel->activeSelf(), !playerWins);
        // The win pays the difficulty's coins into a balance that started at 0; a loss leaves it
        // there.
        EXPECT_EQ(w.prefs().getInt(keys::Coin), playerWins ? f.handles().difficulty->coins : 0);
    }
};

TEST_F(WholeFightTest, ThePlayerKnocksTheOpponentOut)
{
    Bout bout(world, {.mode = modes::Medium, .level = 0, .slowMotionKO = true});
    expectTheRoundToOpen(bout);
    fightToWin(bout);
    expectTheRoundToEnd(bout, true);
}

TEST_F(WholeFightTest, TheOpponentKnocksThePlayerOut)
{
    // `slowMotionKO` keeps its default here, and the end check reads the setup to know which time
    // scale to expect.
    Bout bout(world, {.mode = modes::Hard, .level = 7});
    expectTheRoundToOpen(bout);
    fightToLose(bout);
    expectTheRoundToEnd(bout, false);
}

TEST_F(WholeFightTest, TheSameSeedAndKeysGiveTheSameFight)
{
    struct Outcome {
        double koAt = -1.0;
        std::uint64_t hash = 0;
    };
    // One world at a time: the fight scene's singletons are process-wide.
    const auto once = [] {
        World w;
        // Declared after the world it refers to, so it is destroyed before it.
        Bout bout(w, {.mode = modes::Medium, .level = 0, .slowMotionKO = true});
        bout.playUntil(kBell + 0.5);
        fightToWin(bout);
        EXPECT_EQ(w.log().contentErrors(), 0u);
        return Outcome{bout.koAt(), bout.hashAtKnockOut()};
    };
    const Outcome first = once();
    const Outcome second = once();
    // Two fights without a knock-out would both give -1 and a hash of 0 and compare equal, so a
    // knock-out is required first.
    ASSERT_GE(first.koAt, 0.0);
    // Compared exactly, with no tolerance: a difference of a single frame is a failure.
    EXPECT_EQ(first.koAt, second.koAt);
    EXPECT_EQ(first.hash, second.hash);
}

} // namespace
} // namespace tb::test
