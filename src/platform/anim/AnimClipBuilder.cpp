/*
 * Collects a clip's settings, events, curves and pose keys through chained calls, then assembles
 * them into an immutable clip. The chained calls store what they are given unchecked; checking,
 * clamping and sorting wait for `build`. There, a bad value is replaced or moved into range and a
 * message is stored on the clip, so the caller receives a clip even when the authoring has
 * mistakes.
 */
#include "platform/anim/AnimClipBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

constexpr float kFallbackLengthSeconds = 1.0f;
constexpr float kFallbackFramesPerSecond = 30.0f;

std::string seconds(float s)
{
    std::string text = std::to_string(s);
    while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
    return text + " s";
}

} // namespace

AnimClipBuilder::AnimClipBuilder(std::string name, float lengthSeconds)
    : name_(std::move(name)), length_(lengthSeconds)
{
}

AnimClipBuilder& AnimClipBuilder::frameRate(float framesPerSecond)
{
    frameRate_ = framesPerSecond;
    return *this;
}

AnimClipBuilder& AnimClipBuilder::loop(bool looping)
{
    loop_ = looping;
    return *this;
}

AnimClipBuilder& AnimClipBuilder::event(float timeSeconds, std::string operation, OpArg argument)
{
    events_.push_back(AnimEvent{timeSeconds, std::move(operation), std::move(argument)});
    return *this;
}

AnimClipBuilder& AnimClipBuilder::rootMotion(float forwardMetresPerSecond, float sidewaysMetresPerSecond,
                                              float yawDegreesPerSecond)
{
    rootMotion_ = RootMotion{forwardMetresPerSecond, sidewaysMetresPerSecond, yawDegreesPerSecond};
    return *this;
}

AnimClipBuilder& AnimClipBuilder::curve(std::string parameter, std::vector<AnimCurveKey> keys)
{
    curves_.push_back(AnimCurve{std::move(parameter), std::move(keys)});
    return *this;
}

AnimClipBuilder& AnimClipBuilder::pose(float timeSeconds, Pose pose)
{
    poseKeys_.push_back(PoseKey{timeSeconds, pose});
    return *this;
}

// Works on copies of the builder's lists, so the builder is unchanged and can build again.
std::shared_ptr<const AnimClip> AnimClipBuilder::build() const
{
    // The constructor is private and open only to this friend class, so std::make_shared could not
    // call it.
    std::shared_ptr<AnimClip> clip(new AnimClip());
    clip->name_ = name_;
    clip->loop_ = loop_;
    clip->rootMotion_ = rootMotion_;
    const std::string what = "Clip '" + name_ + "'";

    clip->length_ = length_;
    // Written as a negated comparison so that NaN fails it too; the finite test catches infinity.
    if (!(length_ > 0.0f) || !std::isfinite(length_)) {
        clip->problems_.push_back(what + " has a length of " + seconds(length_) + "; give it a length above 0");
        clip->length_ = kFallbackLengthSeconds;
    }
    clip->frameRate_ = frameRate_;
    if (!(frameRate_ > 0.0f) || !std::isfinite(frameRate_)) {
        clip->problems_.push_back(what + " has a frame rate of " + std::to_string(frameRate_) +
                                  "; give it a frame rate above 0");
        clip->frameRate_ = kFallbackFramesPerSecond;
    }
    // Taken after the fallback, so the times below are clamped against a length that is positive
    // and finite.
    const float length = clip->length_;
    const auto clampTime = [&](float t, const std::string& thing) {
        if (t >= 0.0f && t <= length)
            return t;
        clip->problems_.push_back(what + " has " + thing + " at " + seconds(t) + ", outside its length of " +
                                  seconds(length) + "; move it into the clip");
        // In a 0.8 s clip, 1.2 becomes 0.8 and -0.1 becomes 0. NaN and the infinities become 0.
        return std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, length);
    };

    clip->events_ = events_;
    for (AnimEvent& e : clip->events_) {
        e.time = clampTime(e.time, "event '" + e.operation + "'");
        if (e.operation.empty())
            clip->problems_.push_back(what + " has an event at " + seconds(e.time) + " without an operation name");
    }
    // Sorting follows clamping, because clamping can change times. The stable sort keeps events
    // that share a time in the order they were added.
    std::stable_sort(clip->events_.begin(), clip->events_.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });

    clip->curves_ = curves_;
    for (AnimCurve& c : clip->curves_) {
        if (c.keys.empty())
            clip->problems_.push_back(what + " has no keys on its curve for '" + c.parameter + "'; key it or drop it");
        // Curve keys are sorted but not clamped, so a key may lie outside the clip and still shape
        // the interpolation inside it.
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const AnimCurveKey& a, const AnimCurveKey& b) { return a.time < b.time; });
    }

    clip->poseKeys_ = poseKeys_;
    for (PoseKey& k : clip->poseKeys_)
        k.time = clampTime(k.time, "a pose key");
    std::stable_sort(clip->poseKeys_.begin(), clip->poseKeys_.end(),
                     [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
    return clip;
}

} // namespace tb
