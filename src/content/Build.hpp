#pragma once

namespace tb {

class World;

// Adds every scene of the game to the world, in build order (index 0 first).
void addBuild(World& world);

} // namespace tb
