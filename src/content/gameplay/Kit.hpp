#pragma once

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/AnimClip.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/anim/AnimGraph.hpp"
#include "platform/anim/Pose.hpp"

#include <glm/glm.hpp>

#include <vector>
#include <memory>
#include <string>

// Small helpers shared by the builders of the fight scene: marker objects and clips.
namespace tb::gameplay {

using ClipPtr = std::shared_ptr<const AnimClip>;
using GraphPtr = std::shared_ptr<const AnimGraph>;

// Frame rate of every clip of the fight scene.
inline constexpr float kClipFrameRate = 30.0f;

// An empty child marker at a local position (metres) and local angles (degrees).
Object& marker(Scene& scene, Object& parent, const std::string& name, glm::vec3 local, glm::vec3 degrees = glm::vec3(0.0f));

// A clip at the scene's frame rate whose pose keys are spread evenly over its length.
AnimClipBuilder posed(const std::string& name, float seconds, const std::vector<Pose>& keys, bool looping);

// A looping clip without events: an idle, a walk, a hold. Root motion in metres per second,
// forward and to the right.
ClipPtr loopClip(const std::string& name, float seconds, const std::vector<Pose>& keys, float forward = 0.0f,
                 float sideways = 0.0f);
// A clip that plays once and holds its last key.
ClipPtr onceClip(const std::string& name, float seconds, const std::vector<Pose>& keys, float forward = 0.0f);

} // namespace tb::gameplay
