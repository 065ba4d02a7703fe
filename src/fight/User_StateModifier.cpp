#include "fight/User_StateModifier.hpp"

#include "fight/User_Stats.hpp"
#include "platform/Object.hpp"

namespace tb {
namespace {

// How far the figure may be pushed off its animated pose before it is knocked loose, world units.
constexpr float kAttackingKnockOutDistance = 15.0f;
constexpr float kStandingKnockOutDistance = 5.0f;

} // namespace

void User_StateModifier::start()
{
    anim = object().get<Animator>();
    US_Script = object().get<User_Stats>();
}

void User_StateModifier::update()
{
    if (!anim)
        return;
    const bool attacking = anim->getFloat("Attacking") != 0.0f;
    if (!ragdoll)
        return;
    ragdoll->normalModeKinematic = true;
    ragdoll->activateOnStaticCollisions = attacking;
    ragdoll->knockOutDistance = attacking ? kAttackingKnockOutDistance : kStandingKnockOutDistance;
    if (!US_Script)
        return;
    ragdoll->alive = US_Script->Alive;
}

} // namespace tb
