#include "fight/IKControl.hpp"

namespace tb {
namespace {

constexpr float kFadeInPerFrame = 0.02f;
constexpr float kFadeOutPerFrame = 0.4f;
constexpr float kLookWeightShare = 0.3f; // of WeightValue

void reach(Animator& animator, IkGoal goal, const Object& target, float weight)
{
    animator.setIkPositionWeight(goal, weight);
    animator.setIkRotationWeight(goal, weight);
    animator.setIkPosition(goal, target.transform().position());
    animator.setIkRotation(goal, target.transform().rotation());
}

} // namespace

void IKControl::start() { animator = object().get<Animator>(); }

// The fade is per frame, not per second. The clamp comes a frame after the bound is
// crossed, so a fade-out from 1 dips below 0 on its third frame and rests on the fourth.
void IKControl::update()
{
    if (ikActive) {
        if (WeightValue < 1.0f)
            WeightValue += kFadeInPerFrame;
        else
            WeightValue = 1.0f;
    } else {
        if (WeightValue > 0.0f)
            WeightValue -= kFadeOutPerFrame;
        else
            WeightValue = 0.0f;
    }
}

void IKControl::onAnimatorIk(int /*layer*/)
{
    if (!animator)
        return;
    if (lookObj) {
        animator->setLookAtWeight(WeightValue * kLookWeightShare);
        animator->setLookAtPosition(lookObj->transform().position());
    }
    if (rightHandObj)
        reach(*animator, IkGoal::RightHand, *rightHandObj, WeightValue);
    if (leftHandObj)
        reach(*animator, IkGoal::LeftHand, *leftHandObj, WeightValue);
}

} // namespace tb
