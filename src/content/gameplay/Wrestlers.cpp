#include "content/gameplay/Wrestlers.hpp"

#include "combo/OnComboEnemy.hpp"
#include "content/Look.hpp"
#include "content/MirrorCostume.hpp"
#include "content/PlayerMark.hpp"
#include "content/Roster.hpp"
#include "content/gameplay/ExchangeGraphs.hpp"
#include "content/gameplay/FigureGraphs.hpp"
#include "content/gameplay/FighterGraphs.hpp"
#include "content/gameplay/Kit.hpp"
#include "content/gameplay/Sounds.hpp"
#include "fight/AIControlInput.hpp"
#include "fight/AudioControl.hpp"
#include "fight/ChairTarget.hpp"
#include "fight/HitReaction.hpp"
#include "fight/IKControl.hpp"
#include "fight/User_StateModifier.hpp"
#include "fight/User_Stats.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RagdollController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/LevelManager.hpp"
#include "weapons/ChairTableAttackManager.hpp"
#include "weapons/HammerManager.hpp"

#include <string>

namespace tb::gameplay {
namespace {

using namespace layout;

// Every fighter's editor values.
constexpr float kReach = 1.2f;            // DistanceToReact: metres between centres for a blow to land
constexpr float kSpacing = 0.8f;          // DistanceToStay
constexpr float kEngageInside = 0.1f;     // the opponent's DistanceToKeep: this far inside its reach
constexpr bool kSlowMotionKnockOut = true;
constexpr float kBodyRadius = 0.3f;       // the fighter's capsule
constexpr float kBodyHeight = 1.8f;
constexpr float kPlayerMarkRadius = 0.6f; // the light under the player's feet, clear of the body
// An opponent's build from its wrestler-screen bars (0..1): power strengthens its blows,
// more and more toward the top of the bar, speed quickens its attacks and its recovery, and
// strength lengthens its reach.
constexpr float kPowerBase = 0.5f, kPowerPerBarSquared = 1.8f;
constexpr float kPaceBase = 0.85f, kPacePerBar = 0.5f;
constexpr float kReachBase = 1.1f, kReachPerBar = 0.3f;

// Points on a figure, local to it (it faces +z).
constexpr glm::vec3 kLeftFist{-0.25f, 1.4f, 0.45f};
constexpr glm::vec3 kRightFist{0.25f, 1.4f, 0.45f};
constexpr glm::vec3 kLeftFoot{-0.15f, 0.9f, 0.55f};
constexpr glm::vec3 kRightFoot{0.15f, 0.9f, 0.55f};
constexpr glm::vec3 kChest{0.0f, 1.25f, 0.15f};
constexpr glm::vec3 kHands{0.3f, 1.1f, 0.3f};
constexpr glm::vec3 kOverhead{0.0f, 2.1f, 0.1f};
constexpr glm::vec3 kCameraTracker{0.0f, 1.6f, 0.0f};
// In front and to the right, looking back down at the wrestler: far enough that the whole
// upper body fills the intro's shot, and clear of an opponent standing at arm's length in front
// (the round end's last shot looks from here at the winner and the loser together).
constexpr glm::vec3 kCineTracker{1.6f, 2.3f, 4.2f};
constexpr glm::vec3 kCineTrackerAngles{12.5f, 200.9f, 0.0f};

struct SideLayout {
    const char* tag;
    glm::vec3 start;
    float facing;
    float trackerYaw; // the fight camera's trackers turn a quarter, so it looks across the ring from -z
    glm::vec3 waiting; // a tag partner waits on the apron at the side's corner post
};
constexpr SideLayout kPlayerSide{"Player", kPlayerStart, kPlayerFacing, -90.0f, kPlayerCornerOutside};
constexpr SideLayout kEnemySide{"Enemy", kEnemyStart, kEnemyFacing, 90.0f, kEnemyCornerOutside};

void face(Object& o, glm::vec3 at, float yaw)
{
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0.0f, yaw, 0.0f});
}

void faceRing(Object& o, glm::vec3 at)
{
    o.transform().setPosition(at);
    o.transform().lookAt(glm::vec3(0.0f, at.y, 0.0f));
}

class WrestlerBuilder {
public:
    WrestlerBuilder(Stage& stage, Object& cast, Object& templates) : stage_(stage), scene_(stage.scene), cast_(cast)
    {
        // The thrown copies' templates: a body that flies straight at its aim, unpulled.
        throwChair_ = &throwable(templates, "ThrownChair", "Chair", Look::Kind::Chair, kChairHalfExtents);
        throwTable_ = &throwable(templates, "ThrownTable", "Table", Look::Kind::Table, kTableHalfExtents);
        throwStair_ = &throwable(templates, "ThrownStair", "Stair", Look::Kind::Stair, kStairHalfExtents);
    }

