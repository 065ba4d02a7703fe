#include "content/gameplay/Kit.hpp"

namespace tb::gameplay {

Object& marker(Scene& scene, Object& parent, const std::string& name, glm::vec3 local, glm::vec3 degrees)
{
    Object& m = scene.create(name, &parent);
    m.transform().setLocalPosition(local);
    m.transform().setLocalEulerAngles(degrees);
    return m;
}

AnimClipBuilder posed(const std::string& name, float seconds, const std::vector<Pose>& keys, bool looping)
{
    AnimClipBuilder clip(name, seconds);
    clip.frameRate(kClipFrameRate).loop(looping);
    // A loop blends its last key back to its first, so its keys share the length evenly; a
    // clip that plays once lands on its last key at its end.
    const float count = static_cast<float>(keys.size());
    const float spans = looping ? count : count - 1.0f;
    float index = 0.0f;
    for (const Pose& key : keys) {
        const float at = spans > 0.0f ? seconds * index / spans : 0.0f;
        clip.pose(at, key);
        index += 1.0f;
    }
    return clip;
}

ClipPtr loopClip(const std::string& name, float seconds, const std::vector<Pose>& keys, float forward, float sideways)
{
    AnimClipBuilder clip = posed(name, seconds, keys, true);
    if (forward != 0.0f || sideways != 0.0f)
        clip.rootMotion(forward, sideways);
    return clip.build();
}

ClipPtr onceClip(const std::string& name, float seconds, const std::vector<Pose>& keys, float forward)
{
    AnimClipBuilder clip = posed(name, seconds, keys, false);
    if (forward != 0.0f)
        clip.rootMotion(forward);
    return clip.build();
}

} // namespace tb::gameplay
