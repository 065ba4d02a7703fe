#pragma once

#include <array>
#include <string>

// The thirty level cards: ten per difficulty mode, each naming the opponent the player meets
// and, on a tag-match card, the opponent's partner. Along each mode the lead opponent only
// gets tougher; the partner of a tag match is never tougher than the lead.
namespace tb::levelcards {

inline constexpr int kModes = 3;
inline constexpr int kCardsPerMode = 10;
inline constexpr int kNoPartner = 0;

struct LevelCard {
    int opponent = 1;          // wrestler number 1..11, named "E<n>" on the card
    int partner = kNoPartner;  // the second opponent of a tag match, or kNoPartner

    constexpr bool tagMatch() const { return partner != kNoPartner; }
};

using ModeCards = std::array<LevelCard, kCardsPerMode>;

// The cards of mode 1 Easy, 2 Medium, 3 Hard, in level order; any other mode gives Easy's.
const ModeCards& cardsOf(int mode);

// The pictures the card's two portraits carry: the opponents' names ("E<n>"), and for the
// partner of a one-against-one card an empty picture, which names nobody.
std::string firstPortrait(const LevelCard& card);
std::string secondPortrait(const LevelCard& card);

} // namespace tb::levelcards
