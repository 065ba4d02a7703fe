/*
 * Turns an animator's pose into placed joints, then derives everything else from them. One pass
 * down the skeleton gives each joint a position and a rotation; the skin matrices, the shadow and
 * the returned prop frame all read those two arrays, so the pass must come first. The dress
 * supplies both the proportions and the palette.
 */
#include "render/FigureDrawer.hpp"

#include "content/FigureProportions.hpp"
#include "platform/Object.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/Pose.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>

namespace tb::render {
namespace {

constexpr float kShadowRadius = 0.45f; // metres at build 1
// The strength is 1 / (1 + 2 * lift): 1 on the ground, 0.5 at half a metre up.
constexpr float kShadowFade = 2.0f;    // per metre of lift off the ground

glm::mat4 frameOf(const Object& o)
{
    const Transform& t = o.transform();
    return glm::scale(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()), glm::vec3(t.lossyScale()));
}

} // namespace

glm::mat4 FigureDrawer::draw(const Object& o, const Animator& animator, const Dress& dress, SkinnedFigure& figure,
                             FlatBatch& blended, const Shadows& shadows) const
{
    const Pose& pose = animator.pose();
    const glm::mat4 root = frameOf(o);
    const glm::quat rootRotation = o.transform().rotation();
    const float scale = o.transform().lossyScale();
    const glm::vec3 build{dress.width, dress.height, 1.0f};
    const auto& offsets = figure::kRestOffsets;

    std::array<glm::vec3, kJointCount> at{};
    std::array<glm::quat, kJointCount> turn{};
    for (std::size_t j = 0; j < kJointCount; ++j) {
        const Joint joint = static_cast<Joint>(j);
        if (joint == Joint::Pelvis) {
            // The build stretches the rest offset but not the pose's own offset; `root` then
            // applies scale, rotation and position to both.
            at[j] = glm::vec3(root * glm::vec4(offsets[j] * build + pose.pelvisOffset, 1.0f));
            turn[j] = rootRotation * pose.rotation(joint);
            continue;
        }
        // Joints are listed after their parents.
        const std::size_t p = static_cast<std::size_t>(jointParent(joint));
        // `turn` holds rotations only, so the scale has to be multiplied in here.
        at[j] = at[p] + turn[p] * (offsets[j] * build * scale);
        turn[j] = turn[p] * pose.rotation(joint);
    }
    const auto J = [&](Joint joint) { return at[static_cast<std::size_t>(joint)]; };
    const auto R = [&](Joint joint) { return turn[static_cast<std::size_t>(joint)]; };
    const float s = scale;
    const float w = scale * dress.width;

    // Each joint's matrix takes the skin from rest to the pose, in the figure's build.
    const glm::vec3 stretch = scale * glm::vec3(dress.width, dress.height, dress.width);
    const auto& rest = FigureMesh::restPlaces();
    // Read right to left: the joint's rest place moves to the origin, so stretch and rotation
    // pivot about the joint, before the result is carried to its posed place.
    for (std::size_t j = 0; j < kJointCount; ++j)
        figure.joints[j] = glm::translate(glm::mat4(1.0f), at[j]) * glm::mat4_cast(turn[j]) * glm::scale(glm::mat4(1.0f), stretch) *
                           glm::translate(glm::mat4(1.0f), -rest[j]);
    figure.palette = paletteOf(dress);

    // The shadow under the pelvis, fainter as the figure leaves the ground.
    const glm::vec3 pelvis = J(Joint::Pelvis);
    const float ground = shadows.groundUnder(pelvis);
    // A crouch puts the pelvis below its standing height; the clamp keeps that at zero lift, so
    // the strength never exceeds 1.
    const float lift = std::max(pelvis.y - ground - figure::kPelvisHeight * dress.height * s, 0.0f);
    shadows.cast(blended, pelvis, kShadowRadius * w, 1.0f / (1.0f + kShadowFade * lift));

    const glm::vec3 grip = (J(Joint::LeftHand) + J(Joint::RightHand)) * 0.5f + R(Joint::Chest) * glm::vec3(0.0f, -0.06f * s, 0.0f);
    // Only the object's scale goes in, so a prop isn't stretched by the holder's build.
    return glm::translate(glm::mat4(1.0f), grip) * glm::mat4_cast(R(Joint::Chest)) * glm::scale(glm::mat4(1.0f), glm::vec3(s));
}

} // namespace tb::render
