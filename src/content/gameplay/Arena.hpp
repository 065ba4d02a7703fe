#pragma once

#include "content/gameplay/Stage.hpp"

namespace tb::gameplay {

// The arena: the ring with its mat, posts and ropes (the match manager's `cage`), the crowd
// with their moods, the hammer in the ring and the chair, table and stair by it, the
// round-end marks, the tag spots, the presence volume, and the two ring entry points.
// Fills `stage.arena` and the combo manager's arena references.
void buildArena(Stage& stage);

} // namespace tb::gameplay
