/*
 * On enabling, claims the shared instance and shows the real controls in place of the dummy.
 */
#include "menus/LevelSelection.hpp"

namespace tb {

void LevelSelection::onEnable()
{
    claimSingleton(levelSelection_Instance, *this);
    if (mobileController)
        mobileController->setActive(true);
    if (mobileControllerDummy)
        mobileControllerDummy->setActive(false);
}

} // namespace tb
