#pragma once

#include "platform/input/Input.hpp"

namespace tb {
class World;
namespace test {
class FightScene;

// Keeps the two fighters of a FightScene trading blows for as long as it is ticked: the player
// walks in and strikes on a beat (a punch, a punch, a kick, then a breather), the opponent's
// logic answers, and nobody is ever knocked out (both are healed when low).
class Sparring {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    Sparring(World& world, const FightScene& fight) : world_(world), fight_(fight) {}

    // Past the bell.
    void warmUp();
    // One frame of the bout.
    void tick();

    long blows() const { return blows_; }
    long separations() const { return separations_; }

private:
    // The player's fighter never turns in the keyboard scheme; a long bout can leave the two
    // apart or past each other, and then they start again from their corners.
    void separateIfLost();
    void tap(Key key);

    World& world_;
    const FightScene& fight_;
    Key held_ = Key::Count;
    long frame_ = 0;
    long blows_ = 0;
    long separations_ = 0;
};

} // namespace test
} // namespace tb
