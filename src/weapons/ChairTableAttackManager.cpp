/*
 * Carries a chair, stair or table attack from the ground to the impact. Each step swaps what is
 * shown: the ground object gives way to the first held object, that one to the second, and that
 * one to a flying copy made from a template. isChairMoving and gm then hand control to update,
 * which steers the copy until it strikes. Side and object are read afresh from the ComboManager,
 * so the near flags must hold until the throw and chairTablePerson until the strike.
 */
#include "weapons/ChairTableAttackManager.hpp"

#include "combo/ComboManager.hpp"
#include "fight/ChairTarget.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/HitReaction.hpp"
#include "fight/VFXManager.hpp"
#include "platform/World.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/LevelManager.hpp"
#include "weapons/LetGo.hpp"

#include <glm/glm.hpp>

#include <string_view>

namespace tb {
namespace {

constexpr float kThrowForce = 35.0f;    // newtons along the copy's forward axis, every frame
constexpr float kStrikeDistance = 0.4f; // metres from the aim point

enum class Thrown { None, Chair, Stair, Table };

// The doubles and fighters of the attack, by who throws.
struct Sides {
    Ref<Object> attacker;
    Ref<Object> victim;
    Ref<Object> victimFighter;
};

// False means there is no roster or chairTablePerson names neither side, and s is then left as it
// was. True does not promise that the references are set, so callers test the ones they use.
bool sidesOf(const ComboManager& cm, Sides& s)
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        return false;
    const Ref<Object> playerDouble = LevelManager::at(roster->comboPlayers, roster->playerRand);
    const Ref<Object> enemyDouble = LevelManager::at(roster->comboEnemy, roster->enemyRand_1);
    if (cm.chairTablePerson == "Player") {
        s = {playerDouble, enemyDouble, LevelManager::at(roster->enemy, roster->enemyRand_1)};
        return true;
    }
    if (cm.chairTablePerson == "Enemy") {
        s = {enemyDouble, playerDouble, LevelManager::at(roster->players, roster->playerRand)};
        return true;
    }
    return false;
}

// The object the attacker stands at: chair before stair before table.
Thrown thrownBy(const ComboManager& cm)
{
    // Each side has its own near flags, so an object near the opponent does not count. With
    // isChairNear and isTableNear both set for the player, the result is Chair.
    if (cm.chairTablePerson == "Player") {
        if (cm.isChairNear)
            return Thrown::Chair;
        if (cm.isStairNear)
            return Thrown::Stair;
        if (cm.isTableNear)
            return Thrown::Table;
    } else if (cm.chairTablePerson == "Enemy") {
        if (cm.isChairNear_Enemy)
            return Thrown::Chair;
        if (cm.isStairNear_Enemy)
            return Thrown::Stair;
        if (cm.isTableNear_Enemy)
            return Thrown::Table;
    }
    return Thrown::None;
}

// The ground object of the kind a thrown copy's tag names; null for any other tag.
const Ref<Object>* groundByTag(const ComboManager& cm, std::string_view tag)
{
    // Going by the tag keeps the answer tied to the copy in flight, even if the near flags have
    // changed since the throw.
    if (tag == "Chair")
        return &cm.chairOnGround;
    if (tag == "Stair")
        return &cm.stairOnGround;
    if (tag == "Table")
        return &cm.tableOnGround;
    return nullptr;
}

void setPose(Object& o, const Object& from)
{
    o.transform().setPositionAndRotation(from.transform().position(), from.transform().rotation());
}

} // namespace

void ChairTableAttackManager::declare(Operations& ops)
{
    ops.on("OnChairPickUp", &ChairTableAttackManager::OnChairPickUp);
    ops.on("ChairPicked", &ChairTableAttackManager::ChairPicked);
    ops.on("InitializingObject", &ChairTableAttackManager::InitializingObject);
    ops.on("WaitForFallDown", &ChairTableAttackManager::WaitForFallDown);
    ops.on("WaitForFallDown2", &ChairTableAttackManager::WaitForFallDown2);
}

void ChairTableAttackManager::start()
{
    // Empty references are skipped, so a double may lack some of the six held objects.
    for (const Ref<Object>* held : {&Chair1, &Table1, &Stair1, &Chair2, &Table2, &Stair2})
        if (*held)
            (*held)->setActive(false);
    isChairMoving = false;
}

void ChairTableAttackManager::OnChairPickUp()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    if (!cm)
        return;
    const Ref<Object>* lifted = nullptr;
    const Ref<Object>* ground = nullptr;
    switch (thrownBy(*cm)) {
    case Thrown::Chair: lifted = &Chair1; ground = &cm->chairOnGround; break;
    case Thrown::Stair: lifted = &Stair1; ground = &cm->stairOnGround; break;
    case Thrown::Table: lifted = &Table1; ground = &cm->tableOnGround; break;
    case Thrown::None: return;
    }
    // The pointer itself is set here, since the None case has returned; the test is on the
    // reference it points to. If that is empty, the ground object stays visible.
    if (!*lifted)
        return;
    (*lifted)->setActive(true);
    if (!*ground)
        return;
    (*ground)->setActive(false);
}

