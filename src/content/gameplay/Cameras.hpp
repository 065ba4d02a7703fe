#pragma once

#include "content/gameplay/Stage.hpp"

namespace tb::gameplay {

// The fight's cameras: the rig (CameraRig) carrying the holder the match manager eases
// between its poses, the holder the rig shakes, and the main camera ("MainCamera") with its
// round-end trigger, its circling (off) and the tweeners the round end and tag calls drive;
// and the camera pivot whose "Zoom" switches framings. Fills `stage.rig`, `rigObject` and
// `mainCamera`, and the camera fields of the match and combo managers.
void buildCameras(Stage& stage);

} // namespace tb::gameplay
