#pragma once

#include "platform/Behaviour.hpp"
#include "platform/ui/Image.hpp"

namespace tb {

// On a wrestler's figure, and on whatever carries its portrait: the costume it wears, in the
// ring and in the portrait. An opponent wears its second costume when the player's side fields
// the same wrestler (the player's own, or in a tag match the partner), so that a mirror match
// shows two wrestlers a player can tell apart; on the player's side the tag partner wears the
// player's corner colour. Decided from the stored choices each time the figure is shown (the
// line-up draws the partner as the scene starts).
class MirrorCostume : public Behaviour {
public:
    int wrestler = 1;    // 1..11, as the wrestler screen counts
    bool playerSide = false;
    Ref<Image> portrait; // the figure's portrait, when it carries one

    // The costume the figure wears now (roster::kOwnCostume, kSecondCostume or kCornerCostume).
    int costume() const { return costume_; }

protected:
    void onEnable() override;

private:
    int costume_ = 0;
};

} // namespace tb
