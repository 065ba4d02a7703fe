#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// The keys of the saved game state, letter for letter, and the values the game gives them.
// Absent ints read 0 and absent strings "", which every reader treats as "never set".
namespace tb::keys {

// Player progress and economy.
inline constexpr std::string_view Coin = "Coin";                 // int, coin balance, never negative
inline constexpr std::string_view SettingPrice = "SettingPrice"; // int, 2 once the price list is written
inline constexpr std::string_view PlayerID = "PlayerID";         // int, zero-based wrestler index 0..10
inline constexpr std::string_view Mode = "Mode";                 // int, see tb::modes
inline constexpr std::string_view E_LevelNumber = "E_LevelNumber"; // int, level 0..9 last started
inline constexpr std::string_view M_LevelNumber = "M_LevelNumber";
inline constexpr std::string_view H_LevelNumber = "H_LevelNumber";
inline constexpr std::string_view E_UnlockLevel = "E_UnlockLevel"; // int, levels unlocked 1..10
inline constexpr std::string_view M_UnlockLevel = "M_UnlockLevel";
inline constexpr std::string_view H_UnlockLevel = "H_UnlockLevel";

// Match set-up, written by the menus just before a fight.
inline constexpr std::string_view Players = "Players";         // int, 1 one against one, 2 tag match
inline constexpr std::string_view Enemy1 = "Enemy1";           // string, "E1".."E11"
inline constexpr std::string_view Enemy2 = "Enemy2";           // string, "E1".."E11" or NoEnemy
inline constexpr std::string_view S_Player = "S_Player";       // int, the tag partner's index
inline constexpr std::string_view Entry = "Entry";             // int, see EntryDance...
inline constexpr std::string_view levelNumber = "levelNumber"; // int, arena index, always 0
// The way back from a result, of our own, each read once and set back to 0 by the screen it is
// for: "Retry" 1 opens the line-up at LET'S FIGHT and skips the entry (TRY AGAIN); "NextFight"
// names the level (1..10, of the stored mode) the level screen starts at once (NEXT).
inline constexpr std::string_view Retry = "Retry";
inline constexpr std::string_view NextFight = "NextFight";

// Settings and one-time markers. "music" and "Music" are two different keys.
inline constexpr std::string_view Music = "Music";                 // string, On or Off
inline constexpr std::string_view Sound = "Sound";                 // string, On or Off
inline constexpr std::string_view music = "music";                 // int, 1 once audio is set up
inline constexpr std::string_view PrivacyPolicy = "PrivacyPolicy"; // int, 2 once the notice was shown
inline constexpr std::string_view RateUs = "RateUs";               // int, 2 once the player chose to rate
inline constexpr std::string_view GAMEOVER_COUNT = "GAMEOVER_COUNT"; // int, wins towards the rating prompt, 0..2

// The player's controls, of our own (a bad or absent value reads as the default).
inline constexpr std::string_view Haptics = "Haptics"; // string, Off, Light or Strong; default Light
inline constexpr std::string_view ControlsLayout = "ControlsLayout"; // string, the moved fight controls
inline constexpr std::string_view ControlsLeftHanded = "ControlsLeftHanded"; // int, 1 mirrored
inline constexpr std::string_view ControlsOpacity = "ControlsOpacity"; // int, percent 20..100; absent 100
inline constexpr std::string_view ControlsKeys = "ControlsKeys"; // string, the fight's keys and pad buttons
// The coach's prompts in the fight, of our own: the switch (absent reads On) and the lessons
// the player has done, one bit each (absent: none).
inline constexpr std::string_view Coach = "Coach";               // string, On or Off
inline constexpr std::string_view CoachLearned = "CoachLearned"; // int, bits of Coach::Lesson
// int, the percent of the screen's pixels (per side) the 3D is drawn at, one of RenderScales;
// absent or any other value: chosen automatically from the frame times.
inline constexpr std::string_view RenderScale = "RenderScale";

// Values.
inline constexpr std::string_view On = "On";
inline constexpr std::string_view Off = "Off";
inline constexpr std::string_view HapticsOff = "Off"; // "Haptics"
inline constexpr std::string_view HapticsLight = "Light";
inline constexpr std::string_view HapticsStrong = "Strong";
inline constexpr int ControlsRightHanded = 0; // "ControlsLeftHanded"
inline constexpr int RenderScaleAutomatic = 0; // "RenderScale"
inline constexpr std::array<int, 3> RenderScales{100, 75, 50};
inline constexpr int ControlsLeftHandedOn = 1;
inline constexpr std::string_view NoEnemy = "No_Enemy"; // "Enemy2" of a one-against-one match
inline constexpr int OneAgainstOne = 1;                 // "Players"
inline constexpr int TagMatch = 2;
inline constexpr int EntryDance = 1; // "Entry"
inline constexpr int EntryCar = 2;
inline constexpr int EntryRun = 3;
inline constexpr int PriceListWritten = 2;   // "SettingPrice"
inline constexpr int PrivacyNoticeShown = 2; // "PrivacyPolicy"
inline constexpr int RateUsChosen = 2;       // "RateUs"
inline constexpr int AudioInitialised = 1;   // "music"
inline constexpr int StartingCoins = 500;       // "Coin" when the main menu finds a balance of 0
inline constexpr int RewardedVideoCoins = 500;  // added to "Coin" for a video watched to the end
inline constexpr int CoinCeiling = 999'999'999; // "Coin" never rises above this, however much is paid

// A stored balance as the game counts it: a hand-edited or damaged value below 0 counts as
// none, one above the ceiling as the ceiling.
constexpr int soundBalance(int stored) { return std::clamp(stored, 0, CoinCeiling); }

// The balance after `change` coins (negative to spend), saturating within 0 and the
// ceiling: a balance never wraps round, whatever the store held.
constexpr int addCoins(int balance, int change)
{
    const long long sum = static_cast<long long>(soundBalance(balance)) + change;
    return static_cast<int>(std::clamp<long long>(sum, 0, CoinCeiling));
}

inline constexpr int WrestlerCount = 11;
inline constexpr int LevelsPerMode = 10;

// The price of each wrestler, written once while "SettingPrice" is 0; a price of 0 means
// owned, so wrestler 1 is owned from the start.
struct WrestlerPrice {
    std::string_view key;
    int price = 0;
};

inline constexpr std::array<WrestlerPrice, WrestlerCount> PriceList{{
    {"P1", 0},     {"P2", 800},   {"P3", 1200},  {"P4", 1400},
    {"P5", 2000},  {"P6", 2400},  {"P7", 2800},  {"P8", 3200},
    {"P9", 3600},  {"P10", 4000}, {"P11", 4500},
}};

// "P1".."P11" for wrestler 1..11 as the wrestler screen counts them; "" for any other number.
constexpr std::string_view priceKey(int wrestler)
{
    return wrestler >= 1 && wrestler <= WrestlerCount ? PriceList[static_cast<std::size_t>(wrestler - 1)].key
                                                      : std::string_view();
}

// A stored price as the wrestler screen counts it. A price only ever is its list price or 0
// (owned); one below 0 (hand-edited or damaged) is not for sale, and like 0 leaves nothing to
// buy, so the wrestler stays open to the player; one above the list price is the list price,
// so wrestler 1 is never locked.
constexpr int soundPrice(int wrestler, int stored)
{
    const int list = wrestler >= 1 && wrestler <= WrestlerCount ? PriceList[static_cast<std::size_t>(wrestler - 1)].price : 0;
    return std::clamp(stored, 0, list);
}

// Opponents are named "E1".."E11" after their figures in the fight scene.
inline constexpr std::array<std::string_view, WrestlerCount> OpponentNames{
    "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11"};

constexpr bool isOpponentName(std::string_view name)
{
    for (std::string_view opponent : OpponentNames)
        if (opponent == name)
            return true;
    return false;
}

} // namespace tb::keys

// The difficulty modes, as stored in "Mode", and the keys that belong to each.
namespace tb::modes {

inline constexpr int Easy = 1;
inline constexpr int Medium = 2;
inline constexpr int Hard = 3;

struct ModeKeys {
    int mode = 0;
    std::string_view levelNumber; // level last started, 0..9
    std::string_view unlockLevel; // levels unlocked, 1..10
    std::string_view prefix;      // of the mode's analytics events, "E_LevelWin"
};

inline constexpr std::array<ModeKeys, 3> All{{
    {Easy, keys::E_LevelNumber, keys::E_UnlockLevel, "E_"},
    {Medium, keys::M_LevelNumber, keys::M_UnlockLevel, "M_"},
    {Hard, keys::H_LevelNumber, keys::H_UnlockLevel, "H_"},
}};

// The keys of `mode`, or nullptr for a value outside 1..3 (which selects no branch).
constexpr const ModeKeys* keysOf(int mode)
{
    return mode >= Easy && mode <= Hard ? &All[static_cast<std::size_t>(mode - Easy)] : nullptr;
}

} // namespace tb::modes
