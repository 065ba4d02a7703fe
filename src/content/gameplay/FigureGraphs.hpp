#pragma once

#include "content/gameplay/Kit.hpp"

// Graphs of everything in the fight scene that is not a fighter or a combo double.
namespace tb::gameplay::figures {

inline constexpr float kRunEntryWalkSpeed = 2.0f; // metres per second of the run entry's walk

GraphPtr lineUp();        // line-up and entry figures: a proud idle
GraphPtr dancer();        // the dance entry
GraphPtr waiting();       // a tag partner waiting on the apron
GraphPtr crowd();         // "Clap", "animID", "Celebrate"
GraphPtr runEntryWalker(); // walks in, climbs on "StairUp", then poses
GraphPtr mainCamera();    // the trigger "RoundEnd"
GraphPtr cameraPivot();   // the int "Zoom": 1 fight framing, 2 exchange framing
GraphPtr cage();          // the ropes sway once the round is on

} // namespace tb::gameplay::figures
