/*
 * The animator is found once at start, which applies the lull too; other moments leave ID, Clap
 * and Celeberate unchanged, so the next lull restores them.
 */
#include "ambience/CrowdState.hpp"

#include "platform/Object.hpp"

namespace tb {

void CrowdState::start()
{
    Anim = Ref<Animator>(object().get<Animator>());
    react(Moment::Lull);
}

void CrowdState::react(Moment moment)
{
    if (!Anim)
        return;
    const bool lull = moment == Moment::Lull;
    Anim->setBool("Clap", lull ? Clap : moment == Moment::Rise);
    Anim->setFloat("animID", lull ? static_cast<float>(ID) : 1.0f);
    Anim->setBool("Celebrate", lull ? Celeberate : moment == Moment::Cheer);
}

} // namespace tb
