/*
 * Carries the stored audio switches over to playback, by enabling a holder's source or by holding
 * back one-shot clips.
 */
#include "state/AudioSwitch.hpp"

#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

namespace tb {

bool setAudioSource(const Ref<Object>& holder, bool on)
{
    if (!holder)
        return false;
    auto* source = holder->get<AudioSource>();
    if (!source)
        return false;
    source->setEnabled(on);
    return true;
}

bool applyAudioSwitch(World& world, const Ref<Object>& holder, std::string_view key)
{
    // Any stored text other than keys::On turns the source off.
    return setAudioSource(holder, world.prefs().getString(key) == keys::On);
}

void playEffectAt(World& world, const ClipRef& clip, const glm::vec3& position, float volume)
{
    // Read at each call, so a changed switch applies from the next effect.
    if (world.prefs().getString(keys::Sound) != keys::On)
        return;
    world.audio().playClipAtPoint(clip, position, volume);
}

} // namespace tb
