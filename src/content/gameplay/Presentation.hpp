#pragma once

#include "content/gameplay/Stage.hpp"

namespace tb::gameplay {

// Before the fight: the line-up with the entry choice and its confirmation screen, the entry
// dispatcher, and the three entry sequences (dance, car, run), each with its camera, music,
// skip button and, where it fades, its fade. Each entry ends by handing over to the fight's
// root on its own. Needs `stage.gameplay`.
void buildPresentation(Stage& stage);

} // namespace tb::gameplay
