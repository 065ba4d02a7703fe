#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/anim/Animator.hpp"

namespace tb {

// Bends a fighter's hands and head toward target points with a weight that fades in and out.
class IKControl : public Behaviour {
public:
    float WeightValue = 0.0f;
    Ref<Animator> animator;
    bool ikActive = false;
    Ref<Object> rightHandObj;
    Ref<Object> leftHandObj;
    Ref<Object> lookObj;

protected:
    void start() override;
    void update() override;
    void onAnimatorIk(int layer) override;
};

} // namespace tb
