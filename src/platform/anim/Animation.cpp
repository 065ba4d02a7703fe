#include "platform/anim/Animation.hpp"

#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"

#include <algorithm>

namespace tb {

void Animation::add(Animator& animator)
{
    animator.place_ = controllers_.size();
    controllers_.push_back(&animator);
    running_.resize(controllers_.size());
    running_.mark(animator.place_, animator.running());
}

bool Animation::holds(const Animator& animator) const
{
    return animator.place_ < controllers_.size() && controllers_[animator.place_] == &animator;
}

void Animation::remove(Animator& animator)
{
    if (!holds(animator))
        return;
    const std::size_t at = animator.place_;
    animator.place_ = static_cast<std::size_t>(-1);
    running_.mark(at, false);
    if (passes_ > 0) {
        controllers_[at] = nullptr;
        ++holes_;
    } else {
        controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(at));
        place();
    }
}

void Animation::runningChanged(Animator& animator)
{
    if (holds(animator))
        running_.mark(animator.place_, animator.running());
}

void Animation::compact()
{
    if (passes_ > 0 || holes_ == 0)
        return;
    std::erase(controllers_, nullptr);
    holes_ = 0;
    place();
}

void Animation::place()
{
    running_.assign(controllers_.size());
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        controllers_[i]->place_ = i;
        running_.mark(i, controllers_[i]->running());
    }
}

void Animation::advance(Scene& scene, float dt)
{
    ++passes_;
    // Controllers that join during the pass (copies made by an event) start next frame.
    const std::size_t count = controllers_.size();
    for (std::size_t i = running_.next(0); i < count; i = running_.next(i + 1)) {
        Animator* a = controllers_[i];
        if (a && &a->scene() == &scene && a->isActiveAndEnabled())
            a->advance(dt);
    }
    --passes_;
    compact();
}

void Animation::solveIk(Scene& scene)
{
    ++passes_;
    const std::size_t count = controllers_.size();
    for (std::size_t i = running_.next(0); i < count; i = running_.next(i + 1)) {
        Animator* a = controllers_[i];
        if (a && &a->scene() == &scene && a->isActiveAndEnabled())
            a->solveIk();
    }
    --passes_;
    compact();
}

} // namespace tb
