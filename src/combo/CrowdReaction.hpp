#pragma once

#include "ambience/CrowdState.hpp"
#include "platform/Behaviour.hpp"

#include <vector>

namespace tb {

// The crowd follows the fight: an exchange (a combo, the hammer, the chair...) brings the
// stands to their feet for a while, a knock-out or the round's end has them cheer until the
// next round, and in a lull each block goes back to its own mood. Read after the frame's
// steps, from the fight's events and the round's winner, named from the round end to the next.
class CrowdReaction : public Behaviour {
public:
    static constexpr double kRiseSeconds = 4.0; // game seconds on their feet after an exchange starts

    std::vector<Ref<CrowdState>> stands;

    CrowdState::Moment moment() const { return moment_; }

protected:
    void lateUpdate() override;

private:
    double risenUntil_ = -1.0;
    CrowdState::Moment moment_ = CrowdState::Moment::Lull;
};

} // namespace tb
