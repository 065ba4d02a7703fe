#include "content/ClickSound.hpp"

namespace tb {

void ClickSound::declare(Operations& ops) { ops.on("Click", &ClickSound::Click); }

void ClickSound::Click()
{
    if (!source || !source->isActiveAndEnabled())
        return; // the sound switch is off
    source->playOneShot(clip);
}

} // namespace tb
