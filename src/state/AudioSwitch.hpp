#pragma once

#include "platform/Object.hpp"

#include <string_view>

namespace tb {

class World;

// The "Music" and "Sound" switches act by enabling or disabling audio sources: a source is
// enabled exactly when its key reads "On". Applies `key` to the source on `holder`; false when
// the holder or its source is missing.
bool applyAudioSwitch(World& world, const Ref<Object>& holder, std::string_view key);

// Switches the source on `holder` on or off whatever the keys say; false when it is missing.
bool setAudioSource(const Ref<Object>& holder, bool on);

} // namespace tb
