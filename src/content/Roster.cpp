/*
 * Holds the fixed roster table and answers lookups by number, opponent name and costume. Numbers
 * are turned into names and picture names here and read back here too, with shared prefix and
 * suffix constants keeping both directions in step. The table is constant, so references and
 * pointers handed out stay valid for the whole run.
 */
#include "content/Roster.hpp"

namespace tb::roster {
namespace {

// Entries must stay in number order, since wrestler() indexes by position while opponent() goes by
// the number field. Each row gives number, name, style, then costume colour, trim colour, height
// and width, then power, speed, health and strength.
constexpr std::array<Wrestler, kWrestlers> kRoster{{
    {1, "Brick Malone", "Rookie with a big heart", {{0.16f, 0.36f, 0.85f}, {0.95f, 0.95f, 0.95f}, 0.95f, 0.95f},
     {0.2f, 0.25f, 0.25f, 0.3f}},
    {2, "Cobra Kane", "Quick off the top rope", {{0.98f, 0.80f, 0.10f}, {0.08f, 0.08f, 0.08f}, 0.92f, 0.90f},
     {0.25f, 0.4f, 0.3f, 0.35f}},
    {3, "Iron Mesa", "Takes a beating, keeps coming", {{0.10f, 0.55f, 0.25f}, {0.90f, 0.75f, 0.20f}, 1.05f, 1.20f},
     {0.3f, 0.35f, 0.55f, 0.4f}},
    {4, "Rex Thunder", "Strikes first, strikes hard", {{0.50f, 0.15f, 0.65f}, {0.60f, 0.95f, 0.20f}, 1.00f, 0.98f},
     {0.6f, 0.45f, 0.45f, 0.5f}},
    {5, "Viper Lynn", "Patient, then deadly", {{0.45f, 0.47f, 0.50f}, {1.00f, 0.50f, 0.05f}, 1.02f, 1.10f},
     {0.45f, 0.2f, 0.5f, 0.55f}},
    {6, "Big Otto", "Bigger and faster than he looks", {{0.05f, 0.60f, 0.60f}, {0.98f, 0.98f, 0.98f}, 1.06f, 1.20f},
     {0.5f, 0.6f, 0.4f, 0.65f}},
    {7, "Sable Storm", "A storm nobody outlasts", {{0.70f, 0.45f, 0.20f}, {0.10f, 0.10f, 0.10f}, 1.15f, 1.22f},
     {0.6f, 0.65f, 0.85f, 0.7f}},
    {8, "Hurricane Ito", "Lifts tables for breakfast", {{0.40f, 0.25f, 0.12f}, {0.85f, 0.10f, 0.10f}, 1.08f, 1.30f},
     {0.7f, 0.35f, 0.75f, 0.8f}},
    {9, "Gravel Grant", "Veteran of a thousand bouts", {{0.80f, 0.08f, 0.10f}, {0.97f, 0.97f, 0.97f}, 1.04f, 1.08f},
     {0.8f, 0.45f, 0.85f, 0.7f}},
    {10, "Nova Reyes", "Comes out of nowhere", {{0.07f, 0.07f, 0.10f}, {0.75f, 0.78f, 0.82f}, 1.00f, 1.00f},
     {0.85f, 0.8f, 0.9f, 0.85f}},
    {11, "The Baron", "The champion everyone chases", {{0.90f, 0.72f, 0.15f}, {0.60f, 0.05f, 0.15f}, 1.10f, 1.12f},
     {0.9f, 0.95f, 0.95f, 1.0f}},
}};

constexpr std::string_view kOpponentPrefix = "E";
// Both suffixes also end in "_portrait", so a test for that shorter ending could not tell the
// costumes apart.
constexpr std::string_view kSecondPortrait = "_second_portrait";
constexpr std::string_view kCornerPortrait = "_corner_portrait";

// The second costume's colour: worn by no wrestler of the roster and far from the player's
// corner, so an opponent in its second costume never dresses like anyone on the player's side
// (whose wrestlers wear their own costumes or the corner's).
constexpr Colour kSecondColour{0.95f, 0.95f, 0.95f};

} // namespace

const std::array<Wrestler, kWrestlers>& all() { return kRoster; }

bool isWrestler(int number) { return number >= 1 && number <= kWrestlers; }

const Wrestler& wrestler(int number)
{
    // Number 11 reads index 10; 0 or 12 falls back to index 0.
    return kRoster[static_cast<std::size_t>(isWrestler(number) ? number - 1 : 0)];
}

std::string opponentName(int number) { return std::string(kOpponentPrefix) + std::to_string(number); }

const Wrestler* opponent(std::string_view name)
{
    // Comparing against built names makes the match exact: "E11" finds wrestler 11, while "E01",
    // "E12" and an empty name find none.
    for (const Wrestler& w : kRoster)
        if (opponentName(w.number) == name)
            return &w;
    return nullptr;
}

std::string portraitPicture(int number) { return "wrestler_" + std::to_string(number) + "_portrait"; }

std::string portraitPicture(int number, int costume)
{
    if (costume == kSecondCostume)
        return "wrestler_" + std::to_string(number) + std::string(kSecondPortrait);
    if (costume == kCornerCostume)
        return "wrestler_" + std::to_string(number) + std::string(kCornerPortrait);
    // Costume 0 and unknown numbers share the plain portrait, as looksIn() gives them the own
    // looks.
    return portraitPicture(number);
}

int costumeOfPicture(std::string_view picture)
{
    // The reverse of portraitPicture(): "wrestler_3_second_portrait" gives 1,
    // "wrestler_3_corner_portrait" gives 2, and a name with neither suffix counts as the own
    // costume.
    return picture.ends_with(kSecondPortrait) ? kSecondCostume
           : picture.ends_with(kCornerPortrait) ? kCornerCostume
                                                : kOwnCostume;
}

Looks looksIn(const Wrestler& w, int costume)
{
    // Works on a copy, so the roster entry is untouched and height and width carry over.
    Looks looks = w.looks;
    if (costume == kCornerCostume)
        looks.costume = kPlayerCorner;
    if (costume == kSecondCostume) {
        looks.costume = kSecondColour;
        // Read from the roster entry, because the copy's costume colour has just been overwritten;
        // wrestler 1 gets near-white with blue trim.
        looks.trim = w.looks.costume;
    }
    return looks;
}


} // namespace tb::roster
