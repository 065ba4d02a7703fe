#include "content/gameplay/Sounds.hpp"

#include "content/Sounds.hpp"

namespace tb::gameplay {
namespace {

// The game's synthesized sounds, cast for the fight.
FightSounds make()
{
    FightSounds s;
    s.bell = sounds::bell();
    s.hitLow1 = sounds::impact(0);
    s.hitLow2 = sounds::impact(1);
    s.hardHitBoom = sounds::impact(2);
    s.block = sounds::block();
    s.swish = sounds::swish(0);
    s.swash = sounds::swish(1);
    s.getUp = sounds::crowdCheer(); // the crowd greets a fighter back on its feet
    s.pain1 = sounds::pain(0);
    s.pain2 = sounds::pain(1);
    s.pain3 = sounds::pain(2);
    s.comboHit = sounds::impact(2);
    s.groundHit = sounds::impact(2);
    s.hammerPain = sounds::pain(2);
    s.counter = sounds::click();
    s.fightMusic = sounds::musicList();
    s.stagingMusic = sounds::music(0);
    s.entryMusic = sounds::music(1);
    return s;
}

} // namespace

const FightSounds& fightSounds()
{
    static const FightSounds sounds = make();
    return sounds;
}

} // namespace tb::gameplay