void ChairTableAttackManager::ChairPicked()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    if (!cm)
        return;
    const Ref<Object>* lifted = nullptr;
    const Ref<Object>* ready = nullptr;
    switch (thrownBy(*cm)) {
    case Thrown::Chair: lifted = &Chair1; ready = &Chair2; break;
    case Thrown::Stair: lifted = &Stair1; ready = &Stair2; break;
    case Thrown::Table: lifted = &Table1; ready = &Table2; break;
    // Unlike in the other two steps, None does not end this one: the attacker is still turned to
    // the victim below if chairTablePerson names a side.
    case Thrown::None: break;
    }
    if (lifted) {
        if (!*lifted)
            return;
        (*lifted)->setActive(false);
        if (!*ready)
            return;
        (*ready)->setActive(true);
    }
    Sides s;
    if (!sidesOf(*cm, s) || !s.attacker || !s.victim)
        return;
    s.attacker->transform().lookAt(s.victim->transform().position());
}

void ChairTableAttackManager::InitializingObject()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    if (!cm)
        return;
    const Ref<Object>* held = nullptr;
    const Ref<Object>* original = nullptr;
    switch (thrownBy(*cm)) {
    case Thrown::Chair: held = &Chair2; original = &throwingObjChair; break;
    case Thrown::Stair: held = &Stair2; original = &throwingObjStair; break;
    case Thrown::Table: held = &Table2; original = &throwingObjTable; break;
    case Thrown::None: return;
    }
    if (!*held)
        return;
    (*held)->setActive(false);
    // Opens the flight part of update, which also needs gm, set at the end of this step.
    isChairMoving = true;

    Sides s;
    if (!sidesOf(*cm, s) || !s.attacker || !s.victim)
        return;
    s.attacker->transform().lookAt(s.victim->transform().position());

    if (!*original)
        return;
    Object& copy = scene().instantiate(**original);
    // The held object is already hidden, but its transform still gives the hand's pose, so the
    // copy starts where the object was last held.
    setPose(copy, **held);
    // Templates wait hidden in the scene; the copy is the one that flies.
    copy.setActive(true);
    gm = copy;
}

void ChairTableAttackManager::update()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    if (!cm)
        return;
    // Tested before the flight, so held objects are let go even when nothing is flying. drop
    // ignores hidden objects, so repeating these calls in later frames changes nothing once the
    // hands are empty.
    if (LetGo::roundOver(*cm)) {
        LetGo::drop(Chair1, cm->chairOnGround);
        LetGo::drop(Chair2, cm->chairOnGround);
        LetGo::drop(Stair1, cm->stairOnGround);
        LetGo::drop(Stair2, cm->stairOnGround);
        LetGo::drop(Table1, cm->tableOnGround);
        LetGo::drop(Table2, cm->tableOnGround);
    }
    if (!isChairMoving)
        return;
    Sides s;
    if (!sidesOf(*cm, s) || !s.victim)
        return;
    const ChairTarget* aim = s.victim->get<ChairTarget>();
    if (!aim || !aim->chairTarget || !gm)
        return;
    const Object& point = *aim->chairTarget;
    // Read again every frame, so the copy follows a victim who moves.
    const glm::vec3 aimAt = point.transform().position();

    // Turned before the push, because the relative force acts along the copy's own axes; in the
    // other order it would follow the previous frame's heading.
    gm->transform().lookAt(aimAt);
    Rigidbody* body = gm->get<Rigidbody>();
    if (!body)
        return;
    // Forces last one fixed step, so the push is renewed every frame and the copy speeds up.
    body->addRelativeForce(glm::vec3(0.0f, 0.0f, kThrowForce));
    // At 0.39 m the copy strikes; at 0.5 m it flies on for another frame.
    if (glm::distance(gm->transform().position(), aimAt) >= kStrikeDistance)
        return;

    // Cleared before the checks below, so the strike runs once even when one of them ends it
    // early.
    isChairMoving = false;
    Animator* victimAnim = s.victim->get<Animator>();
    if (!victimAnim)
        return;
    victimAnim->setBool("IsChairHit", true);

    VFXManager* vfx = VFXManager::vfx_Instance.get();
    if (!vfx || !vfx->c_Attack)
        return;
    Object& impact = scene().instantiate(*vfx->c_Attack);
    setPose(impact, point);
    impact.setActive(true);

    // An unknown tag skips this block and the strike goes on, while a known tag with an empty
    // ground reference ends it before any damage.
    if (const Ref<Object>* ground = groundByTag(*cm, gm->tag())) {
        if (!*ground)
            return;
        (*ground)->setActive(true);
    }
    // A direct call, without delay: the ground object takes the copy's pose and the copy is
    // destroyed in the frame of the hit. gm is not used after this.
    WaitForFallDown();

    HealthManagerAccordingLevel* difficulty = HealthManagerAccordingLevel::h_Instance.get();
    if (!difficulty || !s.victimFighter)
        return;
    // The damage goes to the fighter, not to the double that was struck.
    HitReaction* hit = s.victimFighter->get<HitReaction>();
    if (!hit)
        return;
    hit->TakeDamage(difficulty->chairPowerLess);
}

void ChairTableAttackManager::WaitForFallDown()
{
    // Comes before the checks, so time runs at normal speed again even when there is no copy to
    // put down.
    world().time().setTimeScale(1.0f);
    ComboManager* cm = ComboManager::cm_Instance.get();
    if (!cm || !gm)
        return;
    if (const Ref<Object>* ground = groundByTag(*cm, gm->tag())) {
        if (!*ground)
            return;
        // Takes over the copy's height and rotation too, whereas LetGo::drop keeps the ground
        // object's own.
        setPose(**ground, *gm);
    }
    gm->destroy();
}

void ChairTableAttackManager::WaitForFallDown2() { world().time().setTimeScale(1.0f); }

} // namespace tb