    void wrestler(int index, bool playerSide)
    {
        const SideLayout& side = playerSide ? kPlayerSide : kEnemySide;
        const std::string ring = ringName(index);
        const std::string opponent = opponentName(index);
        const std::string base = playerSide ? ring : opponent + " " + ring;
        LevelManager& roster = *stage_.roster;
        const int number = index + 1;

        // The companion follows the wrestler in play and carries its portrait; it draws nothing
        // in the ring, so no second copy of a fighter stands by.
        Object& companion = scene_.create(playerSide ? ring + " Corner" : opponent, &cast_);

        Object& fighter = scene_.create(base, &cast_);
        fighter.setTag(side.tag);
        face(fighter, side.start, side.facing);
        equipFighter(fighter, side, playerSide ? Build{} : buildOf(index));
        Look::wrestlerFigure(fighter, number);

        Object& twin = scene_.create(base + " Double", &cast_);
        twin.setTag(side.tag);
        face(twin, side.start, side.facing);
        equipDouble(twin, side);
        Look::wrestlerFigure(twin, number);
        twin.setActive(false); // the exchanges bring it on

        Object& waiting = scene_.create(playerSide ? ring + " Waiting" : opponent, &cast_);
        faceRing(waiting, side.waiting);
        waiting.add<Animator>().setGraph(figures::waiting());
        Look::wrestlerFigure(waiting, number);

        if (playerSide) {
            PlayerMark& mark = point(fighter, "PlayerMark", glm::vec3(0.0f)).add<PlayerMark>();
            mark.colour = kPlayerCornerColour;
            mark.radius = kPlayerMarkRadius;
        }
        for (Object* o : {&companion, &fighter, &twin, &waiting}) {
            MirrorCostume& costume = o->add<MirrorCostume>();
            costume.wrestler = number;
            costume.playerSide = playerSide;
        }

        if (playerSide) {
            roster.playerSelector.emplace_back(companion);
            roster.players.emplace_back(fighter);
            roster.comboPlayers.emplace_back(twin);
            roster.s_Player.emplace_back(waiting);
        } else {
            roster.enemySelector.emplace_back(companion);
            roster.enemy.emplace_back(fighter);
            roster.comboEnemy.emplace_back(twin);
            roster.s_Enemy.emplace_back(waiting);
        }
    }

private:
    Object& throwable(Object& parent, const char* name, const char* tag, Look::Kind kind, glm::vec3 half)
    {
        Object& t = scene_.create(name, &parent);
        t.setTag(tag);
        Look::piece(t, kind, half);
        Rigidbody& body = t.add<Rigidbody>();
        body.useGravity = false;
        body.mass = 1.0f;
        t.setActive(false);
        return t;
    }

    Object& point(Object& parent, const char* name, glm::vec3 local, float yaw = 0.0f)
    {
        return marker(scene_, parent, name, local, {0.0f, yaw, 0.0f});
    }

    // A weapon in the double's hands, shown while the exchange holds it.
    Object& held(Object& parent, const char* name, glm::vec3 local, Look::Kind kind, glm::vec3 half)
    {
        Object& o = point(parent, name, local);
        Look::piece(o, kind, half);
        return o;
    }

    // How a fighter fights: the player's wrestler as the graph's plain moves, an opponent to its bars.
    struct Build {
        Prowess prowess;
        float reach = kReach;
    };
    static Build buildOf(int index)
    {
        const roster::Stats& bars = roster::wrestler(index + 1).stats;
        return Build{{kPowerBase + kPowerPerBarSquared * bars.power * bars.power, kPaceBase + kPacePerBar * bars.speed},
                     kReachBase + kReachPerBar * bars.strength};
    }

