#include "platform/tween/Tweener.hpp"

#include "platform/World.hpp"

#include <algorithm>

namespace tb {
namespace {

// Frame times added up in floating point may fall a hair short of the duration.
constexpr double kLandingToleranceSeconds = 1e-5;

} // namespace

void Tweener::reset()
{
    elapsed_ = 0.0;
    startFrame_ = world().time().frameCount();
    begun_ = false;
    finished_ = false;
}

void Tweener::restart()
{
    if (!enabled()) {
        setEnabled(true); // starts in onEnable once it runs
        if (!isActiveAndEnabled())
            finished_ = false;
        return;
    }
    reset();
}

float Tweener::progress() const
{
    if (finished_)
        return 1.0f;
    if (duration <= 0.0f)
        return 0.0f;
    return std::clamp(static_cast<float>(elapsed_ / duration), 0.0f, 1.0f);
}

void Tweener::onEnable() { reset(); }

void Tweener::update()
{
    if (!ready())
        return;
    if (!begun_) {
        begun_ = true;
        captureStart();
    }
    if (world().time().frameCount() != startFrame_)
        elapsed_ += world().time().deltaTime();
    const bool landed = elapsed_ + kLandingToleranceSeconds >= static_cast<double>(duration);
    apply(landed ? 1.0f : ease(easing, static_cast<float>(elapsed_ / duration)));
    if (landed) {
        finished_ = true;
        setEnabled(false);
    }
}

} // namespace tb
