/*
 * Hands its own object to the shared audio switch once, under the Sound key.
 */
#include "ambience/CrowdMurmur.hpp"

#include "state/AudioSwitch.hpp"
#include "state/Keys.hpp"

namespace tb {

void CrowdMurmur::start() { applyAudioSwitch(world(), Ref<Object>(object()), keys::Sound); }

} // namespace tb
