/*
 * Turns requests on a source into voices of the world's mixer. The source keeps no playback state
 * of its own, so isPlaying asks the mixer too.
 */
#include "platform/audio/AudioSource.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"

namespace tb {

bool AudioSource::missing(const ClipRef& c, const char* what) const
{
    if (c)
        return false;
    world().log().contentError("Audio source on '" + object().name() + "' was asked to play " + what +
                               " but has none; give it a clip in the scene content");
    return true;
}

void AudioSource::play()
{
    // The running check comes first, so a source that is switched off logs no error for a missing
    // clip.
    if (!isActiveAndEnabled() || missing(clip, "its clip"))
        return;
    Mixer& mixer = world().audio();
    // Removes only the voice of the source's own clip; one-shots already sounding go on over the
    // restart.
    mixer.stop(*this, true);
    mixer.start(*this, clip, 1.0f, true, world().time().time());
}

void AudioSource::stop() { world().audio().stop(*this, false); }

bool AudioSource::isPlaying() const { return world().audio().playing(*this); }

void AudioSource::playOneShot(const ClipRef& oneShot, float volumeScale)
{
    if (!isActiveAndEnabled() || missing(oneShot, "a one-shot"))
        return;
    world().audio().start(*this, oneShot, volumeScale, false, world().time().time());
}

void AudioSource::onEnable()
{
    if (playOnEnable)
        play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::detached() { world().audio().stop(*this, false); }

} // namespace tb
