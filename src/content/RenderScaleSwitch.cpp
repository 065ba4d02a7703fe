/*
 * Steps the stored 3D detail setting and shows it on a caption. The preference is the only state:
 * both the press and the caption read it through stored(), so they agree on what an unknown value
 * means.
 */
#include "content/RenderScaleSwitch.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

#include <algorithm>
#include <string>

namespace tb {

void RenderScaleSwitch::declare(Operations& ops) { ops.on("Next", &RenderScaleSwitch::Next); }

int RenderScaleSwitch::stored(const Preferences& prefs)
{
    const int value = prefs.getInt(keys::RenderScale);
    const auto& steps = keys::RenderScales;
    return std::find(steps.begin(), steps.end(), value) != steps.end() ? value : keys::RenderScaleAutomatic;
}

void RenderScaleSwitch::start() { show(); }

void RenderScaleSwitch::Next()
{
    const auto& steps = keys::RenderScales;
    const int now = stored(world().prefs());
    // Automatic is looked up as "not found": a stored 60 reads as automatic, so the next press
    // gives the first step.
    const auto at = std::find(steps.begin(), steps.end(), now);
    // Automatic, then each step finest first, then automatic again.
    const int next = at == steps.end() ? steps.front() : at + 1 == steps.end() ? keys::RenderScaleAutomatic : *(at + 1);
    world().prefs().setInt(keys::RenderScale, next);
    show();
}

void RenderScaleSwitch::show()
{
    // Without a caption a press still changes the setting.
    if (!caption)
        return;
    const int now = stored(world().prefs());
    caption->text = now == keys::RenderScaleAutomatic ? "3D: AUTO" : "3D: " + std::to_string(now) + "%";
}

} // namespace tb
