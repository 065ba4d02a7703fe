/*
 * Turns off the listed markers in order, then turns on the chosen one.
 */
#include "menus/ModeMarkers.hpp"

namespace tb {

void showModeMarker(const std::vector<Ref<Object>>& markers, int mode)
{
    for (const Ref<Object>& marker : markers) {
        if (!marker)
            return;
        marker->setActive(false);
    }
    // Mode 3 gives index 2; mode 0 wraps to a huge index, which the check below rejects.
    const auto chosen = static_cast<std::size_t>(mode - 1);
    if (mode < 1 || chosen >= markers.size())
        return;
    markers[chosen]->setActive(true);
}

} // namespace tb
