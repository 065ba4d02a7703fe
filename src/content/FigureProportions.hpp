#pragma once

#include "platform/anim/Pose.hpp"

#include <glm/glm.hpp>

#include <array>

// The humanoid figure's proportions, shared by the poses that bend it and the renderer that
// draws it: each joint's place in its parent's frame at rest (metres, figure space: +y up,
// +z forward, +x to the figure's right), limbs hanging down, for a wrestler of build 1.
namespace tb::figure {

inline constexpr float kPelvisHeight = 0.95f;  // from the mat to the pelvis of a standing figure
inline constexpr float kLowerSpine = 0.12f;    // pelvis to spine
inline constexpr float kUpperSpine = 0.22f;    // spine to chest
inline constexpr float kChestToNeck = 0.24f;
inline constexpr float kNeckLength = 0.09f;    // neck to head
inline constexpr float kShoulderHalfWidth = 0.21f;
inline constexpr float kShoulderRise = 0.20f;  // chest to the shoulders
inline constexpr float kUpperArmLength = 0.29f;
inline constexpr float kForearmLength = 0.26f;
inline constexpr float kHipHalfWidth = 0.11f;
inline constexpr float kHipDrop = 0.04f;       // pelvis to the hip joints
inline constexpr float kThighLength = 0.44f;
inline constexpr float kShinLength = 0.43f;

// In the order of the skeleton's joints (see Joint); the pelvis from the figure's origin.
inline constexpr std::array<glm::vec3, kJointCount> kRestOffsets = {
    glm::vec3(0.0f, kPelvisHeight, 0.0f),
    glm::vec3(0.0f, kLowerSpine, 0.0f),
    glm::vec3(0.0f, kUpperSpine, 0.0f),
    glm::vec3(0.0f, kChestToNeck, 0.0f),
    glm::vec3(0.0f, kNeckLength, 0.0f),
    glm::vec3(-kShoulderHalfWidth, kShoulderRise, 0.0f), // left upper arm, from the chest
    glm::vec3(0.0f, -kUpperArmLength, 0.0f),
    glm::vec3(0.0f, -kForearmLength, 0.0f),
    glm::vec3(kShoulderHalfWidth, kShoulderRise, 0.0f),  // right upper arm
    glm::vec3(0.0f, -kUpperArmLength, 0.0f),
    glm::vec3(0.0f, -kForearmLength, 0.0f),
    glm::vec3(-kHipHalfWidth, -kHipDrop, 0.0f),          // left thigh, from the pelvis
    glm::vec3(0.0f, -kThighLength, 0.0f),
    glm::vec3(0.0f, -kShinLength, 0.0f),
    glm::vec3(kHipHalfWidth, -kHipDrop, 0.0f),           // right thigh
    glm::vec3(0.0f, -kThighLength, 0.0f),
    glm::vec3(0.0f, -kShinLength, 0.0f),
};

} // namespace tb::figure
