#pragma once

#include "platform/services/Preferences.hpp"

#include <vector>

namespace tb::autoplay {

// What a save that reached `level` (1..10) of `mode` (1..3) holds: the privacy notice seen,
// the earlier modes finished, this mode unlocked up to the level and chosen.
std::vector<Preferences::Entry> savedProgressAt(int mode, int level);
// The saved coin balance ("Coin").
Preferences::Entry savedCoins(int coins);

} // namespace tb::autoplay
