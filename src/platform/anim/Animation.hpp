#pragma once

#include "platform/RunningMarks.hpp"

#include <cstddef>
#include <vector>

namespace tb {

class Animator;
class Scene;

// The animation step of the frame. Controllers join and leave through their component
// hooks; each frame every enabled controller on an active object of the loaded scene
// advances by the game's delta time times its own speed, in the order the controllers
// joined (see Animator for what a step does), and then the inverse-kinematics pass calls
// onAnimatorIk(0) on the enabled behaviours of each such controller's object.
class Animation {
public:
    void advance(Scene& scene, float dt);
    void solveIk(Scene& scene);

    std::size_t controllerCount() const { return controllers_.size() - holes_; }

private:
    friend class Animator;

    void add(Animator& animator);
    void remove(Animator& animator);
    // The controller was just enabled or disabled.
    void runningChanged(Animator& animator);
    void compact();

    std::vector<Animator*> controllers_; // null where one left during a pass
    RunningMarks running_;               // parallel to controllers_
    std::size_t holes_ = 0;
    int passes_ = 0;
};

} // namespace tb
