#pragma once

#include "platform/Behaviour.hpp"
#include "platform/ui/Image.hpp"

namespace tb {

// On an opponent's figure, and on whatever carries the opponent's portrait: when the player's
// side fields the same wrestler (the player's own, or in a tag match the partner), the
// opponent wears its second costume, in the ring and in the portrait, so that a mirror match
// shows two wrestlers a player can tell apart. Decided from the stored choices each time the
// figure is shown (the line-up draws the partner as the scene starts).
class MirrorCostume : public Behaviour {
public:
    int wrestler = 1;    // 1..11, as the wrestler screen counts
    Ref<Image> portrait; // the figure's portrait, when it carries one

    // The costume the figure wears now (roster::kOwnCostume or roster::kSecondCostume).
    int costume() const { return costume_; }

protected:
    void onEnable() override;

private:
    int costume_ = 0;
};

} // namespace tb
