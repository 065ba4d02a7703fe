/*
 * Schedules the object's removal once at start, unless the delay is exactly 0.
 */
#include "ambience/SelfDestruct.hpp"

#include "platform/Object.hpp"

namespace tb {

void SelfDestruct::start()
{
    if (selfdestruct_in != 0.0f)
        object().destroy(selfdestruct_in);
}

} // namespace tb
