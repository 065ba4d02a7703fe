#include "content/ScrollList.hpp"

#include "platform/Object.hpp"

namespace tb {

void ScrollList::awake()
{
    if (const auto* rect = object().get<RectTransform>())
        restX_ = rect->anchoredPosition.x;
}

void ScrollList::lateUpdate()
{
    auto* rect = object().get<RectTransform>();
    if (!rect || !bar)
        return;
    rect->anchoredPosition.x = restX_ - bar->value() * travel;
}

} // namespace tb
