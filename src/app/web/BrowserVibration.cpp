/*
 * Shortens a pulse by its strength, rounds it to whole milliseconds and passes it to the browser,
 * where a missing navigator.vibrate makes the call do nothing.
 */
#include "app/web/BrowserVibration.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

namespace {

EM_JS(void, tb_vibrate, (int ms), {
    if (navigator.vibrate)
        navigator.vibrate(ms);
});

constexpr double kShortestShare = 0.4; // of the pulse, at the lightest strength

} // namespace

namespace tb::web {

void BrowserVibration::pulse(double seconds, float strength)
{
    // Strength 0.5 gives a share of 0.7, so a 0.1 s pulse lasts 70 ms.
    const double share = kShortestShare + (1.0 - kShortestShare) * std::clamp(static_cast<double>(strength), 0.0, 1.0);
    tb_vibrate(static_cast<int>(std::max(1L, std::lround(seconds * share * 1000.0))));
}

} // namespace tb::web
