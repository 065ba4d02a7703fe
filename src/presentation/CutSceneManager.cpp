/*
 * Runs the car entry in two halves, each showing one side's wrestlers and hiding the other's.
 * start seeds the camera state, schedules the car and shows the player's side; EnemyEntry seeds
 * again and swaps sides. After a seed, each CameraMovementManager call moves the camera from the
 * last view to the next, so the order of calls decides the views. WaitForPlay ends the sequence
 * through AllCutSceneManager.
 */
#include "presentation/CutSceneManager.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/tween/PathFollower.hpp"
#include "presentation/AllCutSceneManager.hpp"
#include "presentation/LineUp.hpp"
#include "state/Keys.hpp"

#include <array>

namespace tb {
namespace {

constexpr float kPathStartSeconds = 0.5f; // from the start to the car setting off
constexpr float kCameraMoveSeconds = 2.0f;
constexpr float kHandOverSeconds = 2.0f;  // from the closing fade to the fight

struct CameraView {
    glm::vec3 rotation; // local angles, degrees
    glm::vec3 position; // local, metres
    float fieldOfView;  // degrees
};

// Each half runs through the same six views.
const std::array<CameraView, 6> kViews{{
    {{10.34f, 180.0f, 4.4f}, {0.035f, 4.22f, 9.78f}, 50.0f},
    {{10.34f, 110.0f, -1.3028f}, {-7.67f, 4.22f, 3.66f}, 50.0f},
    {{10.34f, 50.7f, -2.603f}, {-4.66f, 3.07f, -7.46f}, 40.0f},
    {{10.34f, -29.299f, -4.77f}, {2.76f, 3.06f, -7.46f}, 50.0f},
    {{10.34f, -85.7f, -1.77f}, {5.82f, 3.09f, -0.78f}, 50.0f},
    {{10.34f, -1.33f, 6.13f}, {5.22f, 3.25f, 6.13f}, 50.0f},
}};

} // namespace

void CutSceneManager::declare(Operations& ops)
{
    ops.on("YouEntry", &CutSceneManager::YouEntry);
    ops.on("EnemyEntry", &CutSceneManager::EnemyEntry);
    ops.on("CameraMovementManager", &CutSceneManager::CameraMovementManager);
    ops.on("Fade", &CutSceneManager::Fade);
    ops.on("WaitingForOn", &CutSceneManager::WaitingForOn);
    ops.on("Wait", &CutSceneManager::Wait);
    ops.on("WaitForPlay", &CutSceneManager::WaitForPlay);
}

bool CutSceneManager::seedCameraPath()
{
    if (!lineup::readCameraTweens(_Camera, lastToPos, lastToRot, lastFOV))
        return false;
    // One below the first view, because CameraMovementManager increments before it looks up. A
    // failed read leaves the counter alone and makes the callers stop.
    counter = -1;
    return true;
}

void CutSceneManager::start()
{
    if (!seedCameraPath() || !lineup::show(fade, false))
        return;
    // Scheduled before YouEntry, so the car's start does not depend on that method getting past
    // its own early return.
    invoke("WaitingForOn", kPathStartSeconds);
    YouEntry();
}

void CutSceneManager::WaitingForOn()
{
    if (!car)
        return;
    if (PathFollower* path = car->get<PathFollower>())
        path->setEnabled(true);
}

void CutSceneManager::YouEntry()
{
    const int player = lineup::playerIndex(world(), Player.size());
    const bool oneAgainstOne = world().prefs().getInt(keys::Players) == keys::OneAgainstOne;
    // Here -1 stands for no partner. Otherwise the player's index is passed along to the partner
    // lookup.
    const int partner = oneAgainstOne ? -1 : lineup::partnerIndex(world(), Player.size(), player);
    if (!lineup::showPlayers(Player, player, partner, PP2, PP1))
        return;
    lineup::hideAll(Enemy);
}

void CutSceneManager::EnemyEntry()
{
    if (!seedCameraPath())
        return;
    const Preferences& prefs = world().prefs();
    const std::string first = prefs.getString(keys::Enemy1);
    const std::string second = prefs.getString(keys::Enemy2);
    const bool oneAgainstOne = prefs.getInt(keys::Players) == keys::OneAgainstOne;
    // One against one passes null for the second name, even if the preferences still hold one.
    if (!lineup::showOpponents(Enemy, first, EP2, oneAgainstOne ? nullptr : &second, EP1))
        return;
    lineup::hideAll(Player);
}

void CutSceneManager::CameraMovementManager()
{
    // Advances even when the camera is absent or the move fails to start, so the view number keeps
    // step with the calls.
    ++counter;
    if (!_Camera)
        return;
    FovTweener* f = lineup::startCameraMove(*_Camera, kCameraMoveSeconds, rot, pos, fov);
    if (!f)
        return;
    // The seventh call after a seed makes the counter 6, past the last view, and returns before
    // setting new ends.
    if (counter < 0 || counter >= static_cast<int>(kViews.size()))
        return;
    // The scene's field-of-view tweener is given its new ends but not restarted.
    const CameraView& view = kViews[static_cast<std::size_t>(counter)];
    rot->setFrom(lastToRot);
    rot->setTo(view.rotation);
    pos->setFrom(lastToPos);
    pos->setTo(view.position);
    f->setFrom(lastFOV);
    f->setTo(view.fieldOfView);
    // This view's ends become the next move's start, so the moves join up: the third call narrows
    // the field of view from 50 to 40 degrees.
    lastToPos = view.position;
    lastToRot = view.rotation;
    lastFOV = view.fieldOfView;
}

void CutSceneManager::Fade() { lineup::fade(*this, count, fade, kHandOverSeconds); }

void CutSceneManager::Wait() { lineup::show(fade, false); }

void CutSceneManager::WaitForPlay()
{
    // Without a dispatcher the call does nothing, and the car entry stays as it is.
    if (AllCutSceneManager* dispatcher = AllCutSceneManager::all_Instance.get())
        dispatcher->GamePlay_CarCut();
}

} // namespace tb
