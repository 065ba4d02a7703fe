/*
 * Builds a whole one-against-one fight in code, so that tests can run the real fight components
 * without scene files. The constructor writes the preferences, registers a function that fills the
 * scene, and loads it at once. That function runs a Builder, which creates the objects, wires
 * their references and records the important ones in a shared Handles. The accessors at the end go
 * through those handles and the roster's chosen indices, so they follow the wrestlers in play. The
 * animation graphs made first give the fighters their timing: clips carry the events and curves,
 * and transitions read the named parameters.
 */
#include "FightScene.hpp"

#include "ambience/RotateArounds.hpp"
#include "ambience/SelfDestruct.hpp"
#include "combo/ComboManager.hpp"
#include "combo/OnComboEnemy.hpp"
#include "fight/AIControlInput.hpp"
#include "fight/AudioControl.hpp"
#include "fight/CameraRig.hpp"
#include "fight/FKManage.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/HitReaction.hpp"
#include "fight/IKControl.hpp"
#include "fight/User_StateModifier.hpp"
#include "fight/User_Stats.hpp"
#include "fight/VFXManager.hpp"
#include "fight/LevelSelection.hpp"
#include "fight/UI.hpp"
#include "platform/Scene.hpp"
#include "platform/World.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/RagdollController.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "state/LevelManager.hpp"

#include <glm/glm.hpp>

