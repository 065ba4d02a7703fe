#pragma once

namespace tb {

class Scene;

// Advances every enabled animation controller of the loaded scene.
class Animation {
public:
    void advance(Scene& scene, float dt);
    // The inverse-kinematics pass after the controllers moved.
    void solveIk(Scene& scene);
};

} // namespace tb
