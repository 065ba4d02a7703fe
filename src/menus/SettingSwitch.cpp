#include "menus/SettingSwitch.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

namespace tb {

void SettingSwitch::update()
{
    if (!onFace || !offFace)
        return;
    // Anything but "On" plays nothing, so it shows as Off; a switch that is on until turned
    // off shows On for anything but "Off".
    const std::string stored = world().prefs().getString(key);
    const bool on = onUnlessOff ? stored != keys::Off : stored == keys::On;
    onFace->colour = on ? onColour : idleColour;
    offFace->colour = on ? idleColour : offColour;
}

} // namespace tb
