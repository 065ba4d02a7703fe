#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Scrollbar.hpp"

#include <optional>
#include <string_view>

namespace tb {

// On each wrestler card of the wrestler screen's list (tag "1".."11"): snaps the list to the
// card when the finger is lifted while the card is at the middle of the screen.
class DistanceFinderCharacterSelection : public Behaviour {
public:
    Ref<Object> secreenMid; // at the middle of the screen
    Ref<Scrollbar> sb;      // the wrestler list's scroll bar

    float screenWidth = 0.0f; // a sixth of the screen width, pixels; taken at start
    float temp = 0.0f;

    // The scroll value that brings wrestler n's card (tag "n") to the middle; none for a tag
    // that is not "1".."11".
    static std::optional<float> snapTarget(std::string_view tag);

protected:
    void start() override;
    void update() override;
};

} // namespace tb
