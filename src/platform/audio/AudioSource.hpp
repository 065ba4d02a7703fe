#pragma once

#include "platform/Component.hpp"
#include "platform/audio/AudioClip.hpp"

namespace tb {

// Plays clips on its object through the world's mixer. Only a source that runs (enabled, on
// an active object) sounds: a play request on any other source is ignored, and switching a
// source or its object off silences everything it plays. The game's music and sound switches
// are exactly this: a source enabled when the setting reads "On".
class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    // Plays `clip` each time the source starts running (the scene's music sources).
    bool playOnEnable = false;

    // Plays `clip` from its start, replacing what `play` started before.
    void play();
    // Silences everything this source plays, one-shots included.
    void stop();
    // The source is sounding: its clip or a one-shot still plays.
    bool isPlaying() const;
    // Plays `oneShot` once at `volumeScale` times `volume`, on top of whatever plays.
    void playOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);

protected:
    void onEnable() override;
    void onDisable() override;
    void detached() override;

private:
    bool missing(const ClipRef& c, const char* what) const;
};

} // namespace tb
