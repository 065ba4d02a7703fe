#pragma once

#include "platform/Operations.hpp"
#include "platform/anim/Pose.hpp"

#include <string>
#include <vector>

namespace tb {

// At `time` seconds into the clip, the named operation is called on every behaviour of the
// playing object that declares it, with `argument`.
struct AnimEvent {
    float time = 0.0f;
    std::string operation;
    OpArg argument;
};

struct AnimCurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

// Keyed values over clip time that drive one float parameter of the controller.
struct AnimCurve {
    std::string parameter;
    std::vector<AnimCurveKey> keys; // in time order

    // Linear between keys; the first and last values hold outside them; 0 without keys.
    float sample(float time) const;
};

struct PoseKey {
    float time = 0.0f;
    Pose pose;
};

// Movement of the figure while the clip plays, per second of clip time, in the object's own
// frame: metres forward and sideways, and a turn about the vertical axis.
struct RootMotion {
    float forward = 0.0f;
    float sideways = 0.0f; // positive to the object's right
    float yaw = 0.0f;      // degrees per second, positive turns toward the object's right
};

// An animation clip: immutable once built (AnimClipBuilder), shared by every graph state
// that plays it. Times are seconds of clip time.
class AnimClip {
public:
    const std::string& name() const { return name_; }
    float length() const { return length_; }
    float frameRate() const { return frameRate_; }
    // Whether a state playing this clip loops, unless the state says otherwise.
    bool loop() const { return loop_; }
    const std::vector<AnimEvent>& events() const { return events_; } // in time order
    const RootMotion& rootMotion() const { return rootMotion_; }
    const std::vector<AnimCurve>& curves() const { return curves_; }
    const std::vector<PoseKey>& poseKeys() const { return poseKeys_; } // in time order
    // Authoring mistakes found while building, reported when a graph using the clip is assigned.
    const std::vector<std::string>& problems() const { return problems_; }

    // The clip time shown after `stateTime` seconds of play: wrapped when looping, held at
    // the ends otherwise.
    float localTime(double stateTime, bool looping) const;
    // Spherical interpolation between the keys around `time`; a looping clip blends from its
    // last key back to its first. The rest pose without keys.
    Pose samplePose(float time, bool looping) const;

private:
    friend class AnimClipBuilder;
    AnimClip() = default;

    std::string name_;
    float length_ = 1.0f;
    float frameRate_ = 30.0f;
    bool loop_ = false;
    std::vector<AnimEvent> events_;
    RootMotion rootMotion_;
    std::vector<AnimCurve> curves_;
    std::vector<PoseKey> poseKeys_;
    std::vector<std::string> problems_;
};

} // namespace tb
