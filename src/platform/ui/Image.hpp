#pragma once

#include "platform/ui/Graphic.hpp"

#include <string>

namespace tb {

// A picture drawn over its rectangle, of which only the fill amount shows: a bar or gauge
// that empties from its far end (right, top, or round from the top for a radial one).
class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical, Radial };

    std::string picture; // name of the picture; empty draws the plain colour
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

} // namespace tb
