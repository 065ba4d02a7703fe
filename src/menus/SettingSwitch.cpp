#include "menus/SettingSwitch.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

namespace tb {

void SettingSwitch::update()
{
    if (!onFace || !offFace)
        return;
    // Anything but "On" plays nothing, so it shows as Off.
    const bool on = world().prefs().getString(key) == keys::On;
    onFace->colour = on ? onColour : idleColour;
    offFace->colour = on ? idleColour : offColour;
}

} // namespace tb
