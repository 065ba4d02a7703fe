#pragma once

#include "platform/audio/AudioClip.hpp"

#include <vector>

namespace tb::gameplay {

// The fight scene's sounds by their part in the fight, taken once from the game's sounds.
struct FightSounds {
    ClipRef bell;
    ClipRef hitLow1, hitLow2, hardHitBoom, block;
    ClipRef swish, swash, getUp, pain1, pain2, pain3;
    ClipRef comboHit, groundHit, hammerPain, counter;
    std::vector<ClipRef> fightMusic;  // one is drawn by the music player
    ClipRef stagingMusic, entryMusic;
};

const FightSounds& fightSounds();

} // namespace tb::gameplay
