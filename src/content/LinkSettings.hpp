#pragma once

#include <string_view>

namespace tb {

// The addresses the game opens: the main menu's rate, more-games, privacy and share buttons,
// and the fight's rating prompt (its store page).
struct LinkSettings {
    std::string_view storePage;     // the game's page in the store
    std::string_view developerPage; // the developer's other games
    std::string_view privacyPage;   // the policy page shipped with the game (web/privacy.html)
    std::string_view sharePage;     // the address SHARE hands to the share sheet
};

// The store, developer and share addresses are placeholders until the game is published:
// set them here to the real pages before a release.
inline constexpr LinkSettings kGameLinks{
    "https://turnbuckle.example/store",
    "https://turnbuckle.example/developer",
    "privacy.html",
    "https://turnbuckle.example/",
};

} // namespace tb
