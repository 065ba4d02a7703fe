/*
 * Copies its fields into the Animator's parameters once at start, so later changes to them do not
 * reach it.
 */
#include "ambience/CrowdState.hpp"

#include "platform/Object.hpp"

namespace tb {

void CrowdState::start()
{
    Anim = Ref<Animator>(object().get<Animator>());
    if (!Anim)
        return;
    Anim->setBool("Clap", Clap);
    Anim->setFloat("animID", static_cast<float>(ID));
    Anim->setBool("Celebrate", Celeberate);
}

} // namespace tb
