#pragma once

namespace tb {

class Scene;

// Fills the fight scene "GamePlay": the line-up and entry sequences, then the fight itself
// (roster, arena, wrestlers, exchanges, cameras, panels), hidden until the entry hands over.
void buildGamePlay(Scene& scene);

} // namespace tb
