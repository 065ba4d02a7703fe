/*
 * Matches the figure's wrestler against the stored player and partner choices when it is enabled,
 * keeps the resulting costume and renames the attached portrait's picture to suit.
 */
#include "content/MirrorCostume.hpp"

#include "content/Roster.hpp"
#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

namespace tb {

void MirrorCostume::onEnable()
{
    const Preferences& prefs = world().prefs();
    // Stored choices count from 0: wrestler 1 matches a stored 0.
    const int index = wrestler - 1;
    const bool own = prefs.getInt(keys::PlayerID) == index;
    const bool partner = prefs.getInt(keys::Players) == keys::TagMatch && prefs.getInt(keys::S_Player) == index;
    // A partner identical to the player's own wrestler keeps the own costume.
    if (playerSide)
        costume_ = partner && !own ? roster::kCornerCostume : roster::kOwnCostume;
    else
        costume_ = own || partner ? roster::kSecondCostume : roster::kOwnCostume;
    if (portrait)
        portrait->picture = roster::portraitPicture(wrestler, costume_);
}

} // namespace tb
