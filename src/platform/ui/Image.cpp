/*
 * Clamps the stored fill share: setting 1.3 leaves 1, -0.2 leaves 0.
 */
#include "platform/ui/Image.hpp"

#include <algorithm>

namespace tb {

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

} // namespace tb
