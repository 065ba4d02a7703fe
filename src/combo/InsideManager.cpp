/*
 * Enter and exit events share one tag check that sets or clears a presence flag on the combo
 * manager; with no manager, or another tag, nothing changes.
 */
#include "combo/InsideManager.hpp"

#include "combo/ComboManager.hpp"

namespace tb {

void InsideManager::onTriggerEnter(Object& other) { mark(other, true); }

void InsideManager::onTriggerExit(Object& other) { mark(other, false); }

void InsideManager::mark(const Object& other, bool inside)
{
    ComboManager* combo = ComboManager::cm_Instance.get();
    if (!combo)
        return;
    if (other.compareTag("Player"))
        combo->isPlayerInside = inside;
    else if (other.compareTag("Enemy"))
        combo->isEnemyInside = inside;
}

} // namespace tb
