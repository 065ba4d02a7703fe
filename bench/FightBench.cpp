#include "support/FightScene.hpp"

#include "fight/User_Stats.hpp"
#include "platform/World.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The player's beat, in frames: a punch, a punch, a kick, then a breather.
constexpr int kBeat = 240;
constexpr int kStrikesAt[] = {0, 42, 84};
constexpr float kSeparatedBeyond = 4.0f; // metres: the referee puts the fighters back
constexpr float kCloseEnough = 1.0f; // metres: the player stops walking in
constexpr float kTopUpBelow = 40.0f; // health: both fighters are healed, so nobody goes down

// Keeps the two fighters trading blows for as long as the benchmark runs: the player walks in
// and strikes on a beat, the opponent's logic answers, and nobody is ever knocked out.
class Sparring {
public:
    Sparring(tb::World& world, const tb::test::FightScene& fight) : world_(world), fight_(fight) {}

    void warmUp()
    {
        for (int i = 0; i < 6 * 60; ++i) // past the bell
            tick();
    }

    void tick()
    {
        tb::Input& input = world_.input();
        if (held_ != tb::Key::Count) {
            input.releaseKey(held_);
            held_ = tb::Key::Count;
        }
        const long beat = frame_++ % kBeat;
        if (beat == kStrikesAt[0] || beat == kStrikesAt[1])
            tap(tb::Key::J);
        else if (beat == kStrikesAt[2])
            tap(tb::Key::K);
        separateIfLost();
        if (fight_.apart() > kCloseEnough)
            input.pressKey(tb::Key::Right);
        else
            input.releaseKey(tb::Key::Right);
        for (tb::User_Stats* s : {&fight_.playerStats(), &fight_.opponentStats()})
            if (s->Health < kTopUpBelow)
                s->Health = 100.0f;
        const float before = fight_.playerStats().Health + fight_.opponentStats().Health;
        world_.tick(kFrame);
        if (fight_.playerStats().Health + fight_.opponentStats().Health < before)
            ++blows_;
    }

    long blows() const { return blows_; }
    long separations() const { return separations_; }

private:
    // The player's fighter never turns in the keyboard scheme; a long bout can leave the two
    // apart or past each other, and then they start again from their corners.
    void separateIfLost()
    {
        tb::Object& player = fight_.player();
        tb::Object& opponent = fight_.opponent();
        const glm::vec3 toOpponent = opponent.transform().position() - player.transform().position();
        if (fight_.apart() < kSeparatedBeyond && glm::dot(toOpponent, player.transform().forward()) > 0.0f)
            return;
        const float half = 0.5f * tb::test::FightScene::kStartApart;
        player.transform().setPositionAndRotation({-half, 0.0f, 0.0f}, tb::rotation::fromEuler({0.0f, 90.0f, 0.0f}));
        opponent.transform().setPositionAndRotation({half, 0.0f, 0.0f}, tb::rotation::fromEuler({0.0f, -90.0f, 0.0f}));
        ++separations_;
    }

    void tap(tb::Key key)
    {
        world_.input().pressKey(key);
        held_ = key;
    }

    tb::World& world_;
    const tb::test::FightScene& fight_;
    tb::Key held_ = tb::Key::Count;
    long frame_ = 0;
    long blows_ = 0;
    long separations_ = 0;
};

// One frame of the fight scene: the full roster is built (every wrestler as fighter, double,
// companion and waiting figure), all but the two fighting inactive.
void BM_FightTick(benchmark::State& state)
{
    tb::World world;
    world.log().setCapacity(1000);
    world.audio().setHistoryCapacity(256);
    world.random().reseed(1);
    const int perSide = static_cast<int>(state.range(0));
    tb::test::FightScene fight(world, {.wrestlersPerSide = perSide, .playerId = perSide / 2, .opponent = perSide - 1});
    Sparring sparring(world, fight);
    sparring.warmUp();
    const long warmUpBlows = sparring.blows();
    const long warmUpSeparations = sparring.separations();
    for (auto _ : state)
        sparring.tick();
    state.counters["objects"] = static_cast<double>(world.scene().objects().size());
    // Blows landed per second of fight, to show the two really trade them.
    state.counters["blowsPerFightSecond"] =
        static_cast<double>(sparring.blows() - warmUpBlows) / (static_cast<double>(state.iterations()) * kFrame);
    state.counters["separations"] = static_cast<double>(sparring.separations() - warmUpSeparations);
}
BENCHMARK(BM_FightTick)->Arg(11)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
