/*
 * Builds preference entries in memory only; storing them is left to the caller.
 */
#include "autoplay/SavedProgress.hpp"

#include "state/Keys.hpp"

#include <string>
#include <string_view>

namespace tb::autoplay {

std::vector<Preferences::Entry> savedProgressAt(int mode, int level)
{
    std::vector<Preferences::Entry> store;
    auto put = [&store](std::string_view key, int value) {
        Preferences::Entry e;
        e.key = std::string(key);
        e.intValue = value;
        store.push_back(e);
    };
    put(keys::PrivacyPolicy, keys::PrivacyNoticeShown);
    // For mode 3 and level 4, modes 1 and 2 get LevelsPerMode and mode 3 then gets 4; for mode 1
    // the loop does nothing.
    for (int earlier = 1; earlier < mode; ++earlier)
        put(modes::keysOf(earlier)->unlockLevel, keys::LevelsPerMode);
    // The mode must be one keysOf knows, as its result is dereferenced directly.
    put(modes::keysOf(mode)->unlockLevel, level);
    put(keys::Mode, mode);
    return store;
}

Preferences::Entry savedCoins(int coins)
{
    Preferences::Entry e;
    e.key = std::string(keys::Coin);
    e.intValue = coins;
    return e;
}

} // namespace tb::autoplay