    void equipFighter(Object& fighter, const SideLayout& side, const Build& build)
    {
        const bool opponent = std::string_view(side.tag) == "Enemy";
        const FightSounds& sounds = fightSounds();
        fighter.add<Animator>().setGraph(fighterGraph(build.prowess));

        User_Stats& stats = fighter.add<User_Stats>();
        stats.SetStamina = true;
        stats.DistanceToStay = kSpacing;
        stats.UserCam = stage_.rigObject;
        stats.CameraTracker = point(fighter, "CameraTracker", kCameraTracker, side.trackerYaw);
        stats.CineTracker = marker(scene_, fighter, "CineTracker", kCineTracker, kCineTrackerAngles);

        HitReaction& hits = fighter.add<HitReaction>();
        hits.SlowmotionKO = kSlowMotionKnockOut;
        hits.DistanceToReact = build.reach;
        hits.HitSFXlow = {sounds.hitLow1, sounds.hitLow2};
        hits.BlockSFXlow = {sounds.block};
        hits.HardHitBoom = sounds.hardHitBoom;
        hits.leftPunchHit = point(fighter, "leftPunchHit", kLeftFist);
        hits.rightPunchHit = point(fighter, "rightPunchHit", kRightFist);
        hits.leftKickHit = point(fighter, "leftKickHit", kLeftFoot);
        hits.rightKickHit = point(fighter, "rightKickHit", kRightFoot);

        RagdollController& ragdoll = fighter.add<RagdollController>();
        fighter.add<User_StateModifier>().ragdoll = ragdoll;

        AudioControl& voice = fighter.add<AudioControl>();
        voice.MovementSounds = voice.WeaponSounds = voice.PainSounds = true;
        voice.getupSFX = sounds.getUp;
        voice.swishSFX = sounds.swish;
        voice.swashSFX = sounds.swash;
        voice.pain1 = sounds.pain1;
        voice.pain2 = sounds.pain2;
        voice.pain3 = sounds.pain3;

        fighter.add<IKControl>().ikActive = true;

        // A kinematic body: the presence volume hears the fighter; nothing pushes it.
        fighter.add<Rigidbody>().isKinematic = true;
        fighter.add<Collider>().asCapsule(kBodyRadius, kBodyHeight, {0.0f, kBodyHeight * 0.5f, 0.0f});

        // The match manager switches the opponent's logic on for each round.
        if (opponent) {
            AIControlInput& ai = fighter.add<AIControlInput>();
            ai.DistanceToKeep = build.reach - kEngageInside;
            ai.setEnabled(false);
        }
    }

    void equipDouble(Object& twin, const SideLayout& side)
    {
        // The double plays the exchange graphs; until the first, it stands as the tag call's waiter does.
        twin.add<Animator>().setGraph(exchange::idleState());
        twin.add<OnComboEnemy>().comboVFXPoint = point(twin, "comboVFXPoint", kChest);

        HammerManager& hammer = twin.add<HammerManager>();
        hammer.hammer = held(twin, "HeldHammer", kHands, Look::Kind::Hammer, kHammerHalfExtents);
        hammer.vfxPoint = point(twin, "hammerVFXPoint", kChest + glm::vec3(0.0f, 0.0f, 0.5f));

        ChairTableAttackManager& objects = twin.add<ChairTableAttackManager>();
        objects.Chair1 = held(twin, "LiftedChair", kHands, Look::Kind::Chair, kChairHalfExtents);
        objects.Table1 = held(twin, "LiftedTable", kHands, Look::Kind::Table, kTableHalfExtents);
        objects.Stair1 = held(twin, "LiftedStair", kHands, Look::Kind::Stair, kStairHalfExtents);
        objects.Chair2 = held(twin, "RaisedChair", kOverhead, Look::Kind::Chair, kChairHalfExtents);
        objects.Table2 = held(twin, "RaisedTable", kOverhead, Look::Kind::Table, kTableHalfExtents);
        objects.Stair2 = held(twin, "RaisedStair", kOverhead, Look::Kind::Stair, kStairHalfExtents);
        objects.throwingObjChair = *throwChair_;
        objects.throwingObjTable = *throwTable_;
        objects.throwingObjStair = *throwStair_;

        ChairTarget& target = twin.add<ChairTarget>();
        target.chairTarget = point(twin, "chairTarget", kChest);
        target.cameraTarget = point(twin, "cameraTarget", kCameraTracker, side.trackerYaw);
    }

    Stage& stage_;
    Scene& scene_;
    Object& cast_;
    Object* throwChair_ = nullptr;
    Object* throwTable_ = nullptr;
    Object* throwStair_ = nullptr;
};

} // namespace

std::string ringName(int index) { return std::string(roster::wrestler(index + 1).name); }
std::string opponentName(int index) { return roster::opponentName(index + 1); }
int wrestlerCount() { return roster::kWrestlers; }

void buildWrestlers(Stage& stage)
{
    Object& cast = stage.scene.create("Wrestlers", stage.gameplay);
    Object& templates = stage.scene.create("ThrownObjects", stage.arena);
    WrestlerBuilder builder(stage, cast, templates);
    for (bool playerSide : {true, false})
        for (int i = 0; i < wrestlerCount(); ++i)
            builder.wrestler(i, playerSide);
}

} // namespace tb::gameplay
