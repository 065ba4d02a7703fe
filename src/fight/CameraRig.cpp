#include "fight/CameraRig.hpp"

#include "fight/ChairTarget.hpp"
#include "fight/ExchangeState.hpp"
#include "fight/FKManage.hpp"
#include "fight/TouchLayout.hpp"
#include "fight/User_Stats.hpp"
#include "platform/PerFrame.hpp"
#include "platform/Scene.hpp"
#include "platform/World.hpp"
#include "platform/camera/Camera.hpp"
#include "state/LevelManager.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <tuple>

namespace tb {
namespace {

// Fractions of the remaining turn per frame at 60 frames a second.
constexpr float kFightTurnEase = 0.03f;  // real-time fight
constexpr float kComboTurnEase = 0.015f; // on the doubles
constexpr float kTurnSeconds = 1.0f;     // of an object attack: turning toward the victim
constexpr float kHoldSeconds = 3.0f;     // then holding still

// The open fight keeps both fighters in the picture, feet to head, clear of its edges.
constexpr float kFramedHeight = 1.9f;     // metres above a fighter's feet
constexpr float kFramedHalfWidth = 0.35f; // metres each side of a fighter's axis, shoulder and fist
constexpr float kFrameMargin = 0.15f;     // of the half picture kept clear at each edge
constexpr float kMostPullBack = 8.0f;     // metres behind the fighters' midpoint
constexpr float kSameSpot = 0.01f;        // metres apart below which the fighters give no line

glm::quat nlerp(const glm::quat& from, glm::quat to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

glm::vec3 midpoint(const Object& a, const Object& b)
{
    const glm::vec3 pb = b.transform().position();
    return (a.transform().position() - pb) * 0.5f + pb;
}

// The look across the ring at two fighters: square to the line between them, the player's on
// the left of the picture as its corner is on the screen (the picture shows the eye's right
// axis to the left). Null when they stand on one spot.
std::optional<glm::quat> acrossTheFighters(const Object& player, const Object& enemy)
{
    glm::vec3 line = enemy.transform().position() - player.transform().position();
    line.y = 0.0f;
    if (glm::length(line) < kSameSpot)
        return std::nullopt;
    return rotation::look(glm::cross(glm::vec3(0, 1, 0), line));
}

// The rig's forward along the ground; zero when it looks straight up or down.
glm::vec3 levelForward(const Transform& rig)
{
    const glm::vec3 f{rig.forward().x, 0.0f, rig.forward().z};
    return glm::length(f) < kSameSpot ? glm::vec3(0.0f) : glm::normalize(f);
}

// The window the fighters are framed in: where its middle lies on the screen (-1..1, the lens
// shift that centres the picture on it) and the tangents of its half height and half width as
// the eye sees them, its edges kept clear by the margin.
struct Window {
    glm::vec2 middle{0.0f};
    float tanUp = 0.0f, tanAcross = 0.0f;
};

Window windowOf(const Camera& lens, glm::ivec2 screen, const Rect& free)
{
    const float aspect = screen.x > 0 && screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y)
                                                      : Camera::kWideAspect;
    const float tanUp = std::tan(glm::radians(lens.drawnFieldOfView(aspect)) * 0.5f);
    // Fractions of the screen to -1..1: the middle at min + max - 1, the half size max - min.
    const glm::vec2 half = (free.max - free.min) * (1.0f - kFrameMargin);
    return {free.min + free.max - glm::vec2(1.0f), tanUp * half.y, tanUp * aspect * half.x};
}

// How far behind `centre` (against `ahead`, its level forward) the rig, at `rig` now, must stand
// for the eye it carries, at `eye` now, to show every one of `points` inside `window`.
float pullBack(const Transform& rig, const Transform& eye, const Window& window, const glm::vec3& ahead,
               const glm::vec3& centre, std::span<const glm::vec3> points)
{
    const float tanUp = window.tanUp, tanAcross = window.tanAcross;
    const glm::vec3 eyeAtCentre = centre + (eye.position() - rig.position());
    float needed = 0.0f;
    // Each edge of the picture asks depth x tan - offset >= 0 of every point; each metre the
    // rig stands further back moves every point `ahead` as the eye sees it.
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - eyeAtCentre;
        const float depth = glm::dot(d, eye.forward()), depthPerMetre = glm::dot(ahead, eye.forward());
        const float across = glm::dot(d, eye.right()), acrossPerMetre = glm::dot(ahead, eye.right());
        const float up = glm::dot(d, eye.up()), upPerMetre = glm::dot(ahead, eye.up());
        for (const auto& [tan, offset, offsetPerMetre] :
             {std::tuple{tanAcross, across, acrossPerMetre}, std::tuple{tanAcross, -across, -acrossPerMetre},
              std::tuple{tanUp, up, upPerMetre}, std::tuple{tanUp, -up, -upPerMetre}}) {
            const float now = depth * tan - offset, perMetre = depthPerMetre * tan - offsetPerMetre;
            if (now < 0.0f && perMetre > 0.0f)
                needed = std::max(needed, -now / perMetre);
        }
    }
    return std::min(needed, kMostPullBack);
}

} // namespace

void CameraRig::ShakeCamera(float ShakePwr, float ShakeDur)
{
    ShakeAmount = ShakePwr;
    ShakeTimer = ShakeDur;
}

void CameraRig::start()
{
    if (Ref<Object> settings = scene().findWithTag(FKManage::kTag))
        GameSets = settings->get<FKManage>();
    isRotate = false;
}

