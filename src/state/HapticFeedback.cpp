/*
 * Turns a game event into one vibration pulse: the event picks the duration and the stored setting
 * picks the strength, read afresh on each call so that a changed setting counts from the next
 * pulse.
 */
#include "state/HapticFeedback.hpp"

#include "platform/World.hpp"
#include "platform/services/Haptics.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

namespace tb {
namespace {

constexpr float kLightStrength = 0.45f; // of the device's strongest
constexpr float kStrongStrength = 1.0f;
constexpr double kTickSeconds = 0.015;
constexpr double kBlowSeconds = 0.06;
constexpr double kKnockOutSeconds = 0.4;

} // namespace

float HapticFeedback::strength(World& world)
{
    const std::string setting = world.prefs().getString(keys::Haptics);
    if (setting == keys::HapticsOff)
        return 0.0f;
    return setting == keys::HapticsStrong ? kStrongStrength : kLightStrength;
}

void HapticFeedback::feel(World& world, Feel feel)
{
    // A strength of 0 leaves before the switch, so no pulse is requested when the setting is off.
    const float s = strength(world);
    if (s <= 0.0f)
        return;
    switch (feel) {
    case Feel::Tick: world.haptics().pulse(kTickSeconds, s); break;
    case Feel::Blow: world.haptics().pulse(kBlowSeconds, s); break;
    case Feel::KnockOut: world.haptics().pulse(kKnockOutSeconds, s); break;
    }
}

} // namespace tb
