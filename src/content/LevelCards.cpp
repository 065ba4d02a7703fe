/*
 * Keeps the level cards as compile-time tables, one per mode, and turns a card's wrestler numbers
 * into portrait names through the roster.
 */
#include "content/LevelCards.hpp"

#include "content/Roster.hpp"

namespace tb::levelcards {
namespace {

// {opponent, partner}; a partner makes it a tag match.
constexpr ModeCards kEasy{{
    {1}, {2}, {3}, {5}, {4, 1}, {4}, {6}, {8}, {7}, {9, 2},
}};
constexpr ModeCards kMedium{{
    {3}, {5}, {4}, {6, 3}, {6}, {8}, {7, 5}, {9}, {10}, {11, 6},
}};
constexpr ModeCards kHard{{
    {6}, {8}, {7, 6}, {9}, {9, 8}, {10}, {10, 9}, {11}, {11, 9}, {11, 10},
}};

} // namespace

const ModeCards& cardsOf(int mode)
{
    switch (mode) {
    case 2: return kMedium;
    case 3: return kHard;
    default: return kEasy;
    }
}

std::string firstPortrait(const LevelCard& card) { return roster::opponentName(card.opponent); }

std::string secondPortrait(const LevelCard& card)
{
    // kNoPartner is 0, outside the wrestler numbers 1 to 11, so the roster is not asked for it.
    return card.tagMatch() ? roster::opponentName(card.partner) : std::string();
}

} // namespace tb::levelcards
