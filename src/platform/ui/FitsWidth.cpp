/*
 * Sets the widget's scale on each update to the parent's free width divided by its own, at most 1.
 */
#include "platform/ui/FitsWidth.hpp"

#include "platform/Object.hpp"
#include "platform/ui/RectTransform.hpp"

#include <algorithm>

namespace tb {

void FitsWidth::update()
{
    const RectTransform* rt = object().get<RectTransform>();
    const Object* parent = object().transform().parent();
    if (!rt || !parent || rt->sizeDelta.x <= 0.0f)
        return;
    const float room = RectTransform::placementOf(*parent).rect().size().x - leftMargin - rightMargin;
    // Room 900 for width 1200 gives 0.75; negative room gives 0.
    object().transform().setLocalScale(std::clamp(room / rt->sizeDelta.x, 0.0f, 1.0f));
}

} // namespace tb
