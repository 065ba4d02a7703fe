/*
 * Runs the fight's scripted exchanges: combo duels, hammer swings, thrown objects, tag-partner
 * entries and the round end. An exchange claims the roster's doubles, puts them at the live
 * fighters' poses with swapIn(), hides the fighters and gives the doubles paired animation graphs.
 * update() then polls distances and flags to move the exchange on, while delayed calls by name and
 * completion operations bring the later steps. The doubles' ownership is the state shared by these
 * paths: a late step checks it before touching the doubles, because the round end can seize them
 * at any moment. When an exchange finishes, the poses go back to the fighters first and the claim
 * is released last.
 */
#include "combo/ComboManager.hpp"

#include "fight/FightEvents.hpp"
#include "platform/services/Preferences.hpp"

#include "combo/OnComboEnemy.hpp"

#include "ambience/RotateArounds.hpp"
#include "fight/User_Stats.hpp"
#include "fight/UI.hpp"
#include "platform/World.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "state/AudioSwitch.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

#include <array>

namespace tb {
namespace {

// Combo duel.
constexpr float kComboStartDelay = 0.4f;     // seconds from the request to the swap in
constexpr float kComboMeetDistance = 1.0f;   // metres, at most
constexpr float kSlowWindowDelay = 0.6f;     // seconds of full speed after the meeting
constexpr float kSlowWindowSeconds = 0.6f;   // seconds at the slow speed
constexpr float kSlowSpeed = 0.6f;           // playback speed inside the slow window
// The hammer stays locked from the start of a combo until this long after its end. With a combo
// that finishes at 20 s, hammer attacks open at 28 s, when WaitForHammer() clears the lock.
constexpr float kHammerLockAfterCombo = 8.0f; // seconds
constexpr float kFightFieldOfView = 47.0f;   // degrees
constexpr float kVictimHeight = 0.3f;        // metres, where the victim's double ends a combo
constexpr float kWidestView = 55.0f;         // degrees; zooming out steps only from here or below
constexpr float kNarrowestView = 45.0f;      // degrees; zooming in steps only from here or above
constexpr float kViewStep = 1.0f;            // degrees per zoom call
constexpr int kFightFraming = 1;             // the pivot's "Zoom"
constexpr int kExchangeFraming = 2;

// Scripted-attack gate: both fighters' health strictly above this.
constexpr float kScriptedAttackHealth = 8.0f;

// Taunts.
constexpr float kTauntApart = 1.4f;   // metres, strictly beyond
constexpr float kTauntSeconds = 2.0f;
// Zero means no taunt, so the roll is range(1, kTaunts + 1), whose upper bound is left out: 1, 2
// or 3.
constexpr int kTaunts = 3;            // "PlayerTaunt", "EnemyTaunt" and "Taunt" take 1..3

// Objects and the hammer.
constexpr float kObjectReach = 1.0f;              // metres, strictly below
constexpr float kObjectFightersApart = 10.0f;     // metres, strictly below
constexpr float kObjectDecisionCooldown = 10.0f;  // seconds
// One block shared by the opponent's object and hammer attacks: starting either raises
// IsAttackByEnemy, and both look at it before they begin.
constexpr float kOpponentAttackBlock = 30.0f;     // seconds
constexpr int kObjectRollSides = 3;               // one chance in three
constexpr int kObjectRollHit = 1;
constexpr float kHammerButtonReach = 1.0f;        // metres; farther hides the button
constexpr float kHammerButtonApart = 4.0f;        // metres; this far or farther hides it
constexpr float kOpponentHammerReach = 1.2f;      // metres, strictly below
constexpr float kOpponentHammerApart = 4.0f;      // metres, strictly below
constexpr float kOpponentHammerDelay = 0.001f;    // seconds
// Measured from the opponent's double, unlike kOpponentHammerReach, which is measured from its
// live fighter. Both tests must pass before the opponent's hammer attack starts.
constexpr float kOpponentDoubleHammerReach = 1.5f; // metres, strictly below
constexpr float kCloseSwingBelow = 1.5f;          // metres between the doubles
constexpr float kStepBackBelow = 2.5f;
constexpr float kHeavySwingBelow = 3.3f;
constexpr float kCloseSwingPickUpSeconds = 3.84f;
constexpr int kCloseSwing = 1;
constexpr int kHeavySwing = 2;

// Round end.
constexpr float kMarkReach = 1.5f;          // metres, strictly below
constexpr float kRoundEndMeetBelow = 1.0f;  // metres, strictly below
constexpr float kCelebrateDelay = 3.0f;     // seconds after the meeting
const glm::vec3 kRoundEndCameraPosition{0.35f, 1.25f, -2.71f}; // local metres
const glm::vec3 kRoundEndCameraAngles{16.726f, -0.7f, -1.1136f}; // degrees about x, y, z

// Tag-partner calls.
constexpr float kTagSpotReach = 0.6f;   // metres, at most
constexpr float kTagEntryDelay = 6.1f;  // seconds from the hand touch to the partner's entry
constexpr float kCameraGlideSeconds = 2.5f;
const glm::vec3 kSideViewPosition{1.87f, 1.76f, -7.15f}; // local metres
const glm::vec3 kSideViewAngles{7.6f, -0.4f, -1.076f};   // degrees about x, y, z

// The sides travel as these strings through the operations and the stored attacker and winner
// names. Comparisons are exact, so a caller must pass the same spelling.
const std::string kPlayer = "Player";
const std::string kEnemy = "Enemy";
// The exchanges as the fight's events name them.
constexpr std::string_view kComboExchange = "Combo";
constexpr std::string_view kHammerExchange = "Hammer";
constexpr std::string_view kThrowExchange = "Throw";
constexpr std::string_view kTagExchange = "Tag";
// The exchange controls, as their refusals name them.
const std::string kComboControl = "Combo";
const std::string kHammerControl = "Hammer";
const std::string kThrowControl = "Throw";
const std::string kPartnerControl = "Partner";

// Null while no roster is registered, so callers test the result before using it.
LevelManager* roster() { return LevelManager::level_Manager.get(); }

// The fight's doubles, held by one exchange at a time; a scene without its roster has none to
// take.
bool takeDoubles(Exchange exchange)
{
    LevelManager* r = roster();
    return r && r->doubles.take(exchange);
}

bool holdsDoubles(Exchange exchange)
{
    const LevelManager* r = roster();
    return r && r->doubles.holds(exchange);
}

bool heldByAnother(Exchange exchange)
{
    // Without a roster this is false, while doublesFree() is false too. Steps that finish an
    // exchange therefore go on to their own null checks, and steps that would start one are
    // refused.
    const LevelManager* r = roster();
    return r && r->doubles.heldByAnother(exchange);
}

bool doublesFree()
{
    const LevelManager* r = roster();
    return r && r->doubles.free();
}

void releaseDoubles(Exchange exchange)
{
    if (LevelManager* r = roster())
        r->doubles.release(exchange);
}

Object* at(const std::vector<Ref<Object>>& list, int index) { return LevelManager::at(list, index).get(); }

Animator* animatorOf(Object* o) { return o ? o->get<Animator>() : nullptr; }

float apart(const Object& a, const Object& b)
{
    return glm::distance(a.transform().position(), b.transform().position());
}

bool active(const Object* o) { return o && o->activeSelf(); }

void takePose(Object& to, const Object& from)
{
    to.transform().setPosition(from.transform().position());
    to.transform().setRotation(from.transform().rotation());
}

// A fighter back in the fight starts with no intention left over from before it stepped out:
// a button held or pressed while its double stood in (or while its partner fought) must not
// keep it punching, kicking, blocking or dodging.
void rejoin(Object& fighter)
{
    // Activated before the record is looked up, so a fighter without a User_Stats still comes back
    // into the fight.
    fighter.setActive(true);
    User_Stats* stats = fighter.get<User_Stats>();
    if (!stats)
        return;
    stats->Punch = stats->Kick = stats->Block = stats->Dodge = false;
}

// Turns about the vertical only: a double that tilted toward a point above or below it would
// climb or sink with its root motion.
void face(Object& who, const Object& target)
{
    // The target is taken at the turning object's own height. Standing at y = 0 and facing a point
    // at (2, 0.3, 1), it looks at (2, 0, 1), which leaves pitch out of the turn.
    glm::vec3 point = target.transform().position();
    point.y = who.transform().position().y;
    who.transform().lookAt(point);
}

// False when the object, its animation controller or the graph is missing.
bool give(Object* who, const GraphRef& graph)
{
    // A null object passes through animatorOf() as a null animator. Callers join two calls with ||
    // and stop on the first failure, so parameters are not set on a graph that was never assigned;
    // a true result also tells them that the animator exists.
    Animator* anim = animatorOf(who);
    if (!anim || !graph)
        return false;
    anim->setGraph(graph);
    return true;
}

// Both fighters' health above the scripted-attack gate; false when either record is missing.
bool healthyForScriptedAttack(Object* playerFighter, Object* enemyFighter)
{
    // Combos, hammer attacks and object attacks go through this gate; tag calls and the round end
    // do not. Health of exactly 8 blocks an attack and 8.1 lets it through.
    const User_Stats* p = playerFighter ? playerFighter->get<User_Stats>() : nullptr;
    const User_Stats* e = enemyFighter ? enemyFighter->get<User_Stats>() : nullptr;
    if (!p || !e)
        return false;
    return p->Health > kScriptedAttackHealth && e->Health > kScriptedAttackHealth;
}

// One side's roster arrays, for the tag calls that both sides run alike.
struct TagSide {
    // These are references into the roster's own lists, not copies. Use a TagSide within the call
    // it was built for, while the roster is alive, and index its lists with the same wrestler
    // index.
    const std::vector<Ref<Object>>& fighters;
    const std::vector<Ref<Object>>& doubles;
    const std::vector<Ref<Object>>& companions;
    const std::vector<Ref<Object>>& waiting;
};

// The initialisers follow the member order of TagSide: fighters, doubles, companions, waiting. All
// four have the same type, so the compiler would not catch two of them being swapped.
TagSide playerSide(const LevelManager& r) { return {r.players, r.comboPlayers, r.playerSelector, r.s_Player}; }
TagSide enemySide(const LevelManager& r) { return {r.enemy, r.comboEnemy, r.enemySelector, r.s_Enemy}; }

// Once the side has tagged before (its partner index caught up with the active one), the
// partner is the side's other wrestler. Only the player's call says which one it left.
void choosePartner(int active, int& partner, int first, int second, Log* log)
{
    // On the first call the indices still differ and the partner chosen by the roster stands.
    // After an entry they are equal: with the pair 2 and 4, active 2 and partner 2 gives partner
    // 4, and the next time 4 and 4 gives 2. An active index outside the pair changes nothing.
    if (active != partner)
        return;
    if (active == first) {
        partner = second;
        if (log)
            log->info("This 1st");
    } else if (active == second) {
        partner = first;
        if (log)
            log->info("This 2nd");
    }
}

// The tagged-out wrestler o waits at the spot; the partner n's double walks in from where the
// partner waited, toward the other side's double.
void enterPartner(const TagSide& side, int o, int n, const Ref<Object>& spot, const GraphRef& entryGraph,
                  Object* otherDouble, bool& entering)
{
    // Here o is the index of the wrestler leaving and n that of the one coming in. The leaving
    // double and its companion are hidden before the waiting figure of the same wrestler appears
    // at the spot, so that the wrestler is not shown twice.
    if (Object* outDouble = at(side.doubles, o)) {
        outDouble->setActive(false);
        if (Object* outCompanion = at(side.companions, o))
            outCompanion->setActive(false);
    }
    if (Object* outWaiting = at(side.waiting, o)) {
        outWaiting->setActive(true);
        if (spot)
            outWaiting->transform().setPosition(spot->transform().position());
    }
    // The waiting figure is hidden here but keeps its transform, which is read a few lines below
    // as the starting place of the partner's double.
    if (Object* inWaiting = at(side.waiting, n)) {
        inWaiting->setActive(false);
        if (Object* inCompanion = at(side.companions, n))
            inCompanion->setActive(true);
    }
    Object* inDouble = at(side.doubles, n);
    if (Object* inFighter = at(side.fighters, n)) {
        inFighter->setActive(false);
        if (inDouble) {
            inDouble->setActive(true);
            if (Object* inWaiting = at(side.waiting, n))
                inDouble->transform().setPosition(inWaiting->transform().position());
        }
    }
    // Arms the caller's entry watch, which from the next check compares the distance between the
    // two doubles and hands the fight back when they meet.
    entering = true;
    if (!give(inDouble, entryGraph) || !otherDouble)
        return;
    face(*inDouble, *otherDouble);
}

// The partner's double reached the other side: both fighters take over at the doubles' poses.
void handBackAfterEntry(Object* firstFighter, Object* firstDouble, Object* secondFighter, Object* secondDouble)
{
    // All four objects are checked before anything changes, so one missing object cannot leave one
    // side handed back and the other still on its double.
    if (!firstFighter || !firstDouble || !secondFighter || !secondDouble)
        return;
    takePose(*firstFighter, *firstDouble);
    takePose(*secondFighter, *secondDouble);
    rejoin(*firstFighter);
    firstDouble->setActive(false);
    rejoin(*secondFighter);
    secondDouble->setActive(false);
}

// One of the objects by the ring (chair, stair, table, in the order they are looked at), the
// flag that offers it, and the other two flags, which keep it from being offered.
struct ObjectWatch {
    const Ref<Object>* thing;
    bool* near;
    const bool* otherA;
    const bool* otherB;
};

// The watches hold pointers to the caller's references and flags, so writing through near changes
// the manager's own members. Use the array inside the call that built it. Its order is also the
// priority: the first object in reach settles the check.
std::array<ObjectWatch, 3> objectWatches(const Ref<Object>& chair, const Ref<Object>& stair, const Ref<Object>& table,
                                         bool& chairNear, bool& stairNear, bool& tableNear)
{
    return {{{&chair, &chairNear, &stairNear, &tableNear},
             {&stair, &stairNear, &chairNear, &tableNear},
             {&table, &tableNear, &chairNear, &stairNear}}};
}

} // namespace

void ComboManager::declare(Operations& ops)
{
    // The delayed calls in this class name their step by these strings. A renamed step needs the
    // same new name here and in its invoke(), since the compiler does not compare the two.
    ops.on("OnComboClick", &ComboManager::OnComboClick);
    ops.on("ExchangeRefused", &ComboManager::ExchangeRefused);
    ops.on("onAnimationComplete", &ComboManager::onAnimationComplete);
    ops.on("CameraZoomIn", &ComboManager::CameraZoomIn);
    ops.on("CameraZoomOut", &ComboManager::CameraZoomOut);
    ops.on("LookAtTarget", &ComboManager::LookAtTarget);
    ops.on("PlayerComboButtonNonIteractive", &ComboManager::PlayerComboButtonNonIteractive);
    ops.on("AnimationSpeedSlower", &ComboManager::AnimationSpeedSlower);
    ops.on("AnimationSpeedFaster", &ComboManager::AnimationSpeedFaster);
    ops.on("WaitForHammer", &ComboManager::WaitForHammer);
    ops.on("OnTauntCall", &ComboManager::OnTauntCall);
    ops.on("EnemyTaunt", &ComboManager::EnemyTaunt);
    ops.on("PlayerTauntDelay", &ComboManager::PlayerTauntDelay);
    ops.on("HammerAttack", &ComboManager::HammerAttack);
    ops.on("ChairTableAttack", &ComboManager::ChairTableAttack);
    ops.on("OnAttackComplete", &ComboManager::OnAttackComplete);
    ops.on("PainByHammer", &ComboManager::PainByHammer);
    ops.on("AttackByEnemy", &ComboManager::AttackByEnemy);
    ops.on("EnemyDelayForAttack", &ComboManager::EnemyDelayForAttack);
    ops.on("AttackCallFunc_Enemy", &ComboManager::AttackCallFunc_Enemy);
    ops.on("Wait", &ComboManager::Wait);
    ops.on("WaitForHammerAttack", &ComboManager::WaitForHammerAttack);
    ops.on("RoundEnd", &ComboManager::RoundEnd);
    ops.on("WaitForLoser", &ComboManager::WaitForLoser);
    ops.on("SecondPlayerCall", &ComboManager::SecondPlayerCall);
    ops.on("SecondEnemyCall", &ComboManager::SecondEnemyCall);
    ops.on("SP_Entry", &ComboManager::SP_Entry);
    ops.on("SE_Entry", &ComboManager::SE_Entry);
}

// ---- The wrestlers in play ------------------------------------------------------------------

Object* ComboManager::playerFighter() const
{
    // Looked up again on each call from the index of the wrestler now in play. Once a tag entry
    // changes that index, the same call gives the partner, so a pointer taken before the change
    // belongs to the wrestler who left.
    const LevelManager* r = roster();
    return r ? at(r->players, r->playerRand) : nullptr;
}

Object* ComboManager::enemyFighter() const
{
    const LevelManager* r = roster();
    return r ? at(r->enemy, r->enemyRand_1) : nullptr;
}

Object* ComboManager::playerDouble() const
{
    const LevelManager* r = roster();
    return r ? at(r->comboPlayers, r->playerRand) : nullptr;
}

Object* ComboManager::enemyDouble() const
{
    const LevelManager* r = roster();
    return r ? at(r->comboEnemy, r->enemyRand_1) : nullptr;
}

Object* ComboManager::doubleOf(const std::string& side) const
{
    // An unknown or cleared side gives null, which animatorOf() passes on, so late steps of an
    // ended exchange find no animator to set.
    if (side == kPlayer)
        return playerDouble();
    if (side == kEnemy)
        return enemyDouble();
    return nullptr;
}

// A winner string other than "Player" counts as the opponent's win here, as it does in
// placeOnRoundEndMarks() and assignRoundEndGraphs(). The three must agree, or the poses and graphs
// would go to the wrong doubles.
Object* ComboManager::winnerDouble() const { return winnerPerson == kPlayer ? playerDouble() : enemyDouble(); }

Object* ComboManager::loserDouble() const { return winnerPerson == kPlayer ? enemyDouble() : playerDouble(); }

void ComboManager::faceEachOther()
{
    Object* p = playerDouble();
    Object* e = enemyDouble();
    if (!p || !e)
        return;
    face(*p, *e);
    face(*e, *p);
}

void ComboManager::zoom(int framing, bool enablePivot)
{
    // With enablePivot false the animator's enabled state is left as it is and the framing number
    // alone changes; true also switches the animator on.
    if (!cameraPivot)
        return;
    Animator* anim = cameraPivot->get<Animator>();
    if (!anim)
        return;
    if (enablePivot)
        anim->setEnabled(true);
    anim->setInteger("Zoom", framing);
}

// ---- Start and the per-frame step -----------------------------------------------------------

void ComboManager::start()
{
    claimSingleton(cm_Instance, *this);
    instance = cm_Instance;
    applyAudioSwitch(world(), Ref<Object>(object()), keys::Sound); // the hammer's pain cry plays here
    showFightControls();

    // isComboOver starts false and is raised by onAnimationComplete(). HammerAttack() requires it,
    // so a hammer attack needs a finished combo first.
    isComboActive = isPostioned = isComboOver = isEntryCombo = false;
    forEnemyReaction = forPlayerReaction = false;
    tauntOfEnemy = tauntOfPlayer = tauntDelay = isPlayerInside = isEnemyInside = false;
    ishammerPicked = hammerAttackGreater1 = hammerButtonClick = hammerButtonClickByPlayer = false;
    isHammerAttackHappend = isEnemyAttacking = isChairButtonPressed = false;
    isChairNear = isTableNear = isStairNear = false;
    isChairNear_Enemy = isTableNear_Enemy = isStairNear_Enemy = false;
    chairAttackPressed = isEnemyChairAttack = IsAttackByEnemy = false;
    isRoundEned = false;
    isSecondCall = isPlayerEnter = isSecondCallForEnemy = isEnemyEnter = false;
    // True means that the combo button may be used. PlayerComboButtonNonIteractive() lowers it for
    // the length of a lock.
    ComboDisabler = true;
    // Starts locked, so that the hammer waits for the timer that follows the end of a combo.
    hammerAttackHappening = true;
    hammerPerson.clear();
    chairTablePerson.clear();
    winnerPerson.clear();

    cameraViewValue = kFightFieldOfView;
    enemyComboCounter = 0;
    randAnimator = 0;
    hammerAttackCount = 0;
    comboRandForEnemy = 0;
    comboPerson = kPlayer;

    zoom(kFightFraming, true);
    // The roster starts before every other behaviour of the scene: its indices are resolved.
    copyRosterIndices();
}

void ComboManager::showFightControls()
{
    // The controls are handled in a fixed order, and a missing one ends the sequence with the
    // later ones untouched. The attack button starts hidden because playerObjectProximity() shows
    // it when an object comes within reach.
    if (!playerComboButton)
        return;
    playerComboButton->setActive(true);
    if (!fillButton)
        return;
    fillButton->setActive(true);
    if (!cameraPivot)
        return;
    cameraPivot->setActive(true);
    if (!playerAttackButton)
        return;
    playerAttackButton->setActive(false);
}

void ComboManager::copyRosterIndices()
{
    const LevelManager* r = roster();
    if (!r)
        return;
    // Keeps each side's two wrestlers as the roster first resolved them. Tag entries later
    // overwrite the active index, and choosePartner() needs the original pair to find the one who
    // is out.
    TempValue1st = r->playerRand;
    TempValuse2nd = r->s_playerRand;
    TempValue1st_E = r->enemyRand_1;
    TempValuse2nd_E = r->s_enemyRand;
}

void ComboManager::update()
{
    // The order matters within a frame. A tag entry that ends in tagWatches() frees the doubles
    // before the later steps look at them, and a combo started by opponentComboRoll() holds them
    // before taunts() asks whether they are free. playerObjectProximity() reads the hammer button
    // as it was left before playerHammerButton() updates it in this frame.
    tagWatches();
    comboButtonState();
    comboMeeting();
    opponentComboRoll();
    taunts();
    playerObjectProximity();
    opponentObjectProximity();
    hammerSwingChoice();
    playerHammerButton();
    opponentHammerApproach();
    roundEndMeeting();
}

// ---- Combo duel -----------------------------------------------------------------------------

void ComboManager::comboButtonState()
{
    Object* p = playerFighter();
    if (!p)
        return;
    // Worked out afresh on each update, so setting interactable elsewhere lasts until the next
    // one. A lasting lock has to go through ComboDisabler. The button is also off while the
    // fighter is swapped out and while both inside flags are up.
    const bool enabled = ComboDisabler && p->activeSelf() && !(isPlayerInside && isEnemyInside);
    if (!playerComboButton)
        return;
    Button* button = playerComboButton->get<Button>();
    if (!button)
        return;
    button->interactable = enabled;
    if (!fillButton)
        return;
    fillButton->setActive(enabled);
}

void ComboManager::comboMeeting()
{
    // comboStart() raises this flag once the doubles are out and have their graphs; from then on
    // their distance is polled until they come within a metre.
    if (!isComboActive)
        return;
    Object* e = enemyDouble();
    Object* p = playerDouble();
    if (!e || !p || apart(*e, *p) > kComboMeetDistance)
        return;

    // Cleared before the parameters are set, so that one approach starts one exchange of blows
    // even though the doubles stay close in the following frames.
    isComboActive = false;
    // Wrapping at or past the end also keeps an empty or shortened graph list in range.
    randAnimator += 1;
    // The graphs of this combo were assigned in comboStart(), so the new index serves the next
    // one. With three graphs, 0 leads to 1, 1 to 2, and 2 becomes 3 and wraps to 0.
    if (randAnimator >= static_cast<int>(comboEnemiesAnimator.size()))
        randAnimator = 0;

    if (comboPerson != kPlayer && comboPerson != kEnemy)
        return;
    Animator* pa = animatorOf(p);
    Animator* ea = animatorOf(e);
    if (!pa || !ea)
        return;
    // "playerCombo" and "enemyCombo" name the roles of attacker and victim, not the sides. When
    // the opponent attacks, its double gets "playerCombo" and the player's double gets
    // "enemyCombo".
    const bool playerAttacks = comboPerson == kPlayer;
    (playerAttacks ? pa : ea)->setBool("playerCombo", true);
    (playerAttacks ? ea : pa)->setBool("enemyCombo", true);
    // Full speed lasts 0.6 s from the meeting, then AnimationSpeedSlower() plays both doubles at
    // 0.6 and books the return to full speed 0.6 s later, 1.2 s after the meeting.
    invoke("AnimationSpeedSlower", kSlowWindowDelay);
    // Remembers that the player was the attacker; lowerVictimDouble() reads it at the end to tell
    // which double is the victim.
    isPostioned = playerAttacks;
}

void ComboManager::opponentComboRoll()
{
    if (enemyComboCounter != kOpponentHitsPerCombo)
        return;
    // The count is spent before the other tests, so a run of hits that comes while the opponent's
    // fighter is swapped out, or that loses the roll, has to be built up again from zero.
    enemyComboCounter = 0;
    if (!active(enemyFighter()))
        return;
    // Gives 0 or 1, and 0 starts the combo: one chance in two.
    comboRandForEnemy = world().random().range(0, 2);
    if (comboRandForEnemy == 0)
        OnComboClick(kEnemy);
}

void ComboManager::OnComboClick(const std::string& _comboPerson)
{
    // Beside a chair, table or stair, the player's combo press becomes an object attack. The
    // opponent's requests skip this branch, because its object attacks start from
    // opponentObjectProximity().
    if (_comboPerson == kPlayer && (isChairNear || isTableNear || isStairNear)) {
        ChairTableAttack(kPlayer);
        return;
    }
    if (!healthyForScriptedAttack(playerFighter(), enemyFighter()) || isEntryCombo ||
        (isPlayerInside && isEnemyInside))
        return;
    // Held from the request on: the fighters stay live through the start wait, and nothing
    // else may take the doubles in it.
    if (!takeDoubles(Exchange::Combo))
        return;
    reportExchange(_comboPerson, kComboExchange);
    resetFighterTaunts();
    startRoutine(comboStart(_comboPerson));
}

bool ComboManager::fightersFitForScriptedAttack() const { return healthyForScriptedAttack(playerFighter(), enemyFighter()); }

void ComboManager::reportExchange(const std::string& side, std::string_view what)
{
    // Names other than the two sides are dropped without a report.
    if (side == kPlayer || side == kEnemy)
        FightEvents::report(world(), FightEvents::Kind::Exchange,
                            side == kPlayer ? FightEvents::Side::Player : FightEvents::Side::Enemy, std::string(what));
}

// A press of an exchange control that cannot act now: the reason, in the player's words.
void ComboManager::ExchangeRefused(const std::string& control)
{
    if (world().time().timeScale() <= 0.0f)
        return; // paused: the press went to the panel, not the fight
    // The first reason that fits wins, so the order sets what the player reads. A partner press
    // outside a tag match says that there is no partner even while a combo runs, and low health is
    // named before the distance to the hammer. "Not now" stays when no case fits.
    const char* reason = "Not now";
    if (control == kPartnerControl && world().prefs().getInt(keys::Players) != keys::TagMatch)
        reason = "No partner in this match";
    else if (!doublesFree())
        reason = isComboActive || holdsDoubles(Exchange::Combo) ? "Not now: a combo is on" : "Not now: an exchange is on";
    else if (!healthyForScriptedAttack(playerFighter(), enemyFighter()))
        reason = "Not now: too hurt for that";
    else if (control == kHammerControl)
        reason = hammerOnGround && hammerOnGround->activeSelf() ? "The hammer: walk to it" : "The hammer is gone";
    else if (control == kThrowControl)
        reason = "Nothing to throw: walk to a chair, table or stair";
    else if (isPlayerInside && isEnemyInside)
        reason = "Not now: step apart";
    else if (control == kComboControl && !ComboDisabler)
        reason = "COMBO is charging";
    FightEvents::report(world(), FightEvents::Kind::Refused, FightEvents::Side::Player, reason);
}

void ComboManager::resetFighterTaunts()
{
    Animator* p = animatorOf(playerFighter());
    if (!p)
        return;
    // Clears a running taunt as the combo is requested, while the fighters are still live for the
    // start wait. The timer that would have ended the taunt may still fire later and writes the
    // same zero.
    p->setInteger("PlayerTaunt", 0);
    Animator* e = animatorOf(enemyFighter());
    if (!e)
        return;
    e->setInteger("EnemyTaunt", 0);
}

Routine ComboManager::comboStart(std::string attacker)
{
    // The routine resumes after its caller has returned, so the attacker's name is taken by value;
    // a reference could outlive the caller's string.
    co_await seconds(kComboStartDelay);
    // A knock-out during the wait has staged the round end on the doubles: the combo must not
    // take them over and replace their graphs.
    if (!holdsDoubles(Exchange::Combo))
        co_return;
    isComboActive = true;
    hammerAttackHappening = true;
    comboPerson = attacker;
    // The doubles must stand at the fighters' poses before they are turned, since faceEachOther()
    // works from the doubles' positions. Swapping later would overwrite the turn with the
    // fighters' own rotation.
    swapIn();
    readyComboHits();
    faceEachOther();
    assignComboGraphs(attacker);
    zoom(kExchangeFraming, true);
}

// Whatever the last combo left (one that ended on the other double's event, say), each double
// deals its hit again in this one.
void ComboManager::readyComboHits()
{
    for (Object* d : {playerDouble(), enemyDouble()})
        if (OnComboEnemy* hits = d ? d->get<OnComboEnemy>() : nullptr)
            hits->isStateGet = false;
}

void ComboManager::assignComboGraphs(const std::string& attacker)
{
    // The two lists are pairs by index: the attacker takes comboPlayersAnimator and the victim
    // comboEnemiesAnimator, whichever side attacks. With the opponent attacking and index 1, its
    // double gets comboPlayersAnimator[1] and the player's double comboEnemiesAnimator[1]. An
    // index outside either list leaves both graphs as they were.
    const int k = randAnimator;
    if (k < 0 || k >= static_cast<int>(comboPlayersAnimator.size()) ||
        k >= static_cast<int>(comboEnemiesAnimator.size()))
        return;
    const std::size_t i = static_cast<std::size_t>(k);
    if (attacker == kEnemy) {
        if (!give(enemyDouble(), comboPlayersAnimator[i]))
            return;
        give(playerDouble(), comboEnemiesAnimator[i]);
    } else if (attacker == kPlayer) {
        if (!give(enemyDouble(), comboEnemiesAnimator[i]))
            return;
        give(playerDouble(), comboPlayersAnimator[i]);
    }
}

void ComboManager::AnimationSpeedSlower()
{
    Animator* e = animatorOf(enemyDouble());
    Animator* p = animatorOf(playerDouble());
    // Both animators are needed before either is slowed, because the two halves of the combo have
    // to stay in step.
    if (!e || !p)
        return;
    e->setSpeed(kSlowSpeed);
    p->setSpeed(kSlowSpeed);
    invoke("AnimationSpeedFaster", kSlowWindowSeconds);
}

void ComboManager::AnimationSpeedFaster()
{
    Animator* e = animatorOf(enemyDouble());
    Animator* p = animatorOf(playerDouble());
    if (!e || !p)
        return;
    e->setSpeed(1.0f);
    p->setSpeed(1.0f);
}

void ComboManager::onAnimationComplete()
{
    // The completion can arrive after the round end has seized the doubles. Going on would bring
    // the live fighters back in the middle of the closing scene.
    if (heldByAnother(Exchange::Combo))
        return;
    isComboOver = true;
    isComboActive = false;
    cameraViewValue = kFightFieldOfView;
    zoom(kFightFraming, false);
    // Must come before swapBack(), which copies the double's pose to the fighter: the height set
    // here is the one the victim returns to the fight with.
    lowerVictimDouble();
    swapBack();
    comboPerson.clear();
    invoke("WaitForHammer", kHammerLockAfterCombo);
    // Released last, once the fighters are live again, so that another exchange finds them in
    // place when it takes the doubles.
    releaseDoubles(Exchange::Combo);
}

void ComboManager::lowerVictimDouble()
{
    Object* victim = isPostioned ? enemyDouble() : playerDouble();
    if (!victim)
        return;
    glm::vec3 p = victim->transform().position();
    // An absolute height, with x and z kept: a victim lying at (1.2, 0.05, -3) ends at (1.2, 0.3,
    // -3).
    p.y = kVictimHeight;
    victim->transform().setPosition(p);
}

// Ends the hammer lock that comboStart() set; onAnimationComplete() books this call.
void ComboManager::WaitForHammer() { hammerAttackHappening = false; }

void ComboManager::CameraZoomIn()
{
    // The limit is tested before the step, so the value can end one degree past it. From 47 the
    // calls give 46, 45 and 44, and the next one changes nothing; zooming out likewise stops at
    // 56.
    if (cameraViewValue >= kNarrowestView)
        cameraViewValue -= kViewStep;
}

void ComboManager::CameraZoomOut()
{
    if (cameraViewValue <= kWidestView)
        cameraViewValue += kViewStep;
}

void ComboManager::LookAtTarget() {}

void ComboManager::PlayerComboButtonNonIteractive(float t)
{
    if (!playerComboButton)
        return;
    Button* button = playerComboButton->get<Button>();
    if (!button)
        return;
    // Takes effect at once, while the lowered ComboDisabler keeps comboButtonState() from turning
    // the button on again in the next update. The routine raises it after t seconds.
    button->interactable = false;
    ComboDisabler = false;
    startRoutine(comboButtonLock(t));
}

Routine ComboManager::comboButtonLock(float lockSeconds)
{
    co_await seconds(lockSeconds);
    ComboDisabler = true;
}

// ---- Taunts ---------------------------------------------------------------------------------

void ComboManager::taunts()
{
    Object* p = playerFighter();
    Object* e = enemyFighter();
    // A taunt due while an exchange holds the doubles waits for the fight, as it waits for the
    // fighters to step apart.
    if (!p || !e || apart(*e, *p) <= kTauntApart || !doublesFree())
        return;
    // tauntOfEnemy makes the player's fighter taunt, and tauntOfPlayer the opponent's. A request
    // stays up until the fighters are more than 1.4 m apart and the doubles are free, then is used
    // up; both can be served in the same frame.
    if (tauntOfEnemy) {
        tauntDelay = true;
        tauntOfEnemy = false;
        if (Animator* anim = animatorOf(p)) {
            anim->setInteger("PlayerTaunt", world().random().range(1, kTaunts + 1));
            invoke("EnemyTaunt", kTauntSeconds);
        }
    }
    if (tauntOfPlayer) {
        tauntOfPlayer = false;
        if (Animator* anim = animatorOf(e)) {
            anim->setInteger("EnemyTaunt", world().random().range(1, kTaunts + 1));
            invoke("PlayerTauntDelay", kTauntSeconds);
        }
    }
}

void ComboManager::EnemyTaunt()
{
    // Ends the taunt of the player's fighter, two seconds after taunts() started it;
    // PlayerTauntDelay() does the same for the opponent's fighter.
    Animator* anim = animatorOf(playerFighter());
    if (!anim)
        return;
    anim->setInteger("PlayerTaunt", 0);
    tauntDelay = false;
}

void ComboManager::PlayerTauntDelay()
{
    if (Animator* anim = animatorOf(enemyFighter()))
        anim->setInteger("EnemyTaunt", 0);
}

void ComboManager::OnTauntCall()
{
    // The taunt goes to the double of the combo's attacker. The name is cleared when the combo
    // ends, so a call that comes later does nothing.
    if (heldByAnother(Exchange::Combo) || (comboPerson != kPlayer && comboPerson != kEnemy))
        return;
    if (Animator* anim = animatorOf(doubleOf(comboPerson)))
        anim->setInteger("Taunt", world().random().range(1, kTaunts + 1));
}

// ---- Weapons and objects --------------------------------------------------------------------

void ComboManager::playerObjectProximity()
{
    Object* p = playerFighter();
    Object* e = enemyFighter();
    if (!p || !e)
        return;
    // The first object in reach ends the check, whether or not it can be offered. With the chair
    // at 0.8 m and the stair at 0.5 m, the chair is looked at first and the stair is not reached.
    // If the stair was already on offer, its raised flag stops the chair and the stair's offer
    // stays.
    for (const ObjectWatch& c :
         objectWatches(chairOnGround, stairOnGround, tableOnGround, isChairNear, isStairNear, isTableNear)) {
        const Ref<Object>& thing = *c.thing;
        if (!thing)
            return;
        if (!(apart(*p, *thing) < kObjectReach && thing->activeSelf() && apart(*e, *p) < kObjectFightersApart))
            continue;
        if (!p->activeSelf() || isChairButtonPressed || *c.otherA || *c.otherB)
            return;
        // A hammer button on screen takes precedence: the object is not offered until that button
        // is hidden.
        if (!hammerAttackButton || hammerAttackButton->activeSelf())
            return;
        *c.near = true;
        if (!playerAttackButton)
            return;
        playerAttackButton->setActive(true);
        return;
    }
    // Reached when no object is in reach. During an object attack the flags must stay as they are,
    // as they tell which object is in use; OnAttackComplete() clears them.
    if (chairAttackPressed)
        return;
    isChairNear = isTableNear = isStairNear = false;
    if (!playerAttackButton)
        return;
    playerAttackButton->setActive(false);
}

void ComboManager::opponentObjectProximity()
{
    Object* p = playerFighter();
    Object* e = enemyFighter();
    if (!p || !e)
        return;
    for (const ObjectWatch& c : objectWatches(chairOnGround, stairOnGround, tableOnGround, isChairNear_Enemy,
                                              isStairNear_Enemy, isTableNear_Enemy)) {
        const Ref<Object>& thing = *c.thing;
        if (!thing)
            return;
        // isEnemyChairAttack is part of the reach test, so for ten seconds after a decision no
        // object counts as near. The loop then runs through and the near flags are cleared, unless
        // an object attack is running.
        if (!(apart(*e, *thing) < kObjectReach && thing->activeSelf() && !isEnemyChairAttack &&
              apart(*e, *p) < kObjectFightersApart))
            continue;
        if (!e->activeSelf() || isChairButtonPressed || *c.otherA || *c.otherB || !p->activeSelf())
            return;
        Object* pd = playerDouble();
        Object* ed = enemyDouble();
        if (!pd || !ed || pd->activeSelf() || ed->activeSelf())
            return;
        *c.near = true;
        // The opponent has no button to press: coming into reach leads straight to its roll.
        AttackCallFunc_Enemy();
        return;
    }
    if (chairAttackPressed)
        return;
    isChairNear_Enemy = isTableNear_Enemy = isStairNear_Enemy = false;
}

void ComboManager::AttackCallFunc_Enemy()
{
    // Raised before the roll, whatever its outcome, so the opponent decides once per ten seconds
    // and not in each frame it stands near. The roll gives 0, 1 or 2, and 1 attacks, provided that
    // no attack of its own began in the last 30 s. The cooldown runs even if ChairTableAttack()
    // declines.
    isEnemyChairAttack = true;
    if (world().random().range(0, kObjectRollSides) == kObjectRollHit && !IsAttackByEnemy)
        ChairTableAttack(kEnemy);
    invoke("Wait", kObjectDecisionCooldown);
}

void ComboManager::Wait() { isEnemyChairAttack = false; }

void ComboManager::ChairTableAttack(const std::string& HammerAttackPerson)
{
    Object* p = playerFighter();
    Object* e = enemyFighter();
    Object* pd = playerDouble();
    Object* ed = enemyDouble();
    if (!p || !e || !pd || !ed)
        return;
    // Both fighters must be live and both doubles hidden, so that the swap starts from the fight
    // itself and not from the middle of another exchange.
    if (!e->activeSelf() || !p->activeSelf() || ed->activeSelf() || pd->activeSelf() ||
        !healthyForScriptedAttack(p, e))
        return;
    // The claim is tried last, behind the name check, so a refusal for any other reason leaves the
    // doubles unheld.
    if ((HammerAttackPerson != kPlayer && HammerAttackPerson != kEnemy) || !takeDoubles(Exchange::Object))
        return;
    chairTablePerson = HammerAttackPerson;
    reportExchange(HammerAttackPerson, kThrowExchange);
    if (HammerAttackPerson == kPlayer) {
        startPlayerObjectAttack();
        return;
    }
    startEnemyObjectAttack();
}

void ComboManager::startPlayerObjectAttack()
{
    // Raised before the swap: isChairButtonPressed stops new offers to both sides, and
    // chairAttackPressed keeps the near flags from being cleared while the attack plays.
    isChairButtonPressed = true;
    chairAttackPressed = true;
    swapIn();
    Object* pd = playerDouble();
    Object* ed = enemyDouble();
    // The thrower's graph is chairTableAttack and the other double gets its counterpart. Both
    // calls succeeded past this point, so the animator used below exists.
    if (!give(ed, chairTableAttackRev) || !give(pd, chairTableAttack))
        return;
    face(*pd, *ed);
    animatorOf(pd)->setBool("PickUp", true);
    zoom(kExchangeFraming, true);
}

void ComboManager::startEnemyObjectAttack()
{
    // Starts the 30 s in which the opponent begins no further object or hammer attack; the timer
    // runs from the start of the attack, not from its end.
    IsAttackByEnemy = true;
    invoke("AttackByEnemy", kOpponentAttackBlock);
    chairAttackPressed = true;
    isChairButtonPressed = true;
    swapIn();
    Object* pd = playerDouble();
    Object* ed = enemyDouble();
    if (!give(ed, chairTableAttack) || !give(pd, chairTableAttackRev))
        return;
    face(*ed, *pd);
    animatorOf(ed)->setBool("PickUp", true);
    zoom(kExchangeFraming, true);
}

void ComboManager::OnAttackComplete()
{
    // A completion that arrives after the round end took the doubles must not bring the fighters
    // back.
    if (heldByAnother(Exchange::Object))
        return;
    swapBack();
    showGroundObjects();
    chairAttackPressed = false;
    chairTablePerson.clear();
    isChairButtonPressed = false;
    isChairNear = isTableNear = isStairNear = false;
    zoom(kFightFraming, false);
    releaseDoubles(Exchange::Object);
}

void ComboManager::showGroundObjects()
{
    // Puts the objects back on the ground whichever one was used. The loop ends at the first
    // reference that is not set.
    for (const Ref<Object>* thing : {&chairOnGround, &tableOnGround, &stairOnGround}) {
        if (!*thing)
            return;
        (*thing)->setActive(true);
    }
}

void ComboManager::AttackByEnemy() { IsAttackByEnemy = false; }

void ComboManager::PainByHammer()
{
    AudioSource* source = object().get<AudioSource>();
    if (!source || !hammerPain)
        return;
    source->playOneShot(hammerPain);
}

void ComboManager::playerHammerButton()
{
    Object* p = playerFighter();
    Object* e = enemyFighter();
    // While the fighters are swapped out this returns early and the button keeps its last state.
    if (!p || !e || !p->activeSelf() || !e->activeSelf() || (isPlayerInside && isEnemyInside))
        return;
    if (!hammerAttackButton || !hammerOnGround)
        return;
    // At exactly 1 m from the hammer the button still shows, while at exactly 4 m between the
    // fighters it is hidden. A hammer attack by either side sets hammerButtonClick, which hides it
    // too.
    if (apart(*p, *hammerOnGround) > kHammerButtonReach || hammerButtonClick || apart(*e, *p) >= kHammerButtonApart) {
        hammerAttackButton->setActive(false);
        return;
    }
    // Once the hammer has been picked up it is gone for the fight: the button that was showing
    // when it was taken must not stay up offering a hammer that is no longer there.
    hammerAttackButton->setActive(hammerOnGround->activeSelf());
    Object* pd = playerDouble();
    Object* ed = enemyDouble();
    if (!pd || !ed)
        return;
    if (pd->activeSelf() && ed->activeSelf())
        hammerAttackButton->setActive(false);
}

void ComboManager::opponentHammerApproach()
{
    Object* p = playerFighter();
    Object* e = enemyFighter();
    Object* pd = playerDouble();
    Object* ed = enemyDouble();
    if (!hammerOnGround || !p || !e || !pd || !ed)
        return;
    if (hammerOnGround->activeSelf() && apart(*e, *hammerOnGround) < kOpponentHammerReach && !hammerButtonClick &&
        apart(*e, *p) < kOpponentHammerApart && p->activeSelf() && e->activeSelf() && !isEnemyAttacking &&
        !hammerAttackHappening && !pd->activeSelf() && !ed->activeSelf()) {
        // Raised at once so that the following frames do not book the same attack again before the
        // delayed call runs.
        isEnemyAttacking = true;
        invoke("EnemyDelayForAttack", kOpponentHammerDelay);
    }
}

void ComboManager::EnemyDelayForAttack()
{
    tryEnemyHammer();
    // A try that started no attack of its own leaves the opponent free to go for the hammer again.
    if (!holdsDoubles(Exchange::Hammer) || hammerPerson != kEnemy)
        isEnemyAttacking = false;
}

void ComboManager::tryEnemyHammer()
{
    // The situation may have changed between booking and running, so the fighters and doubles are
    // checked again here.
    if (hammerButtonClickByPlayer)
        return;
    Object* p = playerFighter();
    Object* e = enemyFighter();
    Object* pd = playerDouble();
    Object* ed = enemyDouble();
    if (!p || !e || !pd || !ed)
        return;
    if (!p->activeSelf() || !e->activeSelf() || ed->activeSelf())
        return;
    if (!pd->activeSelf() && !IsAttackByEnemy)
        HammerAttack(kEnemy);
}

void ComboManager::HammerAttack(const std::string& HammerAttackPerson)
{
    // Needs a finished combo, an expired lock and free doubles. Both start methods rely on that
    // last test when they take the doubles without looking at the result.
    if (!healthyForScriptedAttack(playerFighter(), enemyFighter()) || !isComboOver || hammerAttackHappening ||
        !doublesFree())
        return;
    if (HammerAttackPerson == kPlayer)
        startPlayerHammer();
    // Also ends an opponent's request while a player's attack is marked.
    if (hammerButtonClickByPlayer)
        return;
    if (HammerAttackPerson == kEnemy)
        startEnemyHammer();
}

void ComboManager::startPlayerHammer()
{
    takeDoubles(Exchange::Hammer);
    reportExchange(kPlayer, kHammerExchange);
    hammerPerson = kPlayer;
    hammerButtonClick = hammerButtonClickByPlayer = hammerAttackHappening = isHammerAttackHappend = true;
    hammerAttackGreater1 = false;
    Object* p = playerFighter();
    if (!p || !hammerOnGround)
        return;
    // The fighter is turned first, so that swapIn() copies a pose already facing the hammer to the
    // double.
    face(*p, *hammerOnGround);
    swapIn();
    Object* pd = playerDouble();
    if (!pd)
        return;
    face(*pd, *hammerOnGround);
    if (!give(enemyDouble(), hammerAttackRev) || !give(pd, hammerAttack))
        return;
    animatorOf(pd)->setBool("hammerPick", true);
}

// The opponent's double stands where the previous exchange left it, not at its fighter.
void ComboManager::startEnemyHammer()
{
    IsAttackByEnemy = true;
    invoke("AttackByEnemy", kOpponentAttackBlock);
    Object* ed = enemyDouble();
    if (!ed || !hammerOnGround)
        return;
    // At 1.5 m or more the try ends with the doubles unclaimed and the opponent's intention
    // cleared. The 30 s block has already started by then, so the next try waits for it.
    if (apart(*ed, *hammerOnGround) >= kOpponentDoubleHammerReach) {
        isEnemyAttacking = false;
        return;
    }
    // Named only once the attack starts: a try that fails leaves no attacker behind.
    takeDoubles(Exchange::Hammer);
    hammerPerson = kEnemy;
    hammerAttackGreater1 = false;
    hammerButtonClick = hammerAttackHappening = isHammerAttackHappend = true;
    Object* e = enemyFighter();
    if (!e)
        return;
    face(*e, *hammerOnGround);
    swapIn();
    face(*ed, *hammerOnGround);
    if (!give(ed, hammerAttack) || !give(playerDouble(), hammerAttackRev))
        return;
    animatorOf(ed)->setBool("hammerPick", true);
}

void ComboManager::hammerSwingChoice()
{
    // Waits for the pick-up flag, then chooses by the distance between the doubles. At 1.2 m it is
    // the close swing, at 2 m the attacker steps back first, and at 3 m it is the heavy swing. At
    // exactly 1.5 m, or from 3.3 m on, nothing is chosen yet and the next frame looks again.
    if (!ishammerPicked)
        return;
    Object* pd = playerDouble();
    Object* ed = enemyDouble();
    if (!pd || !ed)
        return;
    // An attacker string other than the two sides still chooses the swing, without parameters.
    Animator* attacker = animatorOf(doubleOf(hammerPerson));

    if (apart(*ed, *pd) < kCloseSwingBelow) {
        faceEachOther();
        ishammerPicked = false;
        hammerAttackCount = kCloseSwing;
        if (attacker)
            attacker->setInteger("hammerAttack", kCloseSwing);
        invoke("WaitForHammerAttack", kCloseSwingPickUpSeconds);
    }

    // Turning moves neither double, so a close swing chosen above leaves a distance below 1.5 m
    // and cannot pass the next test as well.
    const float d = apart(*ed, *pd);
    if (!(d > kCloseSwingBelow && d < kHeavySwingBelow && !hammerAttackGreater1))
        return;
    if (d < kStepBackBelow) {
        // The swing number is not sent to the animator in this branch; hammerAttackCount alone
        // records the heavy swing while the double moves back.
        if (attacker)
            attacker->setBool("MoveBack", true);
        zoom(kExchangeFraming, false);
        faceEachOther();
        hammerAttackCount = kHeavySwing;
        hammerAttackGreater1 = true;
        ishammerPicked = false;
    } else {
        faceEachOther();
        hammerAttackGreater1 = true;
        ishammerPicked = false;
        if (attacker)
            attacker->setInteger("hammerAttack", kHeavySwing);
        hammerAttackCount = kHeavySwing;
    }
}

void ComboManager::WaitForHammerAttack()
{
    // The attacker is looked up when the timer fires. If the round ended meanwhile, the name has
    // been cleared and no double is touched.
    if (Animator* attacker = animatorOf(doubleOf(hammerPerson)))
        attacker->setBool("hammerPick", false);
}

// ---- Round end ------------------------------------------------------------------------------

void ComboManager::RoundEnd(const std::string& _winner)
{
    LevelManager* r = roster();
    if (r && r->doubles.holds(Exchange::RoundEnd))
        return; // the round is already over
    // seize() takes the doubles even from a running exchange and tells which one held them, so its
    // flags can be cleared before the closing scene uses the same doubles.
    if (r)
        endOverlappedExchange(r->doubles.seize(Exchange::RoundEnd));
    playerCallWaiting = enemyCallWaiting = false; // no partner comes in after the knock-out
    // Moves the hidden or live fighters to the marks before swapIn(), because the doubles take
    // their poses from the fighters. In the other order the doubles would stay where the fight
    // stopped.
    placeOnRoundEndMarks(_winner);
    winnerPerson = _winner;
    swapIn();
    assignRoundEndGraphs(_winner);
    moveCamera(kRoundEndCameraPosition, kRoundEndCameraAngles);
    // Arms roundEndMeeting(), which watches for the doubles to come within a metre of each other.
    isRoundEned = true;
}

// The exchange that held the doubles when the round ended stops where it stood: its flags are
// cleared, and its later steps find the doubles no longer its own.
void ComboManager::endOverlappedExchange(Exchange ended)
{
    switch (ended) {
    case Exchange::Combo:
        isComboActive = false;
        comboPerson.clear();
        break;
    case Exchange::Hammer:
        ishammerPicked = hammerButtonClick = hammerButtonClickByPlayer = isHammerAttackHappend = false;
        isEnemyAttacking = false;
        hammerPerson.clear();
        break;
    case Exchange::Object:
        chairAttackPressed = isChairButtonPressed = false;
        isChairNear = isTableNear = isStairNear = false;
        chairTablePerson.clear();
        break;
    case Exchange::TagCall:
        // Lowers the watches for both sides. An entry already booked by a spot watch still fires,
        // but finds the doubles held by the round end and returns.
        isSecondCall = isPlayerEnter = isSecondCallForEnemy = isEnemyEnter = false;
        break;
    case Exchange::EntryWalk:
        isEntryCombo = false;
        break;
    case Exchange::None:
    case Exchange::RoundEnd:
        break;
    }
}

// Every mark is measured from where the player's fighter stands now, so a later mark in reach
// overrides an earlier one.
void ComboManager::placeOnRoundEndMarks(const std::string& _winner)
{
    Object* p = playerFighter();
    Object* e = enemyFighter();
    if (!p || !e)
        return;
    for (const Ref<Object>& mark : roundEndPoints) {
        if (!mark)
            return;
        if (apart(*mark, *p) >= kMarkReach)
            continue;
        // A mark carries its two places as children: the first for the loser, the second for the
        // winner. With no mark within 1.5 m of the player, both fighters stay where they are.
        const Transform& t = mark->transform();
        if (t.childCount() < 2)
            return;
        Object& loserPlace = t.child(0);
        Object& winnerPlace = t.child(1);
        const bool playerWins = _winner == kPlayer;
        takePose(*p, playerWins ? winnerPlace : loserPlace);
        takePose(*e, playerWins ? loserPlace : winnerPlace);
    }
}

void ComboManager::assignRoundEndGraphs(const std::string& _winner)
{
    Object* pd = playerDouble();
    Object* ed = enemyDouble();
    if (_winner == kPlayer) {
        if (!give(ed, loser) || !give(pd, winner))
            return;
        face(*pd, *ed);
    } else {
        if (!give(ed, winner) || !give(pd, loser))
            return;
        face(*ed, *pd);
    }
}

void ComboManager::moveCamera(const glm::vec3& position, const glm::vec3& angles)
{
    if (!_Camera)
        return;
    PositionTweener* move = _Camera->get<PositionTweener>();
    RotationTweener* turn = _Camera->get<RotationTweener>();
    if (!move || !turn)
        return;
    move->setEnabled(true);
    turn->setEnabled(true);
    move->setTo(position);
    turn->setTo(angles);
    // The targets are kept because glideCameraHome() starts from them when it brings the camera
    // back after a tag entry.
    lastRot = turn->to();
    lastPos = move->to();
}

void ComboManager::roundEndMeeting()
{
    Object* pd = playerDouble();
    Object* ed = enemyDouble();
    if (!pd || !ed || !(apart(*ed, *pd) < kRoundEndMeetBelow && isRoundEned))
        return;
    // Lowered first, so the celebration is booked once although the doubles stay close.
    isRoundEned = false;
    if (Animator* anim = animatorOf(winnerDouble()))
        anim->setBool("Idle", true);
    circleWinner();
    invoke("WaitForLoser", kCelebrateDelay);
}

void ComboManager::circleWinner()
{
    Camera* main = Camera::main(scene());
    if (!main)
        return;
    RotateArounds* circling = main->object().get<RotateArounds>();
    if (!circling)
        return;
    // The target is set before the component is switched on, so it has the winner to circle from
    // its first step.
    circling->target = winnerDouble();
    circling->setEnabled(true);
}

void ComboManager::WaitForLoser()
{
    UI* ui = UI::ui_Intance.get();
    if (ui)
        setAudioSource(ui->music, false);
    if (Animator* w = animatorOf(winnerDouble())) {
        w->setBool("Win", true);
        if (Animator* l = animatorOf(loserDouble()))
            l->setBool("Lose", true);
    }
    // Called whether or not the doubles had animators for the "Win" and "Lose" flags, so the
    // interface still goes on after the round.
    if (ui)
        ui->LastCounter();
}

// ---- Tag-partner calls ----------------------------------------------------------------------

void ComboManager::tagWatches()
{
    // The waiting calls come last, so a call held back by the other side's entry can start in the
    // frame that entry ends, once both fighters are live.
    playerSpotWatch();
    playerEntryWatch();
    enemySpotWatch();
    enemyEntryWatch();
    waitingCalls();
}

bool ComboManager::callWaits() const
{
    const LevelManager* r = roster();
    // Tells which refusals are worth remembering. A call refused during a combo, a hammer or
    // object attack or an entry walk waits for its end; one refused by the round end or by another
    // tag call is dropped.
    return r && !r->doubles.free() && !r->doubles.holds(Exchange::RoundEnd) && !r->doubles.holds(Exchange::TagCall);
}

void ComboManager::waitingCalls()
{
    if (!(playerCallWaiting || enemyCallWaiting) || !doublesFree() || !active(playerFighter()) || !active(enemyFighter()))
        return;
    // One call per check. If both sides wait, the player's goes first, and the opponent's flag
    // stays up until that entry has finished.
    if (playerCallWaiting)
        SecondPlayerCall();
    else
        SecondEnemyCall();
}

void ComboManager::SecondPlayerCall()
{
    if (!takeDoubles(Exchange::TagCall)) {
        // The earlier value is kept, so a repeated call cannot cancel one that already waits.
        playerCallWaiting = playerCallWaiting || callWaits();
        return;
    }
    playerCallWaiting = false;
    reportExchange(kPlayer, kTagExchange);
    if (LevelManager* r = roster())
        choosePartner(r->playerRand, r->s_playerRand, TempValue1st, TempValuse2nd, &world().log());
    swapIn();
    startHandTouch(true);
    // Arms playerSpotWatch(), which follows the player's double to its tag spot.
    isSecondCall = true;
    moveCamera(kSideViewPosition, kSideViewAngles);
}

void ComboManager::SecondEnemyCall()
{
    if (!takeDoubles(Exchange::TagCall)) {
        enemyCallWaiting = enemyCallWaiting || callWaits();
        return;
    }
    // From here the opponent's call takes the same steps as the player's, with its own indices and
    // flags.
    enemyCallWaiting = false;
    if (LevelManager* r = roster())
        choosePartner(r->enemyRand_1, r->s_enemyRand, TempValue1st_E, TempValuse2nd_E, nullptr);
    swapIn();
    startHandTouch(false);
    isSecondCallForEnemy = true;
    moveCamera(kSideViewPosition, kSideViewAngles);
}

// The calling side's double walks to its tag spot; the other side's double waits.
void ComboManager::startHandTouch(bool playerCalls)
{
    Object* pd = playerDouble();
    Object* ed = enemyDouble();
    if (playerCalls) {
        if (!give(ed, idleState) || !give(pd, HandTouch) || !tempPos)
            return;
        face(*pd, *tempPos);
    } else {
        if (!give(ed, HandTouch) || !give(pd, idleState) || !tempPos_E)
            return;
        face(*ed, *tempPos_E);
    }
}

void ComboManager::playerSpotWatch()
{
    Object* pd = playerDouble();
    if (!isSecondCall || !tempPos || !pd || apart(*tempPos, *pd) > kTagSpotReach)
        return;
    // Lowered before the entry is booked, so standing at the spot does not book it again in each
    // frame.
    isSecondCall = false;
    Animator* anim = animatorOf(pd);
    if (!anim)
        return;
    anim->setBool("IsReachNear", true);
    invoke("SP_Entry", kTagEntryDelay);
}

void ComboManager::enemySpotWatch()
{
    Object* ed = enemyDouble();
    if (!isSecondCallForEnemy || !tempPos_E || !ed || apart(*tempPos_E, *ed) > kTagSpotReach)
        return;
    isSecondCallForEnemy = false;
    Animator* anim = animatorOf(ed);
    if (!anim)
        return;
    anim->setBool("IsReachNear", true);
    invoke("SE_Entry", kTagEntryDelay);
}

void ComboManager::SP_Entry()
{
    const LevelManager* r = roster();
    // 6.1 s have passed since the hand touch, and a knock-out in that time gives the doubles to
    // the round end. The partner must then stay out.
    if (!r || r->doubles.heldByAnother(Exchange::TagCall))
        return;
    enterPartner(playerSide(*r), r->playerRand, r->s_playerRand, tempPos, EntryAfterHandTouch, enemyDouble(),
                 isPlayerEnter);
}

void ComboManager::SE_Entry()
{
    const LevelManager* r = roster();
    if (!r || r->doubles.heldByAnother(Exchange::TagCall))
        return;
    enterPartner(enemySide(*r), r->enemyRand_1, r->s_enemyRand, tempPos_E, EntryAfterHandTouch, playerDouble(),
                 isEnemyEnter);
}

void ComboManager::playerEntryWatch()
{
    LevelManager* r = roster();
    if (!isPlayerEnter || !r)
        return;
    Object* ed = enemyDouble();
    Object* partnerDouble = at(r->comboPlayers, r->s_playerRand);
    if (!ed || !partnerDouble || apart(*ed, *partnerDouble) > kTagSpotReach)
        return;
    isPlayerEnter = false;
    // The partner is addressed through its own index, because playerFighter() still gives the
    // wrestler who left. That index becomes the active one just below, and the doubles are
    // released after it, so the next exchange finds the new wrestler in play.
    handBackAfterEntry(at(r->players, r->s_playerRand), partnerDouble, enemyFighter(), ed);
    glideCameraHome();
    r->playerRand = r->s_playerRand;
    r->doubles.release(Exchange::TagCall);
}

void ComboManager::enemyEntryWatch()
{
    LevelManager* r = roster();
    if (!isEnemyEnter || !r)
        return;
    Object* pd = playerDouble();
    Object* partnerDouble = at(r->comboEnemy, r->s_enemyRand);
    if (!pd || !partnerDouble || apart(*pd, *partnerDouble) > kTagSpotReach)
        return;
    isEnemyEnter = false;
    // The mirror of the player's entry: here the player's fighter returns at its own double, and
    // the opponent's partner takes over at the partner's double.
    handBackAfterEntry(playerFighter(), pd, at(r->enemy, r->s_enemyRand), partnerDouble);
    glideCameraHome();
    r->enemyRand_1 = r->s_enemyRand;
    r->doubles.release(Exchange::TagCall);
}

// Every entry adds its own pair; the earlier ones stay on the camera object, finished.
void ComboManager::glideCameraHome()
{
    if (!_Camera)
        return;
    PositionTweener& move = _Camera->add<PositionTweener>();
    move.duration = kCameraGlideSeconds;
    move.setFrom(lastPos);
    // Zero is the camera's home in both position and angles, so the glide takes the side view back
    // to the fight view in 2.5 s.
    move.setTo(glm::vec3(0.0f));
    pos = move;
    RotationTweener& turn = _Camera->add<RotationTweener>();
    turn.duration = kCameraGlideSeconds;
    turn.setFrom(lastRot);
    turn.setTo(glm::vec3(0.0f));
    rot = turn;
}

// ---- Swap in and swap back ------------------------------------------------------------------

void ComboManager::swapIn()
{
    Object* pf = playerFighter();
    Object* pd = playerDouble();
    Object* ef = enemyFighter();
    Object* ed = enemyDouble();
    if (!pf || !pd || !ef || !ed)
        return;
    // Poses are copied before either double is shown, so that a double does not appear where its
    // last exchange left it. With any of the four objects missing, nothing is swapped on either
    // side.
    takePose(*pd, *pf);
    takePose(*ed, *ef);
    pd->setActive(true);
    pf->setActive(false);
    ed->setActive(true);
    ef->setActive(false);
}

void ComboManager::swapBack()
{
    Object* pf = playerFighter();
    Object* pd = playerDouble();
    Object* ef = enemyFighter();
    Object* ed = enemyDouble();
    if (!pf || !pd || !ef || !ed)
        return;
    // The fight goes on where the scripted animation ended: the fighters take the doubles' poses,
    // come back with their old button presses cleared, and the doubles are hidden.
    takePose(*pf, *pd);
    takePose(*ef, *ed);
    rejoin(*pf);
    pd->setActive(false);
    rejoin(*ef);
    ed->setActive(false);
}

} // namespace tb
