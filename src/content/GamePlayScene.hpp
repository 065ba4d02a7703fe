#pragma once

namespace tb {

class Scene;

// Fills the fight scene "GamePlay": the line-up and entry sequences, then the fight itself
// (roster, arena, wrestlers, exchanges, cameras, panels), hidden until the entry hands over.
void buildGamePlay(Scene& scene);
// Fills the training room "Training": the same fight, shown at once, with a dummy to practise
// on, the player's last presses and each blow's damage, and a way back to the mode screen.
void buildTraining(Scene& scene);

} // namespace tb
