#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/tween/FovTweener.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace tb {

// The run entry: the player's side walks in under `_Camera`, then, after a fade, the
// opponents under `_camera2`. The figures' `Victory` behaviours move the cameras and close
// each half as the figures pass the marker volumes.
class ThirdCutManager : public Behaviour {
public:
    static inline Ref<ThirdCutManager> t_Instance;

    std::vector<Ref<Object>> Player; // by wrestler index; each with an Animator and a Victory
    std::vector<Ref<Object>> Enemy;  // named "E1".."E11"; each with an Animator and a Victory
    Ref<Object> PP1;
    Ref<Object> PP2;
    Ref<Object> EP1;
    Ref<Object> EP2;
    Ref<Object> fade;
    Ref<Object> _Camera;  // the player's side; a Camera with its scene tweeners
    Ref<Object> _camera2; // the opponents'; a Camera with its scene tweeners

    // The view last chosen, -1 before the first; the figures' volumes move it on too.
    int counter = -1;

    static void declare(Operations& ops);

    void WaitingforCall();
    void YouEntry();
    void EnemyEntry();
    void CameraMovementManagerPlayer();
    void CameraMovementManagerEnemy();
    void Fade();
    void Wait();
    void WaitForPlay();

protected:
    void awake() override;
    void start() override;

private:
    bool seedCameraPath(const Ref<Object>& from);
    bool enableWalks(bool on);
    void moveCamera(const Ref<Object>& camera, bool playerSide);

    glm::vec3 lastToPos{0.0f};
    glm::vec3 lastToRot{0.0f};
    float lastFOV = 0.0f;
    Ref<RotationTweener> rot;
    Ref<PositionTweener> pos;
    Ref<FovTweener> fov;
    int count = 0;
};

} // namespace tb
