/*
 * Collects shape instances, each a model matrix and a colour, into one list per shape, with the
 * round shapes split further by the current detail. That detail must therefore be set before the
 * calls it should affect. Capsules and limbs break down into a tube and two caps, bands into a
 * single tube.
 */
#include "render/Solids.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tb::render {

// Empties the lists only; detail stays as it was set.
void Solids::clear()
{
    cubes.clear();
    for (auto* lists : {&spheres, &caps, &cylinders})
        for (std::vector<Instance>& list : *lists)
            list.clear();
}

bool Solids::empty() const
{
    if (!cubes.empty())
        return false;
    for (const auto* lists : {&spheres, &caps, &cylinders})
        for (const std::vector<Instance>& list : *lists)
            if (!list.empty())
                return false;
    return true;
}

void Solids::box(const glm::mat4& frame, const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec4& colour)
{
    cubes.push_back({glm::scale(glm::translate(frame, center), halfExtents), colour});
}

void Solids::ball(const glm::mat4& frame, const glm::vec3& center, float radius, const glm::vec4& colour)
{
    spheres[detail].push_back({glm::scale(glm::translate(frame, center), glm::vec3(radius)), colour});
}

void Solids::tube(const glm::mat4& model, const glm::vec4& colour) { cylinders[detail].push_back({model, colour}); }

void Solids::capsule(const glm::mat4& frame, const glm::vec3& center, float radius, float height, const glm::vec4& colour)
{
    // The height runs from tip to tip: height 2 with radius 0.5 leaves a body of 1, with caps
    // centred 0.5 either side of the middle. A height within two radii gives no tube, and both
    // caps share the centre.
    const float body = std::max(height - 2.0f * radius, 0.0f);
    const glm::mat4 at = glm::translate(frame, center);
    if (body > 0.0f)
        tube(glm::scale(at, glm::vec3(radius, body, radius)), colour);
    for (float end : {-0.5f, 0.5f})
        caps[detail].push_back({glm::scale(glm::translate(at, {0.0f, body * end, 0.0f}), glm::vec3(radius)), colour});
}

glm::mat4 Solids::along(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    const glm::vec3 axis = length > 1e-5f ? d / length : glm::vec3(0, 1, 0);
    // Any frame whose y is the axis: the shapes are round about y.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper switches to x for a nearly vertical axis, because crossing parallel vectors gives
    // zero, which cannot be normalized.
    const glm::vec3 side = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 front = glm::cross(side, axis);
    return glm::mat4(glm::vec4(side, 0.0f), glm::vec4(axis, 0.0f), glm::vec4(front, 0.0f), glm::vec4((a + b) * 0.5f, 1.0f));
}

void Solids::limb(const glm::vec3& a, const glm::vec3& b, float radius, const glm::vec4& colour)
{
    // The frame sits midway, so adding two radii puts the cap centres exactly on a and b.
    capsule(along(a, b), glm::vec3(0.0f), radius, glm::length(b - a) + 2.0f * radius, colour);
}

void Solids::band(const glm::vec3& a, const glm::vec3& b, float at, float radius, float width, const glm::vec4& colour)
{
    // `at` is a share of the way from a to b: 0.25 on a length of 2 centres the band 0.5 from a.
    const glm::vec3 centre = glm::mix(a, b, at);
    const glm::vec3 axis = glm::length(b - a) > 1e-5f ? glm::normalize(b - a) : glm::vec3(0, 1, 0);
    tube(glm::scale(along(centre - axis * width * 0.5f, centre + axis * width * 0.5f), glm::vec3(radius, width, radius)), colour);
}

} // namespace tb::render