namespace tb::test {
namespace {

// One attack of the fighter graph: when its blow lands, how hard, and with which limb.
struct Attack {
    const char* state;
    float length;
    const char* swing; // AudioControl event
    float damage;      // SetDamage
    int hitId;         // HitReact: 4 floors the target
    const char* limb;  // InitiationOfParticle
};

// Hit ids 1 to 3 lead to the light reaction and 4 to the fall, because the graph splits at 3.5. So
// of these four only the round kick floors its target.
constexpr Attack kJab{"Jab", 0.5f, "SwishSFX", 4.0f, 1, "RightHand"};
constexpr Attack kHook{"Hook", 0.6f, "SwashSFX", 6.0f, 2, "LeftHand"};
constexpr Attack kFrontKick{"FrontKick", 0.7f, "SwishSFX", 6.0f, 3, "RightLeg"};
constexpr Attack kRoundKick{"RoundKick", 0.8f, "SwashSFX", 7.0f, 4, "LeftLeg"};

constexpr float kBlend = 0.1f;    // seconds of every blend but the reactions'
constexpr float kHitBlend = 0.05f;
constexpr float kStyleSplit = 1.5f; // "Style" 0-1 plays the first variant, 2-4 the second
constexpr float kStickDeadZone = 0.5f;

// Two keys of equal value at both ends keep the curve flat for the whole clip.
std::vector<AnimCurveKey> held(float length, float value = 1.0f) { return {{0.0f, value}, {length, value}}; }

std::shared_ptr<const AnimClip> attackClip(const Attack& a)
{
    // The blow connects at 40% of the clip; the effect follows a frame later.
    const float contact = a.length * 0.4f;
    // SetDamage comes at half the contact time, so the damage is known before HitReact lands the
    // blow. For the jab of 0.5 s that means damage at 0.1, the hit at 0.2 and the particles at
    // about 0.233. Its Busy curve stays at 1 until 0.35 and reaches 0 at 0.375, while Attacking
    // holds to the end.
    return AnimClipBuilder(a.state, a.length)
        .event(0.05f, a.swing)
        .event(contact * 0.5f, "SetDamage", OpArg::ofFloat(a.damage))
        .event(contact, "HitReact", OpArg::ofInt(a.hitId))
        .event(contact + 1.0f / 30.0f, "InitiationOfParticle", OpArg::ofString(a.limb))
        .curve("Attacking", held(a.length))
        // The opponent's logic wakes for the tail of the attack, so it drops the strike it
        // decided before the clip ends rather than throwing it again.
        .curve("Busy", {{0.0f, 1.0f}, {a.length * 0.7f, 1.0f}, {a.length * 0.75f, 0.0f}})
        .build();
}

// pushedBack is given as a positive distance and negated for the root motion, since forward is
// positive. Busy stays up for the whole clip, unlike in an attack.
std::shared_ptr<const AnimClip> reactionClip(const char* name, float length, float pushedBack, const char* sound,
                                             float soundAt)
{
    return AnimClipBuilder(name, length)
        .event(soundAt, sound)
        .rootMotion(-pushedBack)
        .curve("Busy", held(length))
        .build();
}

// One looping clip serves all directions: a negative forward value walks back and a negative
// sideways value steps left.
std::shared_ptr<const AnimClip> walkClip(const char* name, float forward, float sideways)
{
    return AnimClipBuilder(name, 0.8f).loop().rootMotion(forward, sideways).build();
}

std::shared_ptr<const AnimGraph> buildFighterGraph()
{
    AnimGraphBuilder g("fighter");
    g.floatParam("X").floatParam("Y").floatParam("Style").floatParam("HitID");
    // These two floats bear the names of the curves written by attackClip and reactionClip; the
    // names have to stay the same in both places.
    g.floatParam("Attacking").floatParam("Busy");
    g.boolParam("Punch").boolParam("Kick").boolParam("Dodge").boolParam("Block").boolParam("Dodging");
    g.trigger("Hit").trigger("Reset").trigger("Intro").trigger("Intro2");
    g.intParam("PlayerTaunt").intParam("EnemyTaunt");

    // The states an attack may start from. Attacks and reactions are not among them, so a new
    // strike has to wait until the graph is back in one of these.
    const char* standing[] = {"Locomotion", "WalkForward", "WalkBack", "StepLeft", "StepRight", "Taunt"};
    g.state("Locomotion", AnimClipBuilder("Idle", 1.0f).loop().build());
    g.state("WalkForward", walkClip("WalkForward", FightScene::kWalkSpeed, 0.0f));
    g.state("WalkBack", walkClip("WalkBack", -FightScene::kWalkSpeed, 0.0f));
    g.state("StepLeft", walkClip("StepLeft", 0.0f, -FightScene::kSideStepSpeed));
    g.state("StepRight", walkClip("StepRight", 0.0f, FightScene::kSideStepSpeed));
    g.state("Taunt", AnimClipBuilder("Taunt", 1.0f).loop().build());
    // Each state is named after its attack, and the transitions below find it by that same name.
    for (const Attack* a : {&kJab, &kHook, &kFrontKick, &kRoundKick})
        g.state(a->state, attackClip(*a));
    g.state("HitLight", reactionClip("HitLight", 0.5f, 0.6f, "PainSFX1", 0.02f));
    // A floored fighter plays this clip and then GetUpSupine, about 2.1 s in all apart from
    // blending, with Busy up throughout.
    g.state("Fall", reactionClip("Fall", 0.9f, 0.8f, "PainSFX3", 0.05f));
    g.state("GetUpSupine", reactionClip("GetUpSupine", 1.2f, 0.0f, "GetUpSFX", 0.3f));

    // Reactions interrupt anything; "Reset" calls the fighter back to its stance.
    g.fromAnyState("Fall").whenTrigger("Hit").whenGreater("HitID", 3.5f).blend(kHitBlend);
    g.fromAnyState("HitLight").whenTrigger("Hit").whenLess("HitID", 3.5f).canTransitionToSelf().blend(kHitBlend);
    g.fromAnyState("Locomotion").whenTrigger("Reset").canTransitionToSelf().blend(kBlend);

    // From the stance or a walk: attacks first, then the walks by the stick.
    for (const char* from : standing) {
        // Repeated for every standing state, so a strike can begin in the middle of a walk or a
        // taunt. With Punch set, a Style of 1 gives the jab and 2 gives the hook.
        g.transition(from, kJab.state).whenTrue("Punch").whenLess("Style", kStyleSplit).blend(kBlend);
        g.transition(from, kHook.state).whenTrue("Punch").whenGreater("Style", kStyleSplit).blend(kBlend);
        g.transition(from, kFrontKick.state).whenTrue("Kick").whenLess("Style", kStyleSplit).blend(kBlend);
        g.transition(from, kRoundKick.state).whenTrue("Kick").whenGreater("Style", kStyleSplit).blend(kBlend);
    }
    // Walks start from Locomotion alone and have no links between each other, so swinging the
    // stick from forward to back passes through the stance. A stick at 0.3 stays within the dead
    // zone and starts nothing.
    g.transition("Locomotion", "WalkBack").whenLess("Y", -kStickDeadZone).blend(kBlend);
    g.transition("Locomotion", "WalkForward").whenGreater("Y", kStickDeadZone).blend(kBlend);
    g.transition("Locomotion", "StepLeft").whenLess("X", -kStickDeadZone).blend(kBlend);
    g.transition("Locomotion", "StepRight").whenGreater("X", kStickDeadZone).blend(kBlend);
    // Each walk ends at the threshold that started it: Y at 0.6 sets the fighter walking, and Y at
    // 0.4 brings it back.
    g.transition("WalkForward", "Locomotion").whenLess("Y", kStickDeadZone).blend(kBlend);
    g.transition("WalkBack", "Locomotion").whenGreater("Y", -kStickDeadZone).blend(kBlend);
    g.transition("StepLeft", "Locomotion").whenGreater("X", -kStickDeadZone).blend(kBlend);
    g.transition("StepRight", "Locomotion").whenLess("X", kStickDeadZone).blend(kBlend);
    // Either side's taunt parameter; the other stays 0 on that side's fighter.
    g.transition("Locomotion", "Taunt").whenGreater("PlayerTaunt", 0.5f).blend(kBlend);
    g.transition("Locomotion", "Taunt").whenGreater("EnemyTaunt", 0.5f).blend(kBlend);
    // Both conditions must hold to leave. Testing one alone would end the taunt at once for the
    // side whose own parameter is the other one.
    g.transition("Taunt", "Locomotion").whenLess("PlayerTaunt", 0.5f).whenLess("EnemyTaunt", 0.5f).blend(kBlend);

    // An exit time of 1 is the end of the clip, so an attack plays out in full unless a reaction
    // or Reset cuts in.
    for (const Attack* a : {&kJab, &kHook, &kFrontKick, &kRoundKick})
        g.transition(a->state, "Locomotion").exitTime(1.0f).blend(kBlend);
    g.transition("HitLight", "Locomotion").exitTime(1.0f).blend(kBlend);
    g.transition("Fall", "GetUpSupine").exitTime(1.0f).blend(kBlend);
    g.transition("GetUpSupine", "Locomotion").exitTime(1.0f).blend(kBlend);
    return g.build();
}

// A combo is a pair of graphs: both doubles walk in until the combo manager sees them meet;
// then the attacker strikes and the victim reels through the watched reaction state, whose
// clip is long enough (in frames) for the combo hit. The victim's clip ends the combo, so the
// double that dealt the hit is the one that raises OnComboComplete.
struct ComboPair {
    const char* reaction; // "JPBOM_Y", "FLANK_Y" or "HOLD_LALI_Y"
    float reactionSeconds; // at 30 frames a second
};
// At 30 frames a second 2.6 s makes 78 frames and 2.4 s makes 72. The clip lengths and event times
// of both graphs of a pair are derived from these values.
constexpr ComboPair kCombos[] = {{"JPBOM_Y", 2.6f}, {"FLANK_Y", 2.6f}, {"HOLD_LALI_Y", 2.4f}};
constexpr float kComboWalk = 1.0f; // metres per second while the doubles close in

std::shared_ptr<const AnimGraph> comboAttacker(const ComboPair& c)
{
    // The attacker's clip outlasts the victim's by half a second. For 2.6 s it runs 3.1 s with its
    // Taunt event at 2.8, while the victim's OnComboComplete comes at 2.55, so the combo is
    // completed before the attacker taunts.
    const float length = c.reactionSeconds + 0.5f;
    return AnimGraphBuilder(std::string("combo ") + c.reaction + " attacker")
        .boolParam("playerCombo")
        .intParam("Taunt")
        .state("CloseIn", walkClip("CloseIn", kComboWalk, 0.0f))
        .state("Combo", AnimClipBuilder("Combo", length)
                            .event(0.4f, "soundEffects")
                            .event(0.9f, "OnComboAttack")
                            .event(1.3f, "soundEffects")
                            .event(length - 0.3f, "Taunt")
                            .build())
        .state("Done", AnimClipBuilder("Done", 1.0f).loop().build())
        .transition("CloseIn", "Combo").whenTrue("playerCombo").blend(kBlend)
        .transition("Combo", "Done").exitTime(1.0f).blend(kBlend)
        .build();
}

std::shared_ptr<const AnimGraph> comboVictim(const ComboPair& c)
{
    // The reaction state takes its name from the pair, since the combo manager watches for that
    // name. The frame rate is set outright because the clip's length is judged in frames.
    return AnimGraphBuilder(std::string("combo ") + c.reaction + " victim")
        .boolParam("enemyCombo")
        .state("CloseIn", walkClip("CloseIn", kComboWalk, 0.0f))
        .state(c.reaction, AnimClipBuilder(c.reaction, c.reactionSeconds)
                               .frameRate(30.0f)
                               .event(0.2f, "PlayerLocate")
                               .event(c.reactionSeconds - 0.05f, "OnComboComplete")
                               .build())
        .state("Down", AnimClipBuilder("Down", 1.0f).loop().build())
        .transition("CloseIn", c.reaction).whenTrue("enemyCombo").blend(0.2f)
        .transition(c.reaction, "Down").exitTime(1.0f).blend(kBlend)
        .build();
}

// The winner walks to the loser and stops on "Idle", then celebrates; the loser despairs.
std::shared_ptr<const AnimGraph> roundEndWinner()
{
    // Win can be reached only from Idle, so Idle has to be set first; setting Win during the
    // approach does not stop the walk.
    return AnimGraphBuilder("winner")
        .boolParam("Idle").boolParam("Win")
        .state("Approach", walkClip("Approach", kComboWalk, 0.0f))
        .state("Idle", AnimClipBuilder("Idle", 1.0f).loop().build())
        .state("Win", AnimClipBuilder("Win", 2.0f).loop().build())
        .transition("Approach", "Idle").whenTrue("Idle").blend(kBlend)
        .transition("Idle", "Win").whenTrue("Win").blend(kBlend)
        .build();
}

std::shared_ptr<const AnimGraph> roundEndLoser()
{
    // There is no way back from Lose, so the loser despairs until another graph or scene replaces
    // this one.
    return AnimGraphBuilder("loser")
        .boolParam("Lose")
        .state("Dazed", AnimClipBuilder("Dazed", 1.0f).loop().build())
        .state("Lose", AnimClipBuilder("Lose", 2.0f).loop().build())
        .transition("Dazed", "Lose").whenTrue("Lose").blend(kBlend)
        .build();
}

std::shared_ptr<const AnimGraph> buildCameraGraph()
{
    // The RoundEnd clip does not loop and no transition leads back to Fight, so the camera's graph
    // stays there once the trigger has fired.
    return AnimGraphBuilder("main camera")
        .trigger("RoundEnd")
        .state("Fight", AnimClipBuilder("Fight", 1.0f).loop().build())
        .state("RoundEnd", AnimClipBuilder("RoundEnd", 2.0f).build())
        .fromAnyState("RoundEnd")
        .whenTrigger("RoundEnd")
        .blend(0.3f)
        .build();
}

// The clips are silent and told apart by name. The default length suits short effects; the bell
// and the theme ask for more.
ClipRef sound(const std::string& name, float seconds = 0.3f) { return AudioClip::silence(name, seconds, 8000); }

// The scene as the editor would hold it; `h` receives the handles.
class Builder {
public:
    // Keeps references only, so the scene, the setup and the handles must outlive the Builder. It
    // is used as a temporary within the scene function, where they do.
    Builder(Scene& scene, const FightSetup& setup, FightScene::Handles& h) : scene_(scene), setup_(setup), h_(h) {}

