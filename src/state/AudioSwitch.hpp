#pragma once

#include "platform/Object.hpp"
#include "platform/audio/AudioClip.hpp"

#include <glm/glm.hpp>

#include <string_view>

namespace tb {

class World;

// The "Music" and "Sound" switches act by enabling or disabling audio sources: a source is
// enabled exactly when its key reads "On". Applies `key` to the source on `holder`; false when
// the holder or its source is missing.
bool applyAudioSwitch(World& world, const Ref<Object>& holder, std::string_view key);

// Switches the source on `holder` on or off whatever the keys say; false when it is missing.
bool setAudioSource(const Ref<Object>& holder, bool on);

// A sound effect at a point in the world. Such one-shots belong to no audio source, so the
// "Sound" switch reaches them here: they play only while it reads "On".
void playEffectAt(World& world, const ClipRef& clip, const glm::vec3& position, float volume);

} // namespace tb
