#pragma once

#include "platform/Behaviour.hpp"

namespace tb {

// Shrinks its widget, never grows it, so that it fits across its parent's rectangle less
// `leftMargin` and `rightMargin`: a row of tools made for the widest screens stays whole and
// in reach on a narrower one, or one whose notches take its sides. The widget is scaled
// uniformly about its pivot, which should sit where it is to stay (its left edge for a row
// kept from the left, its middle for a centred one).
class FitsWidth : public Behaviour {
public:
    float leftMargin = 0.0f;  // reference units kept free at the parent's left
    float rightMargin = 0.0f; // and at its right

    void update() override;
};

} // namespace tb
