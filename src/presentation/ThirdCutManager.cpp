/*
 * Plays an entry in two halves, the player's side and then the opponents', each with its own
 * camera parented to a figure and led through a table of six views. `awake` stops the animators,
 * and `WaitingforCall` releases them shortly after `start`. Both halves share `counter` and the
 * saved end of the last view, so `seedCameraPath` has to run before each half's first camera move.
 * Every later move starts from the view before it. `Fade` counts across both halves, and its
 * second call schedules `WaitForPlay`.
 */
#include "presentation/ThirdCutManager.hpp"

#include "platform/World.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/services/Preferences.hpp"
#include "presentation/AllCutSceneManager.hpp"
#include "presentation/LineUp.hpp"
#include "state/Keys.hpp"

#include <array>

namespace tb {
namespace {

constexpr float kWalkStartSeconds = 0.1f; // from the start to the figures setting off
constexpr float kCameraMoveSeconds = 3.0f;
constexpr float kHandOverSeconds = 2.0f; // from a closing fade to the fight

constexpr const char* kPlayerTag = "P1";
constexpr const char* kPartnerTag = "P2";
constexpr const char* kFirstOpponentTag = "E1";
constexpr const char* kSecondOpponentTag = "E2";

struct View {
    glm::vec3 rotation; // local angles, degrees
    glm::vec3 position; // local to the followed figure, metres
    float fieldOfView;  // degrees
    bool fixedRotation; // set at once instead of moved
};

// The first three views share one rotation and position; only the field of view changes, from 50
// to 40 at index 2. The camera first turns at index 3.
const std::array<View, 6> kPlayerViews{{
    {{11.002f, -179.1f, 3.14f}, {0.725f, 2.869f, 8.967f}, 50.0f, true},
    {{11.002f, -179.1f, 3.14f}, {0.725f, 2.869f, 8.967f}, 50.0f, true},
    {{11.002f, -179.1f, 3.14f}, {0.725f, 2.869f, 8.967f}, 40.0f, true},
    {{5.599f, -169.8f, 2.489f}, {-0.037f, 2.215f, 6.75f}, 60.0f, false},
    {{10.34f, -85.7f, -1.77f}, {5.82f, 3.09f, -0.78f}, 50.0f, false},
    {{10.34f, -1.33f, 6.13f}, {5.22f, 3.25f, 6.13f}, 50.0f, false},
}};

// No view here has a fixed rotation, so even the first move turns the camera, from the seeded
// angles. The last three views equal the player's.
const std::array<View, 6> kOpponentViews{{
    {{0.0001f, 0.998f, -0.0179f}, {-0.323f, -1.71f, -9.9314f}, 50.0f, false},
    {{10.34f, -29.299f, -4.77f}, {2.76f, 3.06f, -7.46f}, 50.0f, false},
    {{10.34f, 50.7f, -2.603f}, {-4.66f, 3.07f, -7.46f}, 40.0f, false},
    {{5.599f, -169.8f, 2.489f}, {-0.037f, 2.215f, 6.75f}, 60.0f, false},
    {{10.34f, -85.7f, -1.77f}, {5.82f, 3.09f, -0.78f}, 50.0f, false},
    {{10.34f, -1.33f, 6.13f}, {5.22f, 3.25f, 6.13f}, 50.0f, false},
}};

bool tag(const Ref<Object>& figure, const char* name)
{
    if (!figure)
        return false;
    figure->setTag(name);
    return true;
}

bool follow(const Ref<Object>& camera, const Ref<Object>& figure)
{
    if (!camera || !figure)
        return false;
    // As a child of the figure the camera travels with it, which is what lets the tables give
    // positions relative to the figure.
    camera->transform().setParent(figure.get(), true);
    return true;
}

} // namespace

void ThirdCutManager::declare(Operations& ops)
{
    ops.on("WaitingforCall", &ThirdCutManager::WaitingforCall);
    ops.on("YouEntry", &ThirdCutManager::YouEntry);
    ops.on("EnemyEntry", &ThirdCutManager::EnemyEntry);
    ops.on("CameraMovementManagerPlayer", &ThirdCutManager::CameraMovementManagerPlayer);
    ops.on("CameraMovementManagerEnemy", &ThirdCutManager::CameraMovementManagerEnemy);
    ops.on("Fade", &ThirdCutManager::Fade);
    ops.on("Wait", &ThirdCutManager::Wait);
    ops.on("WaitForPlay", &ThirdCutManager::WaitForPlay);
}

// Covers both sides at once, so the opponents need no release of their own when `EnemyEntry` shows
// them. The first figure without an animator ends the pass, leaving those after it unchanged.
bool ThirdCutManager::enableWalks(bool on)
{
    for (const std::vector<Ref<Object>>* side : {&Player, &Enemy})
        for (const Ref<Object>& figure : *side) {
            Animator* animator = figure ? figure->get<Animator>() : nullptr;
            if (!animator)
                return false;
            animator->setEnabled(on);
        }
    return true;
}

// The figures stand still until the walk is released.
void ThirdCutManager::awake() { enableWalks(false); }

void ThirdCutManager::WaitingforCall() { enableWalks(true); }

bool ThirdCutManager::seedCameraPath(const Ref<Object>& from)
{
    if (!lineup::readCameraTweens(from, lastToPos, lastToRot, lastFOV))
        return false;
    // `moveCamera` counts up before it reads the table, so -1 makes the next call use view 0.
    counter = -1;
    return true;
}

void ThirdCutManager::start()
{
    // Claimed first, so the instance can be found even when the setup below ends early.
    claimSingleton(t_Instance, *this);
    // The player's camera starts from where the opponents' scene tweeners end, and the
    // opponents' from the player's (EnemyEntry).
    if (!seedCameraPath(_camera2))
        return;
    if (!lineup::show(fade, false) || !lineup::show(_Camera, true) || !lineup::show(_camera2, false))
        return;
    // Scheduled before `YouEntry`, so the walk is released even if that ends early.
    invoke("WaitingforCall", kWalkStartSeconds);
    YouEntry();
}

void ThirdCutManager::YouEntry()
{
    if (!lineup::hideAll(Player))
        return;
    const int player = lineup::playerIndex(world(), Player.size());
    const Ref<Object> wrestler = lineup::figure(Player, player);
    // Only the position is taken, so the wrestler keeps its own rotation.
    if (!lineup::show(wrestler, true) || !lineup::moveTo(wrestler, PP2))
        return;
    if (world().prefs().getInt(keys::Players) == keys::OneAgainstOne) {
        if (!follow(_Camera, wrestler) || !lineup::show(_Camera, true) || !lineup::show(_camera2, false))
            return;
        tag(wrestler, kPlayerTag);
    } else {
        tag(wrestler, kPlayerTag);
        if (!lineup::show(_Camera, true) || !lineup::show(_camera2, false) || !follow(_Camera, wrestler))
            return;
        // Having no usable partner is not a failure: the player walks alone and the opponents are
        // still hidden below.
        if (const int at = lineup::partnerIndex(world(), Player.size(), player); at >= 0) {
            const Ref<Object> partner = lineup::figure(Player, at);
            if (!(tag(partner, kPartnerTag) && lineup::show(partner, true) && lineup::moveTo(partner, PP1)))
                return;
        }
    }
    lineup::hideAll(Enemy);
}

void ThirdCutManager::EnemyEntry()
{
    // The counter goes on from the player's half otherwise: after three player moves it stands at
    // 2, and the opponents would begin at view 3 instead of view 0.
    if (!seedCameraPath(_Camera))
        return;
    const Preferences& prefs = world().prefs();
    const std::string first = prefs.getString(keys::Enemy1);
    const std::string second = prefs.getString(keys::Enemy2);
    const bool oneAgainstOne = prefs.getInt(keys::Players) == keys::OneAgainstOne;
    for (const Ref<Object>& f : Enemy) {
        // Hidden before the names are compared, so a figure that matches neither key stays hidden.
        if (!lineup::show(f, false))
            return;
        if (oneAgainstOne) {
            // The cameras are switched at the end of the chain, so a missing place or camera
            // before that point leaves the player's view on. The second key plays no part in this
            // mode.
            if (f->name() == first &&
                !(follow(_camera2, f) && lineup::moveTo(f, EP2) && tag(f, kFirstOpponentTag) && lineup::show(f, true) &&
                  lineup::show(_Camera, false) && lineup::show(_camera2, true)))
                return;
            continue;
        }
        // The switch of cameras belongs to the first opponent alone; the second is only placed,
        // shown and tagged.
        if (f->name() == first &&
            !(lineup::moveTo(f, EP2) && lineup::show(f, true) && tag(f, kFirstOpponentTag) &&
              lineup::show(_Camera, false) && lineup::show(_camera2, true) && follow(_camera2, f)))
            return;
        // One figure named by both keys stays the first opponent: as "E2" it could never end
        // the opponents' walk.
        if (f->name() == second && second != first &&
            !(lineup::moveTo(f, EP1) && lineup::show(f, true) && tag(f, kSecondOpponentTag)))
            return;
    }
    // Reached only when no step above failed, so the player's side is not hidden early.
    lineup::hideAll(Player);
}

void ThirdCutManager::moveCamera(const Ref<Object>& camera, bool playerSide)
{
    // Counted before any check, so the view number keeps pace with the calls even when a move
    // cannot be made.
    ++counter;
    if (!camera)
        return;
    FovTweener* f = lineup::startCameraMove(*camera, kCameraMoveSeconds, rot, pos, fov);
    if (!f)
        return;
    const auto& views = playerSide ? kPlayerViews : kOpponentViews;
    // The table covers counters 0 to 5. `counter` is public and can be moved from elsewhere, so
    // both ends are tested; outside them the saved view stays as it is.
    if (counter < 0 || counter >= static_cast<int>(views.size()))
        return;
    // The scene's field-of-view tweener is given its new ends but not restarted.
    const View& view = views[static_cast<std::size_t>(counter)];
    // With a fixed rotation both ends are equal, so the camera holds that angle for the whole
    // move. Otherwise it turns from the last view: player view 3 goes from -179.1 to -169.8 about
    // the second axis, while the position closes in from 8.967 to 6.75 on the third.
    rot->setFrom(view.fixedRotation ? view.rotation : lastToRot);
    rot->setTo(view.rotation);
    pos->setFrom(lastToPos);
    pos->setTo(view.position);
    f->setFrom(lastFOV);
    f->setTo(view.fieldOfView);
    // Saves this view's ends as the start of the next move. They are the planned ends, not the
    // camera's current state, so a call made before the 3 seconds are up still starts from the
    // full view.
    lastToPos = view.position;
    lastToRot = view.rotation;
    lastFOV = view.fieldOfView;
}

void ThirdCutManager::CameraMovementManagerPlayer() { moveCamera(_Camera, true); }
void ThirdCutManager::CameraMovementManagerEnemy() { moveCamera(_camera2, false); }

// On a second fade `WaitForPlay` is due after 2 seconds and `Wait` after 3, so the hand-over comes
// while the fade is still shown.
void ThirdCutManager::Fade() { lineup::fade(*this, count, fade, kHandOverSeconds); }

void ThirdCutManager::Wait() { lineup::show(fade, false); }

// Hands over from the run entry (not the car entry) should a second fade ever close it.
void ThirdCutManager::WaitForPlay()
{
    // Without a dispatcher the call does nothing.
    if (AllCutSceneManager* dispatcher = AllCutSceneManager::all_Instance.get())
        dispatcher->GamePlay_RunCut();
}

} // namespace tb
