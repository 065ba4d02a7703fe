#pragma once

#include "platform/Operations.hpp"
#include "platform/anim/AnimClip.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tb {

// Authors a clip in code:
//
//     auto jab = AnimClipBuilder("Jab", 0.8f).frameRate(30)
//                    .event(0.25f, "SetDamage", OpArg::ofFloat(4)).event(0.3f, "HitReact", OpArg::ofInt(1))
//                    .curve("Attacking", {{0.0f, 1.0f}, {0.7f, 1.0f}, {0.8f, 0.0f}})
//                    .rootMotion(0.4f).build();
//
// Events and keys may be given in any order. Mistakes (a length of 0, an event past the end)
// are kept on the clip and reported when a graph that plays it is assigned.
class AnimClipBuilder {
public:
    AnimClipBuilder(std::string name, float lengthSeconds);

    AnimClipBuilder& frameRate(float framesPerSecond);
    AnimClipBuilder& loop(bool looping = true);
    AnimClipBuilder& event(float timeSeconds, std::string operation, OpArg argument = {});
    AnimClipBuilder& rootMotion(float forwardMetresPerSecond, float sidewaysMetresPerSecond = 0.0f,
                                float yawDegreesPerSecond = 0.0f);
    AnimClipBuilder& curve(std::string parameter, std::vector<AnimCurveKey> keys);
    AnimClipBuilder& pose(float timeSeconds, Pose pose);

    std::shared_ptr<const AnimClip> build() const;

private:
    std::string name_;
    float length_ = 1.0f;
    float frameRate_ = 30.0f;
    bool loop_ = false;
    std::vector<AnimEvent> events_;
    RootMotion rootMotion_;
    std::vector<AnimCurve> curves_;
    std::vector<PoseKey> poseKeys_;
};

} // namespace tb
