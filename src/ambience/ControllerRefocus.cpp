/*
 * Each frame, while Menu is active and nothing is selected, hands the selection back to the event
 * system's first-selected object.
 */
#include "ambience/ControllerRefocus.hpp"

#include "platform/World.hpp"

namespace tb {

void ControllerRefocus::update()
{
    if (!Menu || !Menu->activeInHierarchy())
        return;
    EventSystem& events = world().events();
    if (events.selected())
        return;
    world().log().info("Reselecting first input");
    events.setSelected(events.firstSelected());
}

} // namespace tb
