#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/tween/FovTweener.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace tb {

// The car entry: the car drives its path while the camera moves through six views for the
// player's side and again for the opponents'; the second fade hands over to the fight.
// `EnemyEntry`, `CameraMovementManager` and `Fade` are called by events along the car's path.
class CutSceneManager : public Behaviour {
public:
    std::vector<Ref<Object>> Player; // by wrestler index
    std::vector<Ref<Object>> Enemy;  // named "E1".."E11"
    Ref<Object> PP1;
    Ref<Object> PP2;
    Ref<Object> EP1;
    Ref<Object> EP2;
    Ref<Object> fade;
    Ref<Object> _Camera; // carries a Camera and its scene position, rotation and field-of-view tweeners
    Ref<Object> car;     // carries the path follower

    static void declare(Operations& ops);

    void YouEntry();
    void EnemyEntry();
    void CameraMovementManager();
    void Fade();
    void WaitingForOn();
    void Wait();
    void WaitForPlay();

protected:
    void start() override;

private:
    bool seedCameraPath();

    int count = 0;
    int counter = -1;
    glm::vec3 lastToPos{0.0f};
    glm::vec3 lastToRot{0.0f};
    float lastFOV = 0.0f;
    Ref<RotationTweener> rot;
    Ref<PositionTweener> pos;
    Ref<FovTweener> fov;
};

} // namespace tb
