#pragma once

namespace tb {

// How a motion spreads over its duration.
enum class Easing {
    Linear,
    EaseIn,    // starts slow (quadratic)
    EaseOut,   // ends slow (quadratic)
    EaseInOut, // slow at both ends (smoothstep)
};

// The eased fraction of `t` in [0, 1]; 0 and 1 map to themselves.
float ease(Easing easing, float t);

} // namespace tb
