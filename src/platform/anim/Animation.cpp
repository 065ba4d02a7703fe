#include "platform/anim/Animation.hpp"

#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"

#include <algorithm>

namespace tb {

void Animation::add(Animator& animator) { controllers_.push_back(&animator); }

void Animation::remove(Animator& animator)
{
    const auto it = std::find(controllers_.begin(), controllers_.end(), &animator);
    if (it == controllers_.end())
        return;
    if (passes_ > 0) {
        *it = nullptr;
        ++holes_;
    } else {
        controllers_.erase(it);
    }
}

void Animation::compact()
{
    if (passes_ > 0 || holes_ == 0)
        return;
    std::erase(controllers_, nullptr);
    holes_ = 0;
}

void Animation::advance(Scene& scene, float dt)
{
    ++passes_;
    // Controllers that join during the pass (copies made by an event) start next frame.
    const std::size_t count = controllers_.size();
    for (std::size_t i = 0; i < count; ++i) {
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
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = controllers_[i];
        if (a && &a->scene() == &scene && a->isActiveAndEnabled())
            a->solveIk();
    }
    --passes_;
    compact();
}

} // namespace tb
