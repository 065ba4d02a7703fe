#pragma once

#include <array>
#include <string>
#include <string_view>

// The eleven wrestlers of the game. Wrestler n (1..11) is the n-th figure of the wrestler
// screen, "PlayerID" n - 1 in the fight, and the opponent named "E<n>" when the player meets
// them across the ring.
namespace tb::roster {

inline constexpr int kWrestlers = 11;

struct Colour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
};

// How a wrestler is drawn: the costume's two colours and the build, as factors on the
// shared skeleton's proportions (1 is the average wrestler).
struct Looks {
    Colour costume;    // trunks and boots
    Colour trim;       // stripes, knee pads, wrist tape
    float height = 1.0f;
    float width = 1.0f;
};

// The four bars of the wrestler screen, 0..1. Across the ring they are the opponent's build:
// power makes its blows harder, speed its attacks and recovery quicker, strength its reach
// longer (the player's own wrestler fights with the plain moves; the difficulty tables set
// the rest).
struct Stats {
    float power = 0.0f;
    float speed = 0.0f;
    float health = 0.0f;
    float strength = 0.0f;

    // The mean of the four bars: how tough the wrestler looks, used to order opponents.
    constexpr float overall() const { return (power + speed + health + strength) / 4.0f; }
};

struct Wrestler {
    int number = 0;         // 1..11
    std::string_view name;  // ring name
    std::string_view style; // one line under the name on the wrestler screen
    Looks looks;
    Stats stats;
};

const std::array<Wrestler, kWrestlers>& all();

// The costumes a wrestler can wear: its own (0), and a second (1) for a match in which its
// double stands across the ring. The second is white, which no wrestler of the roster wears
// and the player's corner is far from, trimmed in the own costume's colour: so the two figures
// never look alike, nor the opponent like the player's partner. Any other number wears the own
// costume.
inline constexpr int kOwnCostume = 0;
inline constexpr int kSecondCostume = 1;
// The player's tag partner wears trunks and boots in the player's corner colour (light blue),
// with its own trim, so the player's side reads as one team.
inline constexpr int kCornerCostume = 2;
inline constexpr Colour kPlayerCorner{0.3f, 0.85f, 1.0f};
Looks looksIn(const Wrestler& w, int costume);

bool isWrestler(int number);
// Wrestler 1..11; a number outside the roster is a programming error and gives wrestler 1.
const Wrestler& wrestler(int number);

// "E<n>", the name of wrestler n's opponent figure in the fight scene.
std::string opponentName(int number);
// The wrestler behind an opponent name, or null for a name that is not "E1".."E11".
const Wrestler* opponent(std::string_view name);

// Picture names: the opponents' portraits are named like the opponents themselves, as the
// level screen reads them back off its cards.
std::string portraitPicture(int number); // "wrestler_<n>_portrait"
// The portrait in a costume: the own one as above, the second "wrestler_<n>_second_portrait",
// the corner's "wrestler_<n>_corner_portrait".
std::string portraitPicture(int number, int costume);
// The costume a portrait's picture name shows.
int costumeOfPicture(std::string_view picture);

} // namespace tb::roster
