/*
 * Steps a scene's controllers in two passes, one that advances them by a time step and one that
 * runs their inverse kinematics. The controllers and their running marks lie in parallel lists,
 * and both passes go from mark to mark in joining order. A controller that leaves during a pass
 * becomes a null hole, so the indices in use stay put until the outermost pass ends and compact
 * closes the holes.
 */
#include "platform/anim/Animation.hpp"

#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"

#include <algorithm>

namespace tb {

void Animation::add(Animator& animator)
{
    controllers_.push_back(&animator);
    running_.resize(controllers_.size());
    running_.mark(controllers_.size() - 1, animator.running());
}

void Animation::remove(Animator& animator)
{
    const auto it = std::find(controllers_.begin(), controllers_.end(), &animator);
    if (it == controllers_.end())
        return;
    const auto at = static_cast<std::size_t>(it - controllers_.begin());
    if (passes_ > 0) {
        *it = nullptr;
        running_.mark(at, false);
        ++holes_;
    } else {
        controllers_.erase(it);
        running_.erase(at);
    }
}

void Animation::runningChanged(Animator& animator)
{
    const auto it = std::find(controllers_.begin(), controllers_.end(), &animator);
    if (it != controllers_.end())
        running_.mark(static_cast<std::size_t>(it - controllers_.begin()), animator.running());
}

void Animation::compact()
{
    if (passes_ > 0 || holes_ == 0)
        return;
    // Going from the back, an erase shifts only slots that were already checked.
    for (std::size_t i = controllers_.size(); i-- > 0;)
        if (!controllers_[i]) {
            controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
            running_.erase(i);
        }
    holes_ = 0;
}

void Animation::advance(Scene& scene, float dt)
{
    ++passes_;
    // Controllers that join during the pass (copies made by an event) start next frame.
    const std::size_t count = controllers_.size();
    for (std::size_t i = running_.next(0); i < count; i = running_.next(i + 1)) {
        Animator* a = controllers_[i];
        // Tested right before the call, because a handler run by an earlier controller can disable
        // this one in the same pass.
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
