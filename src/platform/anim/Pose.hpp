#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tb {

// The one humanoid skeleton every figure shares. The pelvis is the root; each other joint
// hangs from the joint `jointParent` names. Content and renderer agree on nothing else.
enum class Joint : std::uint8_t {
    Pelvis,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftForearm,
    LeftHand,
    RightUpperArm,
    RightForearm,
    RightHand,
    LeftThigh,
    LeftShin,
    LeftFoot,
    RightThigh,
    RightShin,
    RightFoot,
};

inline constexpr std::size_t kJointCount = static_cast<std::size_t>(Joint::RightFoot) + 1;

std::string_view jointName(Joint joint);
// The joint this one hangs from; the pelvis is its own parent.
Joint jointParent(Joint joint);

// One posture of the skeleton: each joint's rotation local to its parent joint, and the
// pelvis offset from the figure's origin (metres, figure space).
struct Pose {
    std::array<glm::quat, kJointCount> rotations = restRotations();
    glm::vec3 pelvisOffset{0.0f};

    const glm::quat& rotation(Joint joint) const { return rotations[static_cast<std::size_t>(joint)]; }
    Pose& set(Joint joint, const glm::quat& local);
    // Euler angles in degrees, in the order of Transform's angles.
    Pose& setEuler(Joint joint, const glm::vec3& degrees);

    // `from` at 0, `to` at 1: rotations by spherical interpolation, the offset linearly.
    static Pose blend(const Pose& from, const Pose& to, float t);

private:
    static std::array<glm::quat, kJointCount> restRotations();
};

} // namespace tb
