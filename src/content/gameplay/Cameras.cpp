#include "content/gameplay/Cameras.hpp"

#include "ambience/RotateArounds.hpp"
#include "combo/ComboManager.hpp"
#include "content/gameplay/FigureGraphs.hpp"
#include "content/gameplay/Kit.hpp"
#include "fight/CameraRig.hpp"
#include "fight/FKManage.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/Easing.hpp"
#include "platform/tween/RotationTweener.hpp"

namespace tb::gameplay {
namespace {

// The holder's poses relative to the rig, which stands between the fighters and looks across
// the ring (the fighters' camera trackers turn it a quarter from their facing).
constexpr glm::vec3 kStartUpPosition{0.4f, 3.2f, -4.2f};  // before and after a round: wide
constexpr glm::vec3 kStartUpAngles{28.0f, 0.0f, 0.0f};
constexpr glm::vec3 kGamePosition{0.4f, 2.6f, -3.0f};     // during a round
constexpr glm::vec3 kGameAngles{24.0f, 0.0f, 0.0f};
constexpr float kFieldOfView = 45.0f;                     // degrees; the managers change it from here
constexpr float kNearClip = 0.3f;
constexpr float kGlideSeconds = 1.5f;                     // round-end and tag-call camera moves
constexpr float kRigShakeTimer = -1.0f;                   // at rest until the first blow
constexpr glm::vec3 kPivotPlace{0.0f, -10.0f, 0.0f};

} // namespace

void buildCameras(Stage& stage)
{
    Scene& scene = stage.scene;
    Object& rigObject = scene.create("CameraRig", stage.gameplay);
    rigObject.transform().setPosition(glm::vec3(0.0f, layout::kMatHeight, 0.0f));
    CameraRig& rig = rigObject.add<CameraRig>();
    rig.ShakeTimer = kRigShakeTimer;

    Object& store = marker(scene, rigObject, "CamStore", kStartUpPosition, kStartUpAngles);
    Object& holder = marker(scene, store, "MainCamHolder", glm::vec3(0.0f));
    Object& camera = marker(scene, holder, "Main Camera", glm::vec3(0.0f));
    camera.setTag(std::string(Camera::kMainCameraTag));
    Camera& lens = camera.add<Camera>();
    lens.fieldOfView = kFieldOfView;
    lens.nearClipPlane = kNearClip;
    camera.add<Animator>().setGraph(figures::mainCamera());
    RotateArounds& circling = camera.add<RotateArounds>();
    circling.target = rigObject;
    circling.setEnabled(false);
    PositionTweener& glide = camera.add<PositionTweener>();
    RotationTweener& turn = camera.add<RotationTweener>();
    glide.duration = turn.duration = kGlideSeconds;
    glide.easing = turn.easing = Easing::EaseInOut;
    glide.setEnabled(false);
    turn.setEnabled(false);

    rig.GameCamera = camera;
    rig.MainCamHolder = holder;

    Object& startUpRot = marker(scene, rigObject, "StartUpRot", kStartUpPosition, kStartUpAngles);
    Object& gameRot = marker(scene, rigObject, "GameRot", kGamePosition, kGameAngles);
    FKManage& match = *stage.match;
    match.CameraScript = rig;
    match.CamStore = store;
    match.StartUp = kStartUpPosition;
    match.StartUpRot = startUpRot;
    match.GamePos = kGamePosition;
    match.GameRot = gameRot;

    // The pivot only holds the framing's "Zoom"; it stands out of sight, under the ring.
    Object& pivot = marker(scene, *stage.gameplay, "CameraPivot", kPivotPlace);
    pivot.add<Animator>().setGraph(figures::cameraPivot());
    stage.combo->cameraPivot = pivot;
    stage.combo->_Camera = camera;

    stage.rig = &rig;
    stage.rigObject = &rigObject;
    stage.mainCamera = &camera;
}

} // namespace tb::gameplay
