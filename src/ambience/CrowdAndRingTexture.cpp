/*
 * Draws two random numbers at start, then copies textures from the chosen spare materials onto
 * crowd1, crowd2 and ring1.
 */
#include "ambience/CrowdAndRingTexture.hpp"

#include "platform/World.hpp"

namespace tb {
namespace {

void takeTexture(const MaterialRef& to, const MaterialRef& from)
{
    // An unset material on either side leaves the target's texture as it was.
    if (to && from)
        to->mainTexture = from->mainTexture;
}

} // namespace

void CrowdAndRingTexture::start()
{
    const int a = world().random().range(0, 2);
    const int b = world().random().range(0, 3);
    if (a == 1) {
        takeTexture(crowd1, crowd5);
        takeTexture(crowd2, crowd6);
    } else {
        takeTexture(crowd1, crowd3);
        takeTexture(crowd2, crowd4);
    }
    takeTexture(ring1, b == 2 ? ring4 : b == 1 ? ring3 : ring2);
}

} // namespace tb
