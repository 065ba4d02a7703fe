/*
 * Turns play time into clip time and samples a clip at that time: curves interpolate linearly,
 * poses blend between neighbouring keys. The searches assume keys sorted by time, which the
 * builder's build step ensures.
 */
#include "platform/anim/AnimClip.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

float AnimCurve::sample(float time) const
{
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The two end tests leave a time strictly between the first and last keys, so `next` is
    // neither the first key nor the end.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimCurveKey& k) { return t < k.time; });
    const AnimCurveKey& b = *next;
    const AnimCurveKey& a = *(next - 1);
    const float span = b.time - a.time;
    return span > 0.0f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
}

float AnimClip::localTime(double stateTime, bool looping) const
{
    if (stateTime <= 0.0)
        return 0.0f;
    if (!looping)
        return static_cast<float>(std::min(stateTime, static_cast<double>(length_)));
    // A looping clip 0.8 s long played for 2.0 s shows 0.4 s; at exactly 0.8 s it shows 0.
    return static_cast<float>(std::fmod(stateTime, static_cast<double>(length_)));
}

Pose AnimClip::samplePose(float time, bool looping) const
{
    if (poseKeys_.empty())
        return Pose{};
    const PoseKey& first = poseKeys_.front();
    const PoseKey& last = poseKeys_.back();
    if (poseKeys_.size() == 1)
        return first.pose;
    if (time >= first.time && time <= last.time) {
        const auto next = std::upper_bound(poseKeys_.begin(), poseKeys_.end(), time,
                                           [](float t, const PoseKey& k) { return t < k.time; });
        if (next == poseKeys_.end())
            return last.pose;
        const PoseKey& a = *(next - 1);
        const float span = next->time - a.time;
        return span > 0.0f ? Pose::blend(a.pose, next->pose, (time - a.time) / span) : next->pose;
    }
    if (!looping)
        return time < first.time ? first.pose : last.pose;
    // Between the last key and the first key of the next pass.
    const float gap = first.time + length_ - last.time;
    // With keys at 0.1 and 0.8 in a 1 s clip, the gap is 0.3; time 0.9 is 0.1 into it, time 0.05
    // is 0.25.
    const float into = time > last.time ? time - last.time : time + length_ - last.time;
    return gap > 0.0f ? Pose::blend(last.pose, first.pose, into / gap) : first.pose;
}

} // namespace tb