    void build()
    {
        // The order of the steps matters. The roster comes first because wrestler fills its lists,
        // and the camera comes next because the fighters need the rig. buildCombo then reads the
        // main camera's handle, and buildScreens reads the rig's handle and camStore_.
        Object& rosterHolder = scene_.create("LevelManager");
        LevelManager& roster = rosterHolder.add<LevelManager>();
        h_.roster = roster;

        Object& ring = scene_.create("Ring");
        Object& cameraRig = buildCamera(ring);
        // Both sides get the same number of wrestlers, added in index order, so position i in the
        // roster's lists is wrestler i + 1.
        for (int i = 0; i < setup_.wrestlersPerSide; ++i)
            wrestler(roster, true, i, cameraRig);
        for (int j = 0; j < setup_.wrestlersPerSide; ++j)
            wrestler(roster, false, j, cameraRig);

        buildCombo(ring);

        h_.difficulty = scene_.create("HealthManager").add<HealthManagerAccordingLevel>();
        buildEffects();
        buildScreens(ring);
    }

private:
    // The exchanges of a one-against-one fight: combos and the round end. No weapon or
    // object lies in this ring, so those exchanges never start.
    void buildCombo(Object& ring)
    {
        Object& holder = scene_.create("ComboManager");
        holder.add<AudioSource>();
        ComboManager& combo = holder.add<ComboManager>();
        // The two graphs of a pair are pushed together, so one index picks an attacker and its
        // matching victim. Adding to one list alone would mix the pairs.
        for (const ComboPair& c : kCombos) {
            combo.comboPlayersAnimator.push_back(comboAttacker(c));
            combo.comboEnemiesAnimator.push_back(comboVictim(c));
        }
        combo.winner = roundEndWinner();
        combo.loser = roundEndLoser();

        Object& pivot = scene_.create("CameraPivot", &ring);
        // The graph has a Zoom parameter but a single state and no transitions, so changing Zoom
        // leaves the pivot where it is.
        pivot.add<Animator>().setGraph(
            AnimGraphBuilder("pivot").intParam("Zoom", 1).state("Hold", AnimClipBuilder("Hold", 1.0f).loop().build()).build());
        combo.cameraPivot = pivot;

        Object& controls = scene_.create("ExchangeButtons");
        Object& comboButton = scene_.create("ComboButton", &controls);
        // The method is named by text, so the compiler does not check it: a method renamed in
        // ComboManager must be renamed here as well. "Player" is the argument handed over, the
        // same for all three buttons.
        comboButton.add<Button>().onClick(Ref<Behaviour>(combo), "OnComboClick", "Player");
        combo.playerComboButton = comboButton;
        combo.fillButton = scene_.create("FillButton", &controls);
        Object& attackButton = scene_.create("ObjectAttackButton", &controls);
        attackButton.add<Button>().onClick(Ref<Behaviour>(combo), "ChairTableAttack", "Player");
        combo.playerAttackButton = attackButton;
        Object& hammerButton = scene_.create("HammerButton", &controls);
        hammerButton.add<Button>().onClick(Ref<Behaviour>(combo), "HammerAttack", "Player");
        // The hammer button starts hidden, while the combo and attack buttons start shown.
        hammerButton.setActive(false);
        combo.hammerAttackButton = hammerButton;

        // The round-end mark in the middle of the ring: the loser's place, then the winner's.
        Object& mark = scene_.create("RoundEndMark", &ring);
        // The two places lie 1.2 apart on the x axis and are turned toward each other: -90 degrees
        // faces the negative side and 90 the positive, the same convention as the fighters' start.
        point(mark, "LoserPlace", {0.6f, 0.0f, 0.0f}).transform().setLocalEulerAngles({0.0f, -90.0f, 0.0f});
        point(mark, "WinnerPlace", {-0.6f, 0.0f, 0.0f}).transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
        combo.roundEndPoints = {mark};
        // Set by buildCamera, which therefore has to run before this method.
        combo._Camera = h_.mainCamera;
        h_.combo = combo;
    }

