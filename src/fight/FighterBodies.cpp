/*
 * After the frame's movement, measures the flat distance between the two wrestlers the roster has
 * in play and, where their radii overlap, moves both until they just touch. The step is split in
 * half and limited to the ring square, and what one side cannot move is handed to the other.
 * Heights are left as they are.
 */
#include "fight/FighterBodies.hpp"

#include "platform/physics/Collider.hpp"
#include "state/LevelManager.hpp"

#include <algorithm>

namespace tb {
namespace {

constexpr float kTouching = 1e-4f; // metres: bodies closer than this apart push

// A missing or disabled collider counts as radius 0, so only the other body's radius keeps the two
// apart.
float radiusOf(const Object& fighter)
{
    const Collider* body = fighter.get<Collider>();
    return body && body->enabled() ? body->radius * fighter.transform().lossyScale() : 0.0f;
}

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

} // namespace

glm::vec3 FighterBodies::keptInside(glm::vec3 at) const
{
    if (!centre)
        return at;
    const glm::vec3 middle = centre->transform().position();
    return {std::clamp(at.x, middle.x - halfSize, middle.x + halfSize), at.y,
            std::clamp(at.z, middle.z - halfSize, middle.z + halfSize)};
}

void FighterBodies::lateUpdate()
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster || !roster->doubles.free())
        return;
    const Ref<Object> player = LevelManager::at(roster->players, roster->playerRand);
    const Ref<Object> enemy = LevelManager::at(roster->enemy, roster->enemyRand_1);
    if (!player || !enemy || !player->activeInHierarchy() || !enemy->activeInHierarchy())
        return;

    Transform& a = player->transform();
    Transform& b = enemy->transform();
    const float reach = radiusOf(*player) + radiusOf(*enemy);
    glm::vec3 apart = flat(b.position() - a.position());
    const float distance = glm::length(apart);
    const float push = reach - distance;
    if (push <= kTouching)
        return;
    // Standing on the same spot, the opponent is shouldered out in front of the player.
    const glm::vec3 facing = flat(a.forward());
    // The fallbacks avoid dividing by a distance near zero: first the player's facing, then the
    // world x axis if that has no flat part.
    const glm::vec3 away = distance > kTouching           ? apart / distance
                           : glm::length(facing) > kTouching ? glm::normalize(facing)
                                                             : glm::vec3(1.0f, 0.0f, 0.0f);

    // Half each; what the ropes hold back from one side, the other takes.
    const glm::vec3 aWants = a.position() - away * (push * 0.5f);
    const glm::vec3 aKept = keptInside(aWants);
    // With a held at x = -2.7, b at -2.3 and a reach of 0.6, push is 0.2: a wants -2.8 and is kept
    // at -2.7, so b gets 0.1 more and ends at -2.1.
    const glm::vec3 bWants = b.position() + away * (push * 0.5f) + (aKept - aWants);
    const glm::vec3 bKept = keptInside(bWants);
    a.setPosition(keptInside(aKept + (bKept - bWants)));
    b.setPosition(bKept);
}

} // namespace tb
