#include "platform/ui/EventSystem.hpp"

namespace tb {

void EventSystem::route(Input&, Scene&) {}

void EventSystem::reset()
{
    selected_.reset();
    firstSelected_.reset();
}

} // namespace tb
