#pragma once

namespace tb {

class Scene;

// "Level Selection": a tab per mode, and per mode a sliding list of its ten level cards,
// unlocked as far as the player has won.
void buildLevelSelection(Scene& scene);

} // namespace tb
