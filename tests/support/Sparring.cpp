#include "support/Sparring.hpp"

#include "fight/User_Stats.hpp"
#include "platform/World.hpp"
#include "support/FightScene.hpp"

namespace tb::test {
namespace {

constexpr int kWarmUpFrames = 6 * 60; // past the bell
// The player's beat, in frames: a punch, a punch, a kick, then a breather.
constexpr int kBeat = 240;
constexpr int kStrikesAt[] = {0, 42, 84};
constexpr float kSeparatedBeyond = 4.0f; // metres: the referee puts the fighters back
constexpr float kCloseEnough = 1.0f;     // metres: the player stops walking in
constexpr float kTopUpBelow = 40.0f;     // health: both fighters are healed, so nobody goes down

} // namespace

void Sparring::warmUp()
{
    for (int i = 0; i < kWarmUpFrames; ++i)
        tick();
}

void Sparring::tick()
{
    Input& input = world_.input();
    if (held_ != Key::Count) {
        input.releaseKey(held_);
        held_ = Key::Count;
    }
    const long beat = frame_++ % kBeat;
    if (beat == kStrikesAt[0] || beat == kStrikesAt[1])
        tap(Key::J);
    else if (beat == kStrikesAt[2])
        tap(Key::K);
    separateIfLost();
    if (fight_.apart() > kCloseEnough)
        input.pressKey(Key::Right);
    else
        input.releaseKey(Key::Right);
    for (User_Stats* s : {&fight_.playerStats(), &fight_.opponentStats()})
        if (s->Health < kTopUpBelow)
            s->Health = 100.0f;
    const float before = fight_.playerStats().Health + fight_.opponentStats().Health;
    world_.tick(kFrame);
    if (fight_.playerStats().Health + fight_.opponentStats().Health < before)
        ++blows_;
}

void Sparring::separateIfLost()
{
    Object& player = fight_.player();
    Object& opponent = fight_.opponent();
    const glm::vec3 toOpponent = opponent.transform().position() - player.transform().position();
    if (fight_.apart() < kSeparatedBeyond && glm::dot(toOpponent, player.transform().forward()) > 0.0f)
        return;
    const float half = 0.5f * FightScene::kStartApart;
    player.transform().setPositionAndRotation({-half, 0.0f, 0.0f}, rotation::fromEuler({0.0f, 90.0f, 0.0f}));
    opponent.transform().setPositionAndRotation({half, 0.0f, 0.0f}, rotation::fromEuler({0.0f, -90.0f, 0.0f}));
    ++separations_;
}

void Sparring::tap(Key key)
{
    world_.input().pressKey(key);
    held_ = key;
}

} // namespace tb::test
