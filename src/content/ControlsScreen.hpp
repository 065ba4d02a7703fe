#pragma once

#include "platform/Object.hpp"
#include "platform/Scene.hpp"

namespace tb {

class ClickSound;
class ControlsEditor;

// What the CONTROLS screen shows behind the fight's controls: a still of the ring (the menu),
// or the paused ring itself, seen through a light veil (the fight).
enum class ControlsBackdrop { RingStill, PausedRing };

// The CONTROLS screen, built the same for the settings and for the fight's pause panel: a
// canvas over every other one, hidden until its editor's "Open". Its buttons click with
// `click` when one is given. Returns the editor, which the caller binds a CONTROLS button to
// (and, in the fight, hands the fight's own controls and screen).
ControlsEditor& buildControlsScreen(Scene& scene, Object* parent, ControlsBackdrop backdrop, ClickSound* click);

} // namespace tb
