#pragma once

#include <string_view>

namespace tb {

// The outside addresses the game opens: the main menu's rate, more-games, privacy and share
// buttons, and the fight's rating prompt (its store page).
struct LinkSettings {
    std::string_view storePage;     // the game's page in the store
    std::string_view developerPage; // the developer's other games
    std::string_view privacyPage;
    std::string_view sharePage;
};

inline constexpr LinkSettings kGameLinks{
    "https://turnbuckle.example/store",
    "https://turnbuckle.example/developer",
    "https://turnbuckle.example/privacy",
    "https://turnbuckle.example/share",
};

} // namespace tb