    Object& buildCamera(Object& ring)
    {
        // The camera hangs at the end of a chain: FightCamera, CamStore, MainCamHolder, Main
        // Camera. Moving any link carries the camera along, and its own offset puts it 1.8 up and
        // 3.5 back from the holder.
        Object& rigObject = scene_.create("FightCamera");
        CameraRig& rig = rigObject.add<CameraRig>();
        Object& store = scene_.create("CamStore", &rigObject);
        Object& holder = scene_.create("MainCamHolder", &store);
        Object& cam = scene_.create("Main Camera", &holder);
        cam.setTag(std::string(Camera::kMainCameraTag));
        cam.transform().setLocalPosition({0.0f, 1.8f, -3.5f});
        cam.add<Camera>().fieldOfView = 45.0f;
        cam.add<Animator>().setGraph(FightScene::cameraGraph());
        // The circling is aimed at the ring but starts switched off, so that it does not pull the
        // camera away from the rig's control.
        RotateArounds& circling = cam.add<RotateArounds>();
        circling.target = ring;
        circling.setEnabled(false);
        // The round end glides the camera to its close view.
        PositionTweener& glide = cam.add<PositionTweener>();
        RotationTweener& turn = cam.add<RotationTweener>();
        // One duration for both tweeners makes the move and the turn finish together. Both start
        // switched off, so neither runs as the scene loads.
        glide.duration = turn.duration = 1.5f;
        glide.setEnabled(false);
        turn.setEnabled(false);
        rig.GameCamera = cam;
        rig.MainCamHolder = holder;
        h_.rig = rig;
        h_.mainCamera = cam;
        // Kept in a member because buildScreens later gives it to the match manager.
        camStore_ = store;
        return rigObject;
    }

