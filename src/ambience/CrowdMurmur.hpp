#pragma once

#include "platform/Behaviour.hpp"

namespace tb {

// The crowd's murmur under the fight: the audio source of its own object loops the murmur,
// switched on when the scene starts exactly while "Sound" reads "On". It is a sound of the
// hall, not music: the "Music" switch leaves it be, and it plays on under the music and the
// fight's sounds at its own level.
class CrowdMurmur : public Behaviour {
protected:
    void start() override;
};

} // namespace tb
