#pragma once

#include "platform/Behaviour.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"

#include <vector>

namespace tb {

// Plays one music track of its list, chosen at random.
class MusicMan : public Behaviour {
public:
    std::vector<ClipRef> MusicList;
    Ref<AudioSource> AS;
    int ID = 0;

protected:
    void awake() override;
    void start() override;
};

} // namespace tb
