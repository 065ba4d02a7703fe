#pragma once

#include "platform/World.hpp"
#include "state/SceneNames.hpp" // the scene names a front-end starts from

#include <array>
#include <string_view>

namespace tb {

// A scene of the build and the function that fills it.
struct SceneEntry {
    std::string_view name;
    void (*build)(Scene&);
};

// The game's scenes in build order; the splash is build index 0.
const std::array<SceneEntry, scenes::BuildOrder.size()>& buildList();

// Adds every scene of the game to the world, in build order (index 0 first).
void addBuild(World& world);

} // namespace tb
