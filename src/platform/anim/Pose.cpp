/*
 * Holds the skeleton's table of joint names and parents, and the operations that set and blend
 * postures. A joint's enum value indexes both the table and a pose's rotations, so the two orders
 * must stay the same. Rotations are normalized whenever they are set or blended.
 */
#include "platform/anim/Pose.hpp"

#include "platform/Transform.hpp"

namespace tb {
namespace {

struct JointRecord {
    std::string_view name;
    Joint parent;
};

// The row number is the joint: row 6 is LeftForearm, hanging from row 5. Inserting a joint in the
// enum needs a row at the same place here.
constexpr std::array<JointRecord, kJointCount> kJoints = {{
    {"Pelvis", Joint::Pelvis},
    {"Spine", Joint::Pelvis},
    {"Chest", Joint::Spine},
    {"Neck", Joint::Chest},
    {"Head", Joint::Neck},
    {"LeftUpperArm", Joint::Chest},
    {"LeftForearm", Joint::LeftUpperArm},
    {"LeftHand", Joint::LeftForearm},
    {"RightUpperArm", Joint::Chest},
    {"RightForearm", Joint::RightUpperArm},
    {"RightHand", Joint::RightForearm},
    {"LeftThigh", Joint::Pelvis},
    {"LeftShin", Joint::LeftThigh},
    {"LeftFoot", Joint::LeftShin},
    {"RightThigh", Joint::Pelvis},
    {"RightShin", Joint::RightThigh},
    {"RightFoot", Joint::RightShin},
}};

} // namespace

std::string_view jointName(Joint joint) { return kJoints[static_cast<std::size_t>(joint)].name; }

Joint jointParent(Joint joint) { return kJoints[static_cast<std::size_t>(joint)].parent; }

std::array<glm::quat, kJointCount> Pose::restRotations()
{
    std::array<glm::quat, kJointCount> r{};
    r.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return r;
}

Pose& Pose::set(Joint joint, const glm::quat& local)
{
    rotations[static_cast<std::size_t>(joint)] = glm::normalize(local);
    return *this;
}

Pose& Pose::setEuler(Joint joint, const glm::vec3& degrees) { return set(joint, rotation::fromEuler(degrees)); }

Pose Pose::blend(const Pose& from, const Pose& to, float t)
{
    // Outside 0..1 the nearer end is returned as it is, so blending never overshoots either pose.
    if (t <= 0.0f)
        return from;
    if (t >= 1.0f)
        return to;
    Pose out;
    for (std::size_t i = 0; i < kJointCount; ++i)
        out.rotations[i] = glm::normalize(glm::slerp(from.rotations[i], to.rotations[i], t));
    out.pelvisOffset = glm::mix(from.pelvisOffset, to.pelvisOffset, t);
    return out;
}

} // namespace tb
