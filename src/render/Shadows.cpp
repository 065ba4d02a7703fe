/*
 * Lays flat dark quads on the ground beneath given points, using box tops gathered beforehand.
 * Boxes have to be added before the casts and height queries that should see them, and they stay
 * until the list is cleared. With no box under a point, the ground is the floor at height 0.
 */
#include "render/Shadows.hpp"

#include "render/Lights.hpp"

#include <algorithm>

namespace tb::render {
namespace {

constexpr float kShadowAlpha = 0.55f;
constexpr float kLift = 0.012f;        // metres above the ground
constexpr float kAwayFromLights = 0.12f; // of the light's horizontal direction, metres
constexpr float kStepTolerance = 0.05f;  // a ground this far above the point still counts

} // namespace

void Shadows::addGround(const glm::vec3& centre, const glm::vec3& half)
{
    grounds_.push_back({{centre.x - half.x, centre.z - half.z}, {centre.x + half.x, centre.z + half.z}, centre.y + half.y});
}

float Shadows::groundUnder(const glm::vec3& p) const
{
    float best = 0.0f;
    // min.y and max.y hold z. For a point at height 1.0, a top at 1.04 counts and one at 1.06 does
    // not.
    for (const Ground& g : grounds_)
        if (p.x >= g.min.x && p.x <= g.max.x && p.z >= g.min.y && p.z <= g.max.y && g.top <= p.y + kStepTolerance)
            best = std::max(best, g.top);
    return best;
}

void Shadows::cast(FlatBatch& batch, const glm::vec3& at, float radius, float strength) const
{
    // Measured under `at` itself, not the shifted centre, so a spot near an edge keeps its
    // caster's ground.
    const float y = groundUnder(at) + kLift;
    const glm::vec2 away = -glm::vec2(kLightFrom.x, kLightFrom.z) * kAwayFromLights;
    const glm::vec4 c(0.0f, 0.0f, 0.0f, kShadowAlpha * strength);
    batch.quad(glm::vec3(at.x + away.x - radius, y, at.z + away.y - radius), glm::vec3(2.0f * radius, 0, 0),
               glm::vec3(0, 0, 2.0f * radius), {-1, -1}, {1, 1}, c, Blob);
}

} // namespace tb::render
