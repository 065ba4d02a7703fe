#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Material.hpp"

namespace tb {

// Dresses the arena with one of the crowd textures and one of the ring textures at random.
class CrowdAndRingTexture : public Behaviour {
public:
    MaterialRef crowd1, crowd2, crowd3, crowd4, crowd5, crowd6;
    MaterialRef ring1, ring2, ring3, ring4;

protected:
    void start() override;
};

} // namespace tb
