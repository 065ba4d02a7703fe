#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

class FKManage;
class TouchLayout;

// Moves the rig of the fight camera: across the fighters during the real-time fight, stood
// back far enough to show them both in the part of the screen the controls leave free (the
// lens shifted toward it); on the combo doubles during scripted exchanges, toward
// the victim during object attacks.
class CameraRig : public Behaviour {
public:
    Ref<Object> Player;
    Ref<Object> Enemy;
    float MoveSpeed = 0.2f;  // fraction of the remaining distance per frame at 60 frames a second
    float ShakeTimer = -1.0f; // below 0 until the first shake: the holder eases to rest
    float ShakeAmount = 0.0f;
    Ref<FKManage> GameSets;
    Ref<Object> GameCamera;
    Ref<Object> MainCamHolder;
    bool isRotate = false;
    // The fight's controls: the part of the screen they leave free frames the fighters.
    Ref<TouchLayout> Controls;

    void ShakeCamera(float ShakePwr, float ShakeDur);

protected:
    void start() override;
    void update() override;

private:
    // The framing of the pair on stage; false when a missing reference ends the frame's work.
    bool frame();
    Routine rotationHold();
};

} // namespace tb