    void wrestler(LevelManager& roster, bool playerSide, int index, Object& cameraRig)
    {
        // Names count from 1 while indices count from 0. Opponent 0 is called "E1", the same text
        // the constructor stores as Enemy1, so the two must change together.
        const std::string number = std::to_string(index + 1);
        const std::string base = playerSide ? "Player " + number : "E" + number;
        FightScene::Side& side = playerSide ? h_.players : h_.enemies;
        // Each side stands half the starting distance from the centre, players on the negative
        // side, which puts the two fighters kStartApart from each other.
        const float x = playerSide ? -0.5f * FightScene::kStartApart : 0.5f * FightScene::kStartApart;
        const float facing = playerSide ? 90.0f : -90.0f; // degrees about y: toward the other side

        Object& companion = scene_.create(playerSide ? base + " Companion" : base);
        Object& fighter = scene_.create(base + " Fighter");
        fighter.setTag(playerSide ? "Player" : "Enemy");
        fighter.transform().setPosition({x, 0.0f, 0.0f});
        fighter.transform().setEulerAngles({0.0f, facing, 0.0f});
        equipFighter(fighter, !playerSide, cameraRig);

        // The double stands where the fighter stands and gets an Animator without a graph; the
        // combo graphs are kept in ComboManager's lists.
        Object& twin = scene_.create(base + " Double");
        twin.setTag(playerSide ? "Player" : "Enemy");
        twin.transform().setPosition({x, 0.0f, 0.0f});
        twin.add<Animator>();
        twin.add<OnComboEnemy>().comboVFXPoint = point(twin, "comboVFXPoint", {0.0f, 1.3f, 0.2f});
        Object& waiting = scene_.create(playerSide ? base + " Waiting" : base);
        // Three times as far from the centre along x and 4 along z, so the waiting figure is clear
        // of the fighters' start.
        waiting.transform().setPosition({x * 3.0f, 0.0f, 4.0f});

        // The four lists grow together, and so do the roster's below. One index must name the same
        // wrestler in each, since the accessors use it for the fighter and for its double.
        side.fighters.emplace_back(fighter);
        side.doubles.emplace_back(twin);
        side.companions.emplace_back(companion);
        side.waiting.emplace_back(waiting);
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

    Object& point(Object& parent, const char* name, glm::vec3 local)
    {
        // The offset is in the parent's space, so the point follows its parent as it moves and
        // turns. It is returned so that callers can also set a rotation.
        Object& p = scene_.create(name, &parent);
        p.transform().setLocalPosition(local);
        return p;
    }

    void equipFighter(Object& fighter, bool opponent, Object& cameraRig)
    {
        Animator& anim = fighter.add<Animator>();
        anim.setGraph(FightScene::fighterGraph());

        User_Stats& stats = fighter.add<User_Stats>();
        stats.SetStamina = true;
        stats.UserCam = cameraRig;
        // One tracker sits 2 behind the fighter at head height and the other 2.2 in front. The
        // front one is turned by 180 degrees so that it looks back at the fighter.
        stats.CameraTracker = point(fighter, "CameraTracker", {0.0f, 1.6f, -2.0f});
        Object& cine = point(fighter, "CineTracker", {0.0f, 1.5f, 2.2f});
        cine.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
        stats.CineTracker = cine;

        HitReaction& hits = fighter.add<HitReaction>();
        hits.SlowmotionKO = setup_.slowMotionKO;
        // Has to stay above kEngageDistance, the distance the opponent's logic keeps, or that
        // logic would stop where its blows fall short.
        hits.DistanceToReact = FightScene::kReach;
        hits.HitSFXlow = {hitLow1_, hitLow2_};
        hits.BlockSFXlow = {block_};
        hits.HardHitBoom = hardHit_;
        // Points in the fighter's own space: left at negative x, right at positive, all in front
        // of the body. Punches strike at 1.4 and kicks at 0.9.
        hits.leftPunchHit = point(fighter, "leftPunchHit", {-0.25f, 1.4f, 0.45f});
        hits.rightPunchHit = point(fighter, "rightPunchHit", {0.25f, 1.4f, 0.45f});
        hits.leftKickHit = point(fighter, "leftKickHit", {-0.15f, 0.9f, 0.55f});
        hits.rightKickHit = point(fighter, "rightKickHit", {0.15f, 0.9f, 0.55f});

        // Created before the state modifier, which is given a reference to it.
        RagdollController& ragdoll = fighter.add<RagdollController>();
        fighter.add<User_StateModifier>().ragdoll = ragdoll;

        AudioControl& sounds = fighter.add<AudioControl>();
        sounds.MovementSounds = sounds.WeaponSounds = sounds.PainSounds = true;
        sounds.getupSFX = getUp_;
        sounds.swishSFX = swish_;
        sounds.swashSFX = swash_;
        sounds.pain1 = pain1_;
        sounds.pain2 = pain2_;
        sounds.pain3 = pain3_;

        fighter.add<IKControl>().ikActive = true;

        // The manager switches the opponent's logic on for each round. It engages from just
        // inside the fighters' reach, so that its blows land.
        if (opponent) {
            AIControlInput& ai = fighter.add<AIControlInput>();
            ai.DistanceToKeep = FightScene::kEngageDistance;
            ai.setEnabled(false);
        }
    }

    Object& effect(const char* name, Object& parent)
    {
        // Each effect is one short burst and starts inactive, so nothing shows until it is
        // switched on.
        Object& e = scene_.create(name, &parent);
        ParticleSystem& p = e.add<ParticleSystem>();
        p.burst = 12;
        p.lifetime = 0.4f;
        e.setActive(false);
        return e;
    }

    // A template copied at each combo impact: the copy plays as it is shown and removes itself.
    Object& groundEffect(const char* name, Object& parent)
    {
        // playOnEnable makes a copy burst as soon as it is activated. Its particles live 0.4 s and
        // the object 2 s, so the burst has faded before the copy is removed. The template itself
        // stays inactive.
        Object& e = effect(name, parent);
        e.get<ParticleSystem>()->playOnEnable = true;
        e.add<SelfDestruct>().selfdestruct_in = 2.0f;
        return e;
    }

    void buildEffects()
    {
        Object& holder = scene_.create("VFXManager");
        holder.add<AudioSource>();
        VFXManager& vfx = holder.add<VFXManager>();
        vfx.punch_VFX = effect("punch_VFX", holder);
        vfx.kick_VFX = effect("kick_VFX", holder);
        vfx.combo1_VFX = effect("combo1_VFX", holder);
        vfx.combo2_VFX = effect("combo2_VFX", holder);
        vfx.combo3_VFX = effect("combo3_VFX", holder);
        // Two templates, so the list offers a choice; the effects above are single objects and not
        // templates.
        vfx.comboEffects = {groundEffect("groundDust", holder), groundEffect("groundSparks", holder)};
        vfx.groundHitSound = sound("groundHit");
        vfx.hitSound = sound("comboHit");
        vfx.c_Attack = effect("c_Attack", holder);
        h_.vfx = vfx;
    }

    template <class W>
    W& widget(const char* name, Object& parent)
    {
        // Creates the object and hands back the component, which the callers store straight into
        // the managers' references.
        return scene_.create(name, &parent).add<W>();
    }

    Object& panel(const char* name, Object& parent) { return scene_.create(name, &parent); }

    void buildScreens(Object& ring)
    {
        Object& canvas = scene_.create("Canvas");
        Object& gameScreen = panel("GameScreen", canvas);
        Object& endScreen = panel("EndScreen", canvas);
        Object& keyboardHints = panel("KeyboardHints", canvas);
        Object& mobileHints = panel("MobileHints", canvas);
        // The on-screen fight controls; shown whatever the scheme (the fighters' reaction
        // pauses end by delayed calls only while they are shown).
        Object& controls = panel("MobileController", canvas);
        Object& controlsDummy = panel("MobileControllerDummy", canvas);

        Object& settings = scene_.create("GameSettings");
        settings.setTag(std::string(FKManage::kTag));
        FKManage& match = settings.add<FKManage>();
        // These values come from the test's FightSetup, so one scene serves different schemes,
        // round counts and round lengths. PerRoundTime is in minutes.
        match.ControlScheme = setup_.scheme;
        match.OfflineReward = true;
        match.RingNames = {"Ann", "Brick", "Cobra"};
        match.NumberOfRounds = setup_.rounds;
        match.PerRoundTime = setup_.roundMinutes;
        match.MatchStarted = true;
        match.StartingBell = sound(std::string(FightScene::kBell), 1.0f);
        // Both this and CamStore were made by buildCamera; built in another order they would be
        // empty here.
        match.CameraScript = h_.rig;
        match.CamStore = camStore_;
        // StartUp goes with StartUpRot and GamePos with GameRot: the first pose is raised, set
        // back and tilted by 10 degrees, the second has no offset and no tilt.
        match.StartUp = {0.0f, 0.6f, -1.5f};
        match.GamePos = {0.0f, 0.0f, 0.0f};
        Object& startUpRot = scene_.create("StartUpRot", &ring);
        startUpRot.transform().setLocalEulerAngles({10.0f, 0.0f, 0.0f});
        Object& gameRot = scene_.create("GameRot", &ring);
        match.StartUpRot = startUpRot;
        match.GameRot = gameRot;
        Object& fist1 = scene_.create("fistTarget1", &ring);
        fist1.transform().setLocalPosition({-0.3f, 1.3f, 0.1f});
        Object& fist2 = scene_.create("fistTarget2", &ring);
        fist2.transform().setLocalPosition({0.3f, 1.3f, 0.1f});
        match.fistTarget1 = fist1;
        match.fistTarget2 = fist2;
        Object& cage = scene_.create("Cage", &ring);
        Animator& cageAnim = cage.add<Animator>();
        cageAnim.setGraph(AnimGraphBuilder("cage").state("Sway", AnimClipBuilder("Sway", 2.0f).loop().build()).build());
        // The cage has a looping sway ready, but its animator starts switched off, so it is still
        // until something enables it.
        cageAnim.setEnabled(false);
        match.cage = cage;

        // The bars, names and timer are children of the game screen, so hiding that one panel
        // hides them all.
        match.Player1NameBanner = widget<Text>("Player1NameBanner", gameScreen);
        match.Player2NameBanner = widget<Text>("Player2NameBanner", gameScreen);
        match.StaminaBar = widget<Slider>("StaminaBar", gameScreen);
        match.HealthBar = widget<Slider>("HealthBar", gameScreen);
        match.EnemySBar = widget<Slider>("EnemySBar", gameScreen);
        match.EnemyHBar = widget<Slider>("EnemyHBar", gameScreen);
        match.playerHealth = widget<Image>("playerHealth", gameScreen);
        match.enemyHealth = widget<Image>("enemyHealth", gameScreen);
        match.Player1NameUI = widget<Text>("Player1NameUI", gameScreen);
        match.Player2NameUI = widget<Text>("Player2NameUI", gameScreen);
        match.Player1NameUI2 = widget<Text>("Player1NameUI2", gameScreen);
        match.Player2NameUI2 = widget<Text>("Player2NameUI2", gameScreen);
        match.Timer = widget<Text>("Timer", gameScreen);
        match.EndScreenUI = endScreen;
        match.GameScreenUI = gameScreen;
        match.ControlSchemeOBJ = keyboardHints;
        match.MobileControlOBJ = mobileHints;
        h_.match = match;
        h_.endScreen = endScreen;
        h_.gameScreen = gameScreen;
        h_.fistTarget1 = fist1;
        h_.fistTarget2 = fist2;

        Object& uiHolder = scene_.create("UI");
        uiHolder.add<AudioSource>();
        UI& ui = uiHolder.add<UI>();
        ui.pausePanel = panel("PausePanel", canvas);
        Object& win = panel("WinPanel", canvas);
        ui.winPanel = win;
        ui.failPanel = panel("FailPanel", canvas);
        ui.ratePanel = panel("RatePanel", canvas);
        ui.counterSound = {sound("counter")};
        Object& music = scene_.create("Music", &uiHolder);
        AudioSource& theme = music.add<AudioSource>();
        // The theme loops and plays when its object becomes active, so switching the Music object
        // on is enough to start it.
        theme.clip = sound("theme", 30.0f);
        theme.loop = true;
        theme.playOnEnable = true;
        ui.music = music;
        ui.sound = scene_.create("Sound", &uiHolder);
        ui.sound->add<AudioSource>();
        // The result texts are children of the win panel and show only while it does, whereas the
        // counter hangs on the canvas and does not depend on any panel.
        ui.totalRewardOfLevel = widget<Text>("totalRewardOfLevel", win);
        ui.totalCoins = widget<Text>("totalCoins", win);
        ui.totalScore = widget<Text>("totalScore", win);
        ui.targetTxt = widget<Text>("targetTxt", win);
        ui.healthImage = widget<Image>("healthImage", gameScreen);
        ui.Counter = widget<Text>("Counter", canvas);
        // The .invalid ending is reserved and never resolves, so a test that opens the store page
        // reaches no real site.
        ui.storePageAddress = "https://example.invalid/turnbuckle";
        h_.ui = ui;
        h_.winPanel = ui.winPanel;
        h_.failPanel = ui.failPanel;

        Object& levelHolder = scene_.create("LevelSelection");
        LevelSelection& level = levelHolder.add<LevelSelection>();
        // The ring is the only level, so only index 0 is valid in this list.
        level.levels = {ring};
        level.mobileController = controls;
        level.mobileControllerDummy = controlsDummy;
        level.fade = panel("Fade", canvas);
        level.p1 = widget<Image>("p1", canvas);
        level.p2 = widget<Image>("p2", canvas);
        level.E1 = widget<Image>("E1 portrait", canvas);
        level.E2 = widget<Image>("E2 portrait", canvas);
        h_.levelSelection = level;
        // Recorded so that tests can reach the controls, whose being shown matters to the delayed
        // calls mentioned above.
        h_.mobileController = controls;
    }

    Scene& scene_;
    const FightSetup& setup_;
    FightScene::Handles& h_;
    // Carries the camera store from buildCamera to buildScreens; empty until the first has run.
    Ref<Object> camStore_;

    // Made once for each Builder and shared by all fighters, so a sound is the same clip whichever
    // fighter plays it.
    ClipRef hitLow1_ = sound("hitLow1");
    ClipRef hitLow2_ = sound("hitLow2");
    ClipRef block_ = sound("block");
    ClipRef hardHit_ = sound("hardHitBoom");
    ClipRef getUp_ = sound("getUp");
    ClipRef swish_ = sound("swish");
    ClipRef swash_ = sound("swash");
    ClipRef pain1_ = sound("pain1");
    ClipRef pain2_ = sound("pain2");
    ClipRef pain3_ = sound("pain3");
};

template <class T>
T& on(const Object& o)
{
    // The component is not checked for: the object must carry a T, as the fighters do after
    // equipFighter.
    return *o.get<T>();
}

} // namespace

std::shared_ptr<const AnimGraph> FightScene::fighterGraph()
{
    // Built on the first call and then shared by every fighter and scene in the process. The graph
    // is const, so one fighter cannot change it for another.
    static const std::shared_ptr<const AnimGraph> graph = buildFighterGraph();
    return graph;
}

std::shared_ptr<const AnimGraph> FightScene::cameraGraph()
{
    static const std::shared_ptr<const AnimGraph> graph = buildCameraGraph();
    return graph;
}

FightScene::FightScene(World& world, FightSetup setup)
    : world_(&world), setup_(setup), handles_(std::make_shared<Handles>())
{
    // Written before the scene is loaded below, so components that read their settings as they
    // start find them in place.
    Preferences& prefs = world.prefs();
    prefs.setInt(keys::Players, keys::OneAgainstOne);
    prefs.setInt(keys::PlayerID, setup.playerId);
    prefs.setString(keys::Enemy1, "E" + std::to_string(setup.opponent + 1));
    prefs.setString(keys::Enemy2, keys::NoEnemy);
    prefs.setInt(keys::Mode, setup.mode);
    // A mode without level keys yields null, and then no level is stored. Otherwise the next level
    // is marked as well: level 3 stores 4 as the unlocked one.
    if (const auto* mode = modes::keysOf(setup.mode)) {
        prefs.setInt(mode->levelNumber, setup.level);
        prefs.setInt(mode->unlockLevel, setup.level + 1);
    }
    prefs.setString(keys::Music, keys::On);
    prefs.setString(keys::Sound, keys::On);

    // The setup is captured by value and the handles by shared pointer, so the function stays
    // valid for later reloads even if this FightScene is gone. Each load clears the handles first,
    // so nothing from the previous scene remains in them.
    world.addScene(std::string(kSceneName), [setup, handles = handles_](Scene& scene) {
        *handles = Handles{};
        Builder(scene, setup, *handles).build();
    });
    // Loading takes place here and not at a later frame, so the handles are filled when the
    // constructor returns.
    world.loadSceneNow(kSceneName);
}

Object& FightScene::player() const
{
    // The choice is read from the roster on each call and not stored, so the result follows a
    // reload or a new pick.
    const LevelManager& r = *handles_->roster;
    return *LevelManager::at(r.players, r.playerRand);
}

Object& FightScene::opponent() const
{
    const LevelManager& r = *handles_->roster;
    return *LevelManager::at(r.enemy, r.enemyRand_1);
}

Object& FightScene::playerDouble() const
{
    // Uses the same index as player(), which works because fighters and doubles were added side by
    // side.
    const LevelManager& r = *handles_->roster;
    return *LevelManager::at(r.comboPlayers, r.playerRand);
}

Object& FightScene::opponentDouble() const
{
    const LevelManager& r = *handles_->roster;
    return *LevelManager::at(r.comboEnemy, r.enemyRand_1);
}

// Shorthands for the wrestler now chosen; a reference kept by a test does not follow a later
// reload.
User_Stats& FightScene::playerStats() const { return on<User_Stats>(player()); }
User_Stats& FightScene::opponentStats() const { return on<User_Stats>(opponent()); }
HitReaction& FightScene::playerHits() const { return on<HitReaction>(player()); }
HitReaction& FightScene::opponentHits() const { return on<HitReaction>(opponent()); }
AIControlInput& FightScene::opponentAi() const { return on<AIControlInput>(opponent()); }
Animator& FightScene::playerAnim() const { return on<Animator>(player()); }
Animator& FightScene::opponentAnim() const { return on<Animator>(opponent()); }

// These read the handles anew on each call, so after a reload they give the new scene's objects.
FKManage& FightScene::match() const { return *handles_->match; }
ComboManager& FightScene::combo() const { return *handles_->combo; }
VFXManager& FightScene::vfx() const { return *handles_->vfx; }
UI& FightScene::ui() const { return *handles_->ui; }
CameraRig& FightScene::rig() const { return *handles_->rig; }
Object& FightScene::mainCamera() const { return *handles_->mainCamera; }

float FightScene::apart() const
{
    // The full distance in space, so a difference in height counts too. Before anyone moves it
    // equals kStartApart.
    return glm::distance(player().transform().position(), opponent().transform().position());
}

} // namespace tb::test
