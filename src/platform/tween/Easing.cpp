/*
 * Maps a time fraction, clamped to 0..1, to an eased one; at 0.5 the curves give 0.5, 0.25, 0.75
 * and 0.5.
 */
#include "platform/tween/Easing.hpp"

#include <algorithm>

namespace tb {

float ease(Easing easing, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
    case Easing::Linear:
        return t;
    case Easing::EaseIn:
        return t * t;
    case Easing::EaseOut:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Easing::EaseInOut:
        return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

} // namespace tb
