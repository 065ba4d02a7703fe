#pragma once

#include "platform/Behaviour.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"

namespace tb {

// The menus' button click: every button of a screen calls "Click" when pressed. It plays on
// the screen's sound-effects source, so it is heard exactly when that source is switched on.
class ClickSound : public Behaviour {
public:
    ClipRef clip;
    Ref<AudioSource> source;

    static void declare(Operations& ops);
    void Click();
};

} // namespace tb
