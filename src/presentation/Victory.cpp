/*
 * Turns the marker volumes a walking figure enters into steps of the entry sequence. The volume's
 * tag picks the reaction and the figure's own tag picks the variant, so one component serves all
 * four figures. The stop volume places the figure, while the other two advance the counter on the
 * shared ThirdCutManager. The end volume also starts a timed routine: the player's leads to the
 * opponents' walk, the opponent's hands over to AllCutSceneManager.
 */
#include "presentation/Victory.hpp"

#include "platform/World.hpp"
#include "platform/anim/Animator.hpp"
#include "presentation/AllCutSceneManager.hpp"
#include "presentation/ThirdCutManager.hpp"

namespace tb {
namespace {

constexpr float kArrivalSeconds = 5.0f;    // from the end of a walk to the next step
constexpr float kFadeToOpponents = 2.0f;   // from the fade to the opponents' walk

constexpr const char* kStopVolume = "Stop";
constexpr const char* kCameraVolume = "CameraRot";
constexpr const char* kEndVolume = "Victory";
constexpr const char* kClimbParameter = "StairUp";

} // namespace

void Victory::declare(Operations& ops) { ops.on("PlaceObj", &Victory::PlaceObj); }

void Victory::onTriggerEnter(Object& other)
{
    if (other.compareTag(kStopVolume))
        PlaceObj();
    if (other.compareTag(kCameraVolume))
        cameraMarker();
    if (other.compareTag(kEndVolume))
        walkEnd();
}

void Victory::PlaceObj()
{
    Animator* animator = object().get<Animator>();
    if (!animator)
        return;
    // The flag is set before a place is looked up, so a figure with no place or another tag still
    // gets it but stays where it stands.
    animator->setBool(kClimbParameter, true);
    const Ref<Object>* place = nullptr;
    if (object().compareTag("P1") || object().compareTag("E1"))
        place = &entryPoint;
    else if (object().compareTag("P2") || object().compareTag("E2"))
        place = &entrSecond;
    if (!place || !*place)
        return;
    transform().setPosition((*place)->transform().position());
}

// The passage moves the view on once here and once more in the camera operation.
void Victory::cameraMarker()
{
    ThirdCutManager* manager = ThirdCutManager::t_Instance.get();
    if (!manager)
        return;
    // P2 and E2 fall through both tests, so a pair crossing the same volume counts once.
    if (object().compareTag("P1")) {
        manager->counter += 1;
        manager->CameraMovementManagerPlayer();
    } else if (object().compareTag("E1")) {
        manager->counter += 1;
        manager->CameraMovementManagerEnemy();
    }
}

void Victory::walkEnd()
{
    ThirdCutManager* manager = ThirdCutManager::t_Instance.get();
    if (!manager)
        return;
    if (object().compareTag("P1")) {
        manager->counter += 1;
        startRoutine(PlayerArrived());
    } else if (object().compareTag("E1")) {
        manager->counter += 1;
        startRoutine(OpponentArrived());
    }
}

Routine Victory::PlayerArrived()
{
    co_await seconds(kArrivalSeconds);
    // The manager is looked up again after each wait rather than kept across it. The fade comes 5
    // seconds after the walk's end, EnemyEntry at 7.
    if (ThirdCutManager* manager = ThirdCutManager::t_Instance.get())
        manager->Fade();
    co_await seconds(kFadeToOpponents);
    if (ThirdCutManager* manager = ThirdCutManager::t_Instance.get())
        manager->EnemyEntry();
}

Routine Victory::OpponentArrived()
{
    co_await seconds(kArrivalSeconds);
    if (AllCutSceneManager* dispatcher = AllCutSceneManager::all_Instance.get())
        dispatcher->GamePlay_RunCut();
}

} // namespace tb
