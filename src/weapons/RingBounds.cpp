#include "weapons/RingBounds.hpp"

#include "combo/ComboManager.hpp"
#include "fight/User_Stats.hpp"
#include "platform/anim/Animator.hpp"
#include "state/LevelManager.hpp"
#include "weapons/Entery.hpp"

#include <algorithm>
#include <limits>

namespace tb {
namespace {

constexpr std::string_view kFall = "Fall";
constexpr float kWalkHealth = 8.0f; // like every scripted exchange, only while both have more
constexpr float kSpotAhead = 0.3f;  // metres from the waiting fighter toward the steps

} // namespace

void RingBounds::lateUpdate()
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster || !centre)
        return;
    const glm::vec3 middle = centre->transform().position();
    const Ref<Object> player = LevelManager::at(roster->players, roster->playerRand);
    const Ref<Object> enemy = LevelManager::at(roster->enemy, roster->enemyRand_1);
    for (const Ref<Object>& fighter : {player, enemy}) {
        if (!fighter || !fighter->activeInHierarchy())
            continue;
        glm::vec3 p = fighter->transform().position();
        const glm::vec3 kept{std::clamp(p.x, middle.x - halfSize, middle.x + halfSize), p.y,
                             std::clamp(p.z, middle.z - halfSize, middle.z + halfSize)};
        if (kept == p)
            continue;
        const bool playerSide = fighter == player;
        const Ref<Object>& other = playerSide ? enemy : player;
        if (other && mayGoOut(*fighter, *other) && goOut(*fighter, *other, playerSide, p))
            return; // the doubles have taken over
        fighter->transform().setPosition(kept);
    }
}

bool RingBounds::mayGoOut(Object& fighter, Object& other) const
{
    const ComboManager* cm = ComboManager::cm_Instance.get();
    if (!cm || cm->isEntryCombo || !cm->winnerPerson.empty() || !other.activeInHierarchy())
        return false;
    const Animator* anim = fighter.get<Animator>();
    if (!anim || !anim->currentState().isName(kFall))
        return false;
    const User_Stats* a = fighter.get<User_Stats>();
    const User_Stats* b = other.get<User_Stats>();
    return a && b && a->Health > kWalkHealth && b->Health > kWalkHealth;
}

bool RingBounds::goOut(Object& fighter, Object& other, bool playerSide, glm::vec3 at)
{
    Entery* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Ref<Entery>& e : entries) {
        if (!e)
            continue;
        const float d = glm::distance(e->transform().position(), at);
        if (d < best) {
            best = d;
            nearest = e.get();
        }
    }
    ComboManager* cm = ComboManager::cm_Instance.get();
    if (!nearest || !cm || !meetingSpot)
        return false;
    // Out under the ropes and along the apron to the steps, where the walk back in begins.
    const glm::vec3 steps = nearest->transform().position();
    fighter.transform().setPosition(steps);
    // The walk heads for a spot just in front of the other fighter, who steps in toward it:
    // the two walk at each other and meet.
    const glm::vec3 waiting = other.transform().position();
    glm::vec3 toward = steps - waiting;
    toward.y = 0.0f;
    const float length = glm::length(toward);
    meetingSpot->transform().setPosition(length > 0.0f ? waiting + toward * (kSpotAhead / length) : waiting);
    // No combo starts while the walk runs (the weapons wait for the fighters anyway).
    cm->isEntryCombo = true;
    if (playerSide)
        nearest->EntryForEnemy(); // the player's double walks in
    else
        nearest->EntryForPlayer(); // the opponent's double walks in
    if (fighter.activeSelf()) {
        cm->isEntryCombo = false; // no walk: the ropes hold the fighter
        fighter.transform().setPosition(at);
        return false;
    }
    return true;
}

} // namespace tb
