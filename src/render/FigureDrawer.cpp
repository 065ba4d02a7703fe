/*
 * Turns an animator's pose into a dressed body of limbs, balls, bands and boxes. A first pass
 * walks the skeleton from the pelvis outwards and finds each joint's world position and rotation;
 * the drawing after it reads only those two arrays and the dress. The solids go to one batch and
 * the shadow to the blended one. The returned frame, taken from the hands and chest of the same
 * pose, lets a held prop follow the figure.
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

constexpr glm::vec4 kEyeColour{0.05f, 0.05f, 0.06f, 1.0f};
constexpr float kShadowRadius = 0.45f; // metres at build 1
constexpr float kShadowFade = 2.0f;    // per metre of lift off the ground

// Scale is applied first, then rotation, then translation. The transform's scale is a single
// number, so a figure grows evenly in all directions.
glm::mat4 frameOf(const Object& o)
{
    const Transform& t = o.transform();
    return glm::scale(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()), glm::vec3(t.lossyScale()));
}

} // namespace

glm::mat4 FigureDrawer::draw(const Object& o, const Animator& animator, const Dress& dress, Solids& solids,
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
            // The pelvis goes through the full root matrix, which already holds the figure's
            // scale. The pose's offset is added after the build, so height and width stretch the
            // rest position but not the animated movement.
            at[j] = glm::vec3(root * glm::vec4(offsets[j] * build + pose.pelvisOffset, 1.0f));
            turn[j] = rootRotation * pose.rotation(joint);
            continue;
        }
        // Joints are listed after their parents.
        const std::size_t p = static_cast<std::size_t>(jointParent(joint));
        // The position uses the parent's rotation, so a joint's own turn moves its children and
        // not itself. The accumulated turns hold no scale, so it has to be multiplied in here.
        at[j] = at[p] + turn[p] * (offsets[j] * build * scale);
        turn[j] = turn[p] * pose.rotation(joint);
    }
    const auto J = [&](Joint joint) { return at[static_cast<std::size_t>(joint)]; };
    const auto R = [&](Joint joint) { return turn[static_cast<std::size_t>(joint)]; };

    const glm::vec4 skin(dress.skin, 1.0f);
    const glm::vec4 torso(dress.torso, 1.0f);
    const glm::vec4 upper(dress.upperLegs, 1.0f);
    const glm::vec4 lower(dress.lowerLegs, 1.0f);
    const glm::vec4 boots(dress.boots, 1.0f);
    const glm::vec4 trim(dress.trim, 1.0f);
    const glm::vec4 hair(dress.hair, 1.0f);
    const float s = scale;
    // Thicknesses of limbs follow w, which includes the build's width, while lengths and the head
    // follow s. A broad wrestler gets thicker arms but the same head.
    const float w = scale * dress.width;
    const glm::mat4 world(1.0f);

    solids.limb(J(Joint::Pelvis), J(Joint::Spine), 0.15f * w, upper);
    solids.limb(J(Joint::Spine), J(Joint::Chest), 0.16f * w, torso);
    solids.limb(J(Joint::Chest), J(Joint::Neck), 0.17f * w, torso);
    solids.limb(J(Joint::LeftUpperArm), J(Joint::RightUpperArm), 0.08f * w, torso); // shoulders
    solids.limb(J(Joint::LeftThigh), J(Joint::RightThigh), 0.1f * w, upper);         // hips
    if (dress.taped)
        solids.band(J(Joint::Pelvis), J(Joint::Spine), 0.75f, 0.158f * w, 0.05f * s, trim); // the belt of the trunks
    solids.limb(J(Joint::Neck), J(Joint::Head), 0.06f * w, skin);
    const glm::vec3 head = J(Joint::Head) + R(Joint::Head) * glm::vec3(0.0f, 0.11f * s, 0.01f * s);
    solids.ball(world, head, 0.12f * s, skin);
    // The hair ball is a little smaller than the head and shifted up and back, so it shows at the
    // crown and nape. In front it reaches 0.09 against the head's 0.12, which leaves the face
    // clear.
    solids.ball(world, head + R(Joint::Head) * glm::vec3(0.0f, 0.03f * s, -0.025f * s), 0.115f * s, hair);
    // Eyes, so the figure faces somewhere.
    for (float side : {-1.0f, 1.0f})
        solids.ball(world, head + R(Joint::Head) * glm::vec3(side * 0.04f * s, 0.0f, 0.105f * s), 0.018f * s, kEyeColour);

    for (const auto& [shoulder, elbow, hand] : {std::array{Joint::LeftUpperArm, Joint::LeftForearm, Joint::LeftHand},
                                                std::array{Joint::RightUpperArm, Joint::RightForearm, Joint::RightHand}}) {
        solids.limb(J(shoulder), J(elbow), 0.065f * w, skin);
        solids.limb(J(elbow), J(hand), 0.055f * w, skin);
        // Bands are given a slightly larger radius than the limb they wrap, here 0.062 against
        // 0.055, or they would vanish inside it.
        if (dress.taped)
            solids.band(J(elbow), J(hand), 0.85f, 0.062f * w, 0.06f * s, trim);
        solids.ball(world, J(hand) + R(hand) * glm::vec3(0.0f, -0.05f * s, 0.0f), 0.065f * w, skin);
    }
    for (const auto& [hip, knee, foot] : {std::array{Joint::LeftThigh, Joint::LeftShin, Joint::LeftFoot},
                                          std::array{Joint::RightThigh, Joint::RightShin, Joint::RightFoot}}) {
        // Trunks over the top of the thigh, the rest bare (or trousered), boots to mid-shin.
        const glm::vec3 cut = glm::mix(J(hip), J(knee), dress.taped ? 0.4f : 1.0f);
        // Without tape the cut lies at the knee, so this one limb covers the whole thigh and the
        // second is skipped.
        solids.limb(J(hip), cut, 0.095f * w, upper);
        if (dress.taped)
            solids.limb(cut, J(knee), 0.088f * w, lower);
        // The fraction runs from knee to foot: 0.45 gives a wrestler high boots, 0.85 leaves
        // others a low shoe under the trouser leg.
        const glm::vec3 bootTop = glm::mix(J(knee), J(foot), dress.taped ? 0.45f : 0.85f);
        solids.limb(J(knee), bootTop, 0.072f * w, lower);
        solids.limb(bootTop, J(foot), 0.074f * w, boots);
        if (dress.taped) {
            solids.ball(world, J(knee) + R(knee) * glm::vec3(0.0f, 0.0f, 0.05f * s), 0.085f * w, trim);
            solids.band(J(knee), J(foot), 0.45f, 0.078f * w, 0.04f * s, trim);
        }
        // This frame holds no scale, so the box's centre and half sizes carry s themselves. Along
        // z the boot spans -0.06 to 0.20, which puts most of it ahead of the ankle.
        const glm::mat4 f = glm::translate(glm::mat4(1.0f), J(foot)) * glm::mat4_cast(R(foot));
        solids.box(f, glm::vec3(0.0f, -0.02f, 0.07f) * s, glm::vec3(0.055f * dress.width, 0.05f, 0.13f) * s, boots);
    }

    // The shadow under the pelvis, fainter as the figure leaves the ground.
    const glm::vec3 pelvis = J(Joint::Pelvis);
    const float ground = shadows.groundUnder(pelvis);
    // Lift is the pelvis height beyond that of a standing figure of this build. The clamp keeps a
    // crouching or lying figure at full shadow strength; a lift of 0.5 halves it, as 1 / (1 + 2 *
    // 0.5).
    const float lift = std::max(pelvis.y - ground - figure::kPelvisHeight * dress.height * s, 0.0f);
    shadows.cast(blended, pelvis, kShadowRadius * w, 1.0f / (1.0f + kShadowFade * lift));

    // The grip is the midpoint of the hands, lowered along the chest's own axis so that it stays
    // right when the body leans. The scale is put back last because the chest's rotation has none.
    const glm::vec3 grip = (J(Joint::LeftHand) + J(Joint::RightHand)) * 0.5f + R(Joint::Chest) * glm::vec3(0.0f, -0.06f * s, 0.0f);
    return glm::translate(glm::mat4(1.0f), grip) * glm::mat4_cast(R(Joint::Chest)) * glm::scale(glm::mat4(1.0f), glm::vec3(s));
}

} // namespace tb::render