Routine CameraRig::rotationHold()
{
    co_await seconds(kTurnSeconds);
    isRotate = true;
    co_await seconds(kHoldSeconds);
    isRotate = false;
}

void CameraRig::update()
{
    if (!GameSets || !GameSets->enabled())
        return;

    if (!Player || !Enemy) {
        if (!Player)
            Player = GameSets->LocalPlayer;
        if (!Enemy)
            Enemy = GameSets->Enemy;
    } else if (!frame()) {
        return;
    }

    if (ShakeTimer < 0.0f) {
        if (!MainCamHolder)
            return;
        Transform& holder = MainCamHolder->transform();
        holder.setLocalPosition(holder.localPosition() * (1.0f - perFrame::ease(MoveSpeed, world().time().deltaTime())));
    }
}

bool CameraRig::frame()
{
    Player = GameSets->LocalPlayer;
    Enemy = GameSets->Enemy;

    ExchangeState* cm = ExchangeState::instance.get();
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!cm || !roster)
        return false;
    Transform& rig = transform();
    const float dt = world().time().deltaTime();
    const auto easePosition = [&](const glm::vec3& goal) {
        rig.setPosition(rig.position() + (goal - rig.position()) * perFrame::ease(MoveSpeed, dt));
    };
    const auto easeRotation = [&](const glm::quat& goal, float factor) {
        rig.setRotation(nlerp(rig.rotation(), goal, perFrame::ease(factor, dt)));
    };
    Camera* lens = GameCamera ? GameCamera->get<Camera>() : nullptr;
    // The picture's centre eases toward the free part of the screen in the fight framing and
    // back to the screen's middle in every other.
    const auto easeLens = [&](const glm::vec2& goal) {
        if (lens)
            lens->lensShift += (goal - lens->lensShift) * perFrame::ease(MoveSpeed, dt);
    };
    const Ref<Object> comboPlayer = LevelManager::at(roster->comboPlayers, roster->playerRand);
    const Ref<Object> comboEnemy = LevelManager::at(roster->comboEnemy, roster->enemyRand_1);

    // Both fighters in the free part of the picture, feet to head: the lens centres the picture
    // on it and the rig stands far enough back from their midpoint, along its level forward;
    // `turn` also turns it across them.
    const auto frameTheFighters = [&](bool turn) {
        if (!Player || !Enemy)
            return false;
        User_Stats* stats = Player->get<User_Stats>();
        if (!stats || !stats->CameraTracker)
            return false;
        // Across the fighters rather than square to the player's facing (the same look while
        // it faces the opponent): a fighter who turns away or walks off never leaves the other
        // out of the picture.
        if (turn)
            easeRotation(acrossTheFighters(*Player, *Enemy).value_or(stats->CameraTracker->transform().rotation()),
                         kFightTurnEase);
        const glm::vec3 centre = midpoint(*Player, *Enemy);
        const glm::vec3 ahead = levelForward(rig);
        float behind = 0.0f;
        if (lens && MainCamHolder) {
            const Rect free = Controls ? Controls->freeView() : Rect{glm::vec2(0.0f), glm::vec2(1.0f)};
            const Window window = windowOf(*lens, world().input().screenSize(), free);
            easeLens(window.middle);
            const glm::vec3 head{0.0f, kFramedHeight, 0.0f};
            const glm::vec3 side = MainCamHolder->transform().right() * kFramedHalfWidth;
            const glm::vec3 a = Player->transform().position(), b = Enemy->transform().position();
            const glm::vec3 points[] = {a - side, a + side, a + head - side, a + head + side,
                                        b - side, b + side, b + head - side, b + head + side};
            behind = pullBack(rig, MainCamHolder->transform(), window, ahead, centre, points);
        }
        easePosition(centre - ahead * behind);
        return true;
    };

    const Ref<Object> fighter = LevelManager::at(roster->players, roster->playerRand);
    const bool fightFraming = !cm->isHammerAttackHappend && (cm->tauntDelay || (fighter && fighter->activeInHierarchy()));
    if (!fightFraming)
        easeLens(glm::vec2(0.0f));
    if (cm->isHammerAttackHappend) {
        if (!comboPlayer || !comboEnemy)
            return false;
        easePosition(midpoint(*comboPlayer, *comboEnemy));
    } else if (cm->tauntDelay) {
        // Held still during a taunt: the turn stays as it was, and the fighters stay framed
        // (following the taunting player alone would leave the opponent out of the picture).
        return frameTheFighters(false);
    } else {
        if (!fighter)
            return false;
        if (fighter->activeInHierarchy()) {
            return frameTheFighters(true); // framed: no follow of the player's fighter alone
        } else {
            if (!comboPlayer || !comboEnemy)
                return false;
            if (cm->comboPerson == "Enemy") {
                easeRotation(comboPlayer->transform().rotation(), kComboTurnEase);
            } else if (!cm->chairAttackPressed) {
                easeRotation(comboEnemy->transform().rotation(), kComboTurnEase);
            } else if (!isRotate) {
                // One more hold per frame until the first sets isRotate; see rotationHold.
                startRoutine(rotationHold());
                const Ref<Object>& victim = cm->chairTablePerson == "Player" ? comboEnemy : comboPlayer;
                ChairTarget* target = victim->get<ChairTarget>();
                if (!target || !target->cameraTarget)
                    return false;
                easeRotation(target->cameraTarget->transform().rotation(), kComboTurnEase);
            }
            easePosition(midpoint(*comboPlayer, *comboEnemy));
        }
    }

    if (!Player)
        return false;
    easePosition(Player->transform().position());
    return true;
}

} // namespace tb
