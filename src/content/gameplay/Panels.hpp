#pragma once

#include "content/gameplay/Stage.hpp"

namespace tb::gameplay {

// The fight's screens: bars, names, clock and portraits; the on-screen controls (joystick,
// punch, kick, block, dodge) and the exchange buttons (combo, hammer, object, partner);
// the pause button; the end-of-round screen and counter; the pause, win, fail and rating
// panels; and the behaviours behind them (UI, LevelSelection) with the music. Needs the
// match and combo managers; fills `stage.canvas`, `ui` and `levelSelection`.
void buildPanels(Stage& stage);

} // namespace tb::gameplay
