#pragma once

#include "platform/Object.hpp"

#include <vector>

namespace tb {

// Shows the marker of `mode` (1 Easy, 2 Medium, 3 Hard) and hides the others. A missing
// marker ends the step where it is met, as any missing reference does.
void showModeMarker(const std::vector<Ref<Object>>& markers, int mode);

} // namespace tb
