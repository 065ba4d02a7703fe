/*
 * Works out the wanted state from the leader each late update and switches only when it differs.
 */
#include "ambience/ShownWith.hpp"

namespace tb {

void ShownWith::lateUpdate()
{
    if (!leader || !shown)
        return;
    const bool on = leader->activeInHierarchy() != whileLeaderHidden;
    if (shown->activeSelf() != on)
        shown->setActive(on);
}

} // namespace tb
