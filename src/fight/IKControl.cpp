#include "fight/IKControl.hpp"

#include "platform/PerFrame.hpp"
#include "platform/World.hpp"

namespace tb {
namespace {

constexpr float kFadeInPerFrame = 0.02f;  // of full weight, per frame at 60 frames a second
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

// The clamp comes a frame after the bound is crossed, so at 60 frames a second a fade-out
// from 1 dips below 0 on its third frame and rests on the fourth.
void IKControl::update()
{
    const float frames = perFrame::frames(world().time().deltaTime());
    if (ikActive) {
        if (WeightValue < 1.0f)
            WeightValue += kFadeInPerFrame * frames;
        else
            WeightValue = 1.0f;
    } else {
        if (WeightValue > 0.0f)
            WeightValue -= kFadeOutPerFrame * frames;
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
