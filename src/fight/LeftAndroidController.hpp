#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/PointerHandler.hpp"

#include <glm/glm.hpp>

namespace tb {

// The floating virtual joystick of the mobile controls: the ring and knob follow the finger
// and publish a stick direction that the match manager turns into the fighter's movement.
// Screen positions are in reference canvas units.
class LeftAndroidController : public Behaviour, public PointerHandler {
public:
    static inline Ref<LeftAndroidController> LeftController;

    Ref<Object> JoyStickBackground;
    Ref<Object> JoyStick;
    Ref<Object> JoyStickB; // marker of the ring's rest position
    Ref<Object> joys;      // marker of the knob's rest position
    float MaxStickDistance = 100.0f;
    float JoyStickBackgroundScaleFactor = 1.0f;
    float JoyStickScaleFactor = 1.0f;
    glm::vec3 PointerDownPosition{0.0f};
    glm::vec3 PointerDragPosition{0.0f};
    glm::vec3 FinalDirection{0.0f};

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void awake() override;
    void start() override;

private:
    void JoyStickSetup();
    void JoyStickEnabler(bool Enable);
};

} // namespace tb
