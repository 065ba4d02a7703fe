/*
 * Builds a two-fighter test rig in code, with generated clips and graphs in place of loaded
 * assets. The constructor creates the roster, the combo manager and the camera rig first, then
 * both fighters, and finally fills the roster lists and places the pair. All objects are made
 * through the one scene, and the rig keeps plain pointers to them. Both fighters run the same
 * immutable graph, in which parameters pick an attack or reaction and the clips' events and curves
 * mark its timing.
 */
#include "support/FighterRig.hpp"

#include "combo/ComboManager.hpp"
#include "fight/CameraRig.hpp"
#include "fight/HitReaction.hpp"
#include "fight/User_StateModifier.hpp"
#include "fight/User_Stats.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/physics/RagdollController.hpp"
#include "state/LevelManager.hpp"

namespace tb::test {
namespace {

// An attack clip: the damage is set 0.1 s before contact and the effect follows 0.05 s after.
std::shared_ptr<const AnimClip> attack(const std::string& name, float length, float contact, float damage, int hitId,
                                       const std::string& limb)
{
    // For the jab (length 0.8, contact 0.3) the events fall at 0.2, 0.3 and 0.35 s; "Attacking"
    // holds 1 until 0.7 and reaches 0 at 0.8, while "Busy" stays 1 to the end. A new attack needs
    // a contact of at least 0.1 and a length above 0.1, or an event or curve key gets a negative
    // time.
    return AnimClipBuilder(name, length)
        .event(contact - 0.1f, "SetDamage", OpArg::ofFloat(damage))
        .event(contact, "HitReact", OpArg::ofInt(hitId))
        .event(contact + 0.05f, "InitiationOfParticle", OpArg::ofString(limb))
        .curve("Attacking", {{0.0f, 1.0f}, {length - 0.1f, 1.0f}, {length, 0.0f}})
        .curve("Busy", {{0.0f, 1.0f}, {length, 1.0f}})
        .build();
}

// A clip without events; a busy one keeps the opponent's decisions waiting while it plays.
std::shared_ptr<const AnimClip> still(const std::string& name, float length, bool busy, bool loop = false)
{
    AnimClipBuilder clip(name, length);
    clip.loop(loop);
    if (busy)
        clip.curve("Busy", {{0.0f, 1.0f}, {length, 1.0f}});
    return clip.build();
}

} // namespace

// Returns a fresh, unbuilt builder on each call, so a caller can extend its copy without touching
// the graph that fighterGraph shares.
AnimGraphBuilder FighterRig::fighterGraphBuilder()
{
    AnimGraphBuilder b("fighter");
    b.floatParam("X").floatParam("Y").floatParam("Style").floatParam("HitID");
    b.floatParam("Attacking").floatParam("Busy");
    // No transition below reads "Dodge", "Block" or "Dodging", nor the triggers other than "Hit",
    // so setting them leaves the current state as it is.
    b.boolParam("Dodge").boolParam("Punch").boolParam("Kick").boolParam("Block").boolParam("Dodging");
    b.trigger("Hit").trigger("Reset").trigger("Intro").trigger("Intro2");
    b.intParam("PlayerTaunt").intParam("EnemyTaunt");

    b.state("Locomotion", still("Idle", 1.0f, false, true));
    b.state("Punch", attack("Jab", 0.8f, 0.3f, 4.0f, 1, "RightHand"));
    b.state("Kick", attack("FrontKick", 1.0f, 0.4f, 6.0f, 2, "RightLeg"));
    b.state("Hit1", still("Reel", 0.5f, true));
    b.state("Hit2", still("Stagger", 0.5f, true));
    b.state("Fall", still("Fall", 0.6f, true));
    b.state("GetUpSupine", still("GetUpSupine", 1.0f, true));
    b.state("GetUpProne", still("GetUpProne", 1.0f, true));

    b.transition("Locomotion", "Punch").whenTrue("Punch");
    b.transition("Locomotion", "Kick").whenTrue("Kick");
    // The return tests only the exit time, not the bool: if "Punch" is still true back in
    // Locomotion, another jab starts.
    b.transition("Punch", "Locomotion").exitTime(1.0f);
    b.transition("Kick", "Locomotion").exitTime(1.0f);

    // "HitID" is a float, so the limits sit halfway between whole ids: 1 reels, 2 staggers, 3 and
    // up falls. Coming from any state, a hit also breaks into an attack or a get-up.
    b.fromAnyState("Hit1").whenTrigger("Hit").whenLess("HitID", 1.5f);
    b.fromAnyState("Hit2").whenTrigger("Hit").whenGreater("HitID", 1.5f).whenLess("HitID", 2.5f);
    b.fromAnyState("Fall").whenTrigger("Hit").whenGreater("HitID", 2.5f);
    b.transition("Hit1", "Locomotion").exitTime(1.0f);
    b.transition("Hit2", "Locomotion").exitTime(1.0f);
    // The id is read again when the fall ends, so it must keep its value until then: 3 gets up
    // supine, 4 prone.
    b.transition("Fall", "GetUpSupine").exitTime(1.0f).whenLess("HitID", 3.5f);
    b.transition("Fall", "GetUpProne").exitTime(1.0f).whenGreater("HitID", 3.5f);
    b.transition("GetUpSupine", "Locomotion").exitTime(1.0f);
    b.transition("GetUpProne", "Locomotion").exitTime(1.0f);
    return b;
}

std::shared_ptr<const AnimGraph> FighterRig::fighterGraph()
{
    // Built on the first call and kept for the rest of the process, so every rig shares one graph.
    static const std::shared_ptr<const AnimGraph> graph = fighterGraphBuilder().build();
    return graph;
}

std::shared_ptr<const AnimGraph> FighterRig::roundEndGraph()
{
    // Win and Lose can be entered from any state but have no way back to Stand; Idle is reached
    // only from Stand.
    static const std::shared_ptr<const AnimGraph> graph =
        AnimGraphBuilder("roundEnd")
            .boolParam("Idle")
            .boolParam("Win")
            .boolParam("Lose")
            .state("Stand", still("Stand", 1.0f, false, true))
            .state("Idle", still("Idle", 1.0f, false, true))
            .state("Win", still("Cheer", 2.0f, false, true))
            .state("Lose", still("Slump", 2.0f, false, true))
            .transition("Stand", "Idle").whenTrue("Idle")
            .fromAnyState("Win").whenTrue("Win")
            .fromAnyState("Lose").whenTrue("Lose")
            .build();
    return graph;
}

// Needs cameraRigObject to be set already, since the fighter's stats take it as their camera.
FighterRig::Fighter FighterRig::makeFighter(const std::string& name, const std::string& tag,
                                            const std::shared_ptr<const AnimGraph>& graph)
{
    Fighter f;
    f.object = &scene.create(name);
    f.object->setTag(tag);
    f.anim = &f.object->add<Animator>();
    f.anim->setGraph(graph);
    f.stats = &f.object->add<User_Stats>();
    f.hit = &f.object->add<HitReaction>();
    f.ragdoll = &f.object->add<RagdollController>();
    f.stateModifier = &f.object->add<User_StateModifier>();
    f.stateModifier->ragdoll = f.ragdoll;

    // The points are children with local offsets, so they move and turn with the fighter when
    // standApart places it.
    auto point = [&](const char* child, glm::vec3 at) {
        Object& o = scene.create(child, f.object);
        o.transform().setLocalPosition(at);
        return &o;
    };
    f.stats->CameraTracker = point("CameraTracker", {0.0f, 1.6f, -1.5f});
    f.stats->CineTracker = point("CineTracker", {0.0f, 1.5f, 1.5f});
    f.rightHand = point("RightHand", {0.25f, 1.3f, 0.3f});
    f.leftHand = point("LeftHand", {-0.25f, 1.3f, 0.3f});
    f.rightFoot = point("RightFoot", {0.15f, 0.1f, 0.35f});
    f.leftFoot = point("LeftFoot", {-0.15f, 0.1f, 0.35f});
    f.hit->rightPunchHit = f.rightHand;
    f.hit->leftPunchHit = f.leftHand;
    f.hit->rightKickHit = f.rightFoot;
    f.hit->leftKickHit = f.leftFoot;
    f.stats->UserCam = cameraRigObject;

    // The double is a separate root object, not a child, so moving the fighter does not carry it
    // along. Its Animator gets no graph here.
    f.double_ = &scene.create("combo" + name);
    f.double_->add<Animator>();
    return f;
}

FighterRig::FighterRig(Scene& s, float spacing) : scene(s)
{
    rosterObject = &scene.create("Roster");
    roster = &rosterObject->add<LevelManager>();
    comboObject = &scene.create("ComboManager");
    combo = &comboObject->add<ComboManager>();
    // Winner and loser share one graph; the "Win" and "Lose" bools decide which pose each shows.
    combo->winner = combo->loser = roundEndGraph();
    cameraRigObject = &scene.create("FightCamera");
    cameraRig = &cameraRigObject->add<CameraRig>();

    const auto graph = fighterGraph();
    player = makeFighter("Player", "Player", graph);
    enemy = makeFighter("Enemy", "Enemy", graph);

    // The roster's companions; the opponent's carries the name a stored "Enemy1" of "E1" finds.
    Object& playerCompanion = scene.create("PlayerSelector");
    Object& enemyCompanion = scene.create("E1");
    // Each list holds one entry, so fighter, double and companion of a side all sit at index 0.
    roster->playerSelector = {playerCompanion};
    roster->players = {*player.object};
    roster->comboPlayers = {*player.double_};
    roster->enemySelector = {enemyCompanion};
    roster->enemy = {*enemy.object};
    roster->comboEnemy = {*enemy.double_};
    // The doubles start inactive, leaving only the two fighters active at first.
    player.double_->setActive(false);
    enemy.double_->setActive(false);

    standApart(spacing);
}

// Puts the player at the origin and the enemy at z = distance, turned towards each other; this
// holds only for a positive distance. It overwrites position and rotation, so a test can call it
// again to reset both, but the doubles stay where they are.
void FighterRig::standApart(float distance)
{
    player.object->transform().setPositionAndRotation(glm::vec3(0.0f), rotation::look({0.0f, 0.0f, 1.0f}));
    enemy.object->transform().setPositionAndRotation(glm::vec3(0.0f, 0.0f, distance),
                                                     rotation::look({0.0f, 0.0f, -1.0f}));
}

} // namespace tb::test
