/*
 * Steers a real-time fight from frame to frame, from intro shots to end screen, through public
 * flags that mark how far the match has come. The two fighters are read again from the
 * LevelManager roster at each fixed step, so the steps work on whoever is in the ring now.
 * update() runs its steps in a fixed order and stops at the first that answers false. EndRound
 * comes after the clock and match steps, so the RoundEnded it raises is acted on by them in the
 * next frame. lateUpdate() then brings the names in line with the wrestlers shown.
 */
#include "fight/FKManage.hpp"

#include "fight/AIControlInput.hpp"
#include "fight/CameraRig.hpp"
#include "fight/ExchangeState.hpp"
#include "fight/FightEvents.hpp"
#include "fight/HitReaction.hpp"
#include "fight/IKControl.hpp"
#include "fight/LeftAndroidController.hpp"
#include "fight/LevelSelection.hpp"
#include "fight/User_Stats.hpp"
#include "platform/PerFrame.hpp"
#include "platform/World.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/services/Preferences.hpp"
#include "state/AudioSwitch.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tb {
namespace {

constexpr float kRoundWaitSeconds = 5.0f;  // from a consumed round end to the next round
constexpr float kIntroShotSeconds = 3.0f;  // each intro shot, before the next
constexpr float kIntroFov = 35.0f;         // degrees, during the intro shots
constexpr float kFightFov = 45.0f;         // degrees, once the intro ends
constexpr float kEndOfRoundFov = 40.0f;    // degrees, on the end-of-round screen
constexpr float kCamHolderEase = 0.01f;    // fraction of the remaining pose per frame at 60 frames a second
constexpr float kLatchSeconds = 0.5f;      // an attack button stays latched after its release
constexpr float kMobileTurnRate = 5.0f;    // fraction per second of the turn toward the opponent
constexpr float kBarMax = 100.0f;          // health and stamina points of a full bar
constexpr float kBellVolume = 1.0f;
constexpr const char* kAiSuffix = "(AI)";

// Blends the four components linearly and normalises the result, which is cheaper than a true
// spherical blend and close to it for small steps.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t)
{
    // Keeps a long frame from overshooting: the mobile turn passes deltaTime * 5, which is above 1
    // once a frame lasts longer than 0.2 s.
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation; flipping one of them makes the blend
    // take the shorter way round.
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

// Ends on exactly 0, never below, so callers may test a timer with == 0.0f: 0.01 left and a step
// of 0.016 gives 0.
float moveTowardZero(float value, float step) { return value > step ? value - step : 0.0f; }

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The cast to unsigned char above is needed because toupper is undefined for negative values,
    // which a plain char can hold.
    return s;
}

// Puts a space after each character, the last one included, so a suffix added afterwards stands
// apart: "KO" becomes "K O " and then "K O (AI)".
std::string spaced(const std::string& s)
{
    std::string out;
    out.reserve(s.size() * 2);
    for (char c : s) {
        out += c;
        out += ' ';
    }
    return out;
}

// Rounded to the nearest whole number, halves to even; never "-0".
int wholeForClock(float value) { return static_cast<int>(std::nearbyint(value)); }

// Copies position and rotation but not scale, so the camera can be put at a tracker without being
// attached to it.
void takePose(Object& to, const Object& from)
{
    to.transform().setPositionAndRotation(from.transform().position(), from.transform().rotation());
}

} // namespace

void FKManage::declare(Operations& ops)
{
    // invoke() and cancelInvoke() find a method by these strings, so "Show2", "Show3" and
    // "WaitForWhile" must match the names used in StartCine and latchedAttack.
    ops.on("PunchFunc", &FKManage::PunchFunc);
    ops.on("KickFunc", &FKManage::KickFunc);
    ops.on("BlockFunc", &FKManage::BlockFunc);
    ops.on("DodgeFunc", &FKManage::DodgeFunc);
    ops.on("Show2", &FKManage::Show2);
    ops.on("Show3", &FKManage::Show3);
    ops.on("WaitForWhile", &FKManage::WaitForWhile);
    ops.on("SkipRoundEnd", &FKManage::SkipRoundEnd);
}

void FKManage::SkipRoundEnd()
{
    // Both fighters are asked, since this method does not look at who lost; a missing fighter or
    // one without a HitReaction is passed over.
    for (const Ref<Object>* fighter : {&LocalPlayer, &Enemy})
        if (HitReaction* hits = *fighter ? (*fighter)->get<HitReaction>() : nullptr)
            hits->ShowResultNow();
}

void FKManage::readFighters()
{
    // With no roster the fighters read earlier are kept rather than cleared.
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        return;
    // The roster's indices decide who fights, so a change of enemyRand_1 or playerRand replaces
    // the fighter here at the next fixed step.
    Enemy = LevelManager::at(roster->enemy, roster->enemyRand_1);
    LocalPlayer = LevelManager::at(roster->players, roster->playerRand);
}

void FKManage::start()
{
    if (!LevelManager::level_Manager)
        return;
    readFighters();

    // This check and the ones below leave the method early, so whatever stands after them, the
    // names and the clock included, is then not set up.
    if (!playerHealth || !enemyHealth)
        return;
    playerHealth->setFillAmount(1.0f);
    enemyHealth->setFillAmount(1.0f);
    onHitClick = false;

    if (IntroAct) {
        Animator* localAnim = LocalPlayer ? LocalPlayer->get<Animator>() : nullptr;
        if (!localAnim)
            return;
        localAnim->setTrigger("Intro2");
        Animator* enemyAnim = Enemy ? Enemy->get<Animator>() : nullptr;
        if (!enemyAnim)
            return;
        enemyAnim->setTrigger("Intro");
    }

    // Must come before the banners, which copy the two names it fills in.
    nameSides();
    if (Player1NameBanner)
        Player1NameBanner->text = Player1Name;
    if (Player2NameBanner)
        Player2NameBanner->text = Player2Name;

    // The clock starts on a full minute: with PerRoundTime 3 it stands at 3:00, and the first tick
    // in TimeWorks borrows a minute to make 2:59.
    seconds = 0.0f;
    minutes = static_cast<float>(PerRoundTime);
}

// A tag changes the roster's indices during play, so the fighters can't be read once and kept.
void FKManage::fixedUpdate() { readFighters(); }

// Every step answers whether the frame goes on: a missing reference ends the frame's work
// at the step that needs it.
void FKManage::update()
{
    if (CinemeticStart && !StartCine())
        return;
    // The || chain stops at the first step that fails, so the later steps, the names and the
    // joystick are all skipped for that frame and tried again in the next.
    if (!SetUpStamina() || !TimeWorks() || !NoStrengthLeft() || !TimeUISetup() || !RoundSetup() || !MatchSetup() || !EndRound() ||
        !ControlSetup() || !StartFriendly())
        return;

    // The names wait for nameTimer, counted from the start of the match. If SetupName fails,
    // AppliedName stays false and it is tried again in the next frame.
    if (MatchStarted && !AppliedName) {
        if (nameTimer == 0.0f) {
            if (!SetupName())
                return;
        } else {
            nameTimer = moveTowardZero(nameTimer, world().time().deltaTime());
        }
    }

    // The flag is set after both objects have been switched, so a missing one delays the choice
    // instead of losing it.
    if (!AppliedControlScheme) {
        if (!ControlSchemeOBJ || !MobileControlOBJ)
            return;
        const bool keyboard = ControlScheme == ControlSetUp::Keyboard;
        ControlSchemeOBJ->setActive(keyboard);
        MobileControlOBJ->setActive(!keyboard);
        AppliedControlScheme = true;
    }

    if (ControlScheme == ControlSetUp::Mobile)
        MobileInput();
}

bool FKManage::StartCine()
{
    // Before the match starts there is no shot to take, and answering true lets the other steps
    // run.
    if (!MatchStarted)
        return true;
    // The first shot is taken directly, the others by delayed call. With 3 s for each shot, the
    // player's is at 0 s, the opponent's at about 3 s and the return to the fight camera at about
    // 6 s.
    if (!ShowCam1 && !Show1())
        return false;
    // Requested every frame while due, and cancelled once shown, so each shot happens once.
    if (ShowCam1 && !ShowCam2)
        invoke("Show2", kIntroShotSeconds);
    if (ShowCam2)
        cancelInvoke("Show2");
    if (ShowCam2 && !ShowCam3)
        invoke("Show3", kIntroShotSeconds);
    if (ShowCam3)
        cancelInvoke("Show3");
    return true;
}

// First intro shot: puts the camera at the player's tracker, hides the fight's screen and narrows
// the view. Show3 undoes the last two, so they belong together.
bool FKManage::Show1()
{
    if (!CameraScript || !CameraScript->GameCamera || !LocalPlayer)
        return false;
    User_Stats* local = LocalPlayer->get<User_Stats>();
    if (!local || !local->CineTracker)
        return false;
    takePose(*CameraScript->GameCamera, *local->CineTracker);
    ShowCam1 = true;
    if (!GameScreenUI)
        return false;
    GameScreenUI->setActive(false);
    Camera* cam = Camera::main(scene());
    if (!cam)
        return false;
    cam->fieldOfView = kIntroFov;
    return true;
}

// Second intro shot, at the opponent's tracker. It doesn't touch the screen or the field of view,
// which carry on from Show1.
void FKManage::Show2()
{
    if (!CameraScript || !CameraScript->GameCamera || !Enemy)
        return;
    User_Stats* enemy = Enemy->get<User_Stats>();
    if (!enemy || !enemy->CineTracker)
        return;
    takePose(*CameraScript->GameCamera, *enemy->CineTracker);
    // Set once the camera has moved. StartCine reads it to cancel further calls of this shot and
    // to begin asking for the next.
    ShowCam2 = true;
}

// Ends the intro: the camera goes back to its holder's pose, and the fight's screen and field of
// view return.
void FKManage::Show3()
{
    if (!CameraScript || !CameraScript->GameCamera || !CameraScript->MainCamHolder)
        return;
    takePose(*CameraScript->GameCamera, *CameraScript->MainCamHolder);
    ShowCam3 = true;
    if (!GameScreenUI)
        return;
    GameScreenUI->setActive(true);
    Camera* cam = Camera::main(scene());
    if (!cam)
        return;
    cam->fieldOfView = kFightFov;
}

// Writes limits and values anew each time it runs, so after a tag the bars show the new fighter
// with no extra step.
bool FKManage::SetUpStamina()
{
    if (!LocalPlayer)
        return false;
    User_Stats* local = LocalPlayer->get<User_Stats>();
    if (!local || !StaminaBar || !HealthBar || !playerHealth)
        return false;
    StaminaBar->setMinValue(0.0f);
    StaminaBar->setMaxValue(kBarMax);
    HealthBar->setMinValue(0.0f);
    HealthBar->setMaxValue(kBarMax);
    StaminaBar->setValue(local->Stamina);
    HealthBar->setValue(local->Health);
    // The image takes a fraction where the slider takes points: health 45 gives a fill of 0.45.
    playerHealth->setFillAmount(local->Health / kBarMax);

    if (!Enemy)
        return false;
    // An opponent without User_Stats just leaves its bars as they are, while a player without them
    // ends the frame's work above.
    if (User_Stats* enemy = Enemy->get<User_Stats>()) {
        if (!EnemySBar || !EnemyHBar || !enemyHealth)
            return false;
        EnemySBar->setMinValue(0.0f);
        EnemySBar->setMaxValue(kBarMax);
        EnemyHBar->setMinValue(0.0f);
        EnemyHBar->setMaxValue(kBarMax);
        EnemySBar->setValue(enemy->Stamina);
        EnemyHBar->setValue(enemy->Health);
        enemyHealth->setFillAmount(enemy->Health / kBarMax);
    }
    return true;
}

// Counts down in minutes and seconds kept apart, and answers true in all cases, so a stopped clock
// never holds up the frame.
bool FKManage::TimeWorks()
{
    if (!RoundStarted || !RoundClock || (minutes <= 0.0f && seconds <= 0.0f))
        return true;
    seconds -= world().time().deltaTime();
    // Borrows a minute when the seconds run out: 2 min 0.01 s less a frame of 0.02 s becomes 1 min
    // 59 s. With no minute left the seconds stop at 0, and the test at the top then skips the
    // count.
    if (seconds <= 0.0f) {
        if (minutes > 0.0f) {
            seconds = 59.0f;
            minutes -= 1.0f;
        } else {
            seconds = 0.0f;
        }
    }
    return true;
}

// A round in which neither side can strike again would stand for ever: once any exchange under
// way has ended, it goes against the wrestler with less health, through the usual round end;
// equal health goes the player's way. Any other round runs on until a knock-out.
bool FKManage::NoStrengthLeft()
{
    // Decided makes this happen once; without it the knock-out would be asked for again while both
    // sides are still spent.
    if (!RoundStarted || Decided)
        return true;
    const LevelManager* roster = LevelManager::level_Manager.get();
    // Waits until no exchange holds the roster's doubles and both fighters are active, so the
    // decision doesn't cut into a scripted move.
    if (!roster || !roster->doubles.free() || !LocalPlayer || !Enemy || !LocalPlayer->activeSelf() ||
        !Enemy->activeSelf())
        return true;
    const User_Stats* local = LocalPlayer->get<User_Stats>();
    const User_Stats* enemy = Enemy->get<User_Stats>();
    if (!local || !enemy || !local->Alive || !enemy->Alive || !sideSpent(true) || !sideSpent(false))
        return true;
    // The strict comparison settles a draw: at 30 against 20 the opponent loses, and at 30 against
    // 30 the opponent loses too.
    Object& loser = local->Health < enemy->Health ? *LocalPlayer : *Enemy;
    HitReaction* hits = loser.get<HitReaction>();
    if (!hits)
        return true;
    // Set after the HitReaction has been found, so a loser without one leaves the round undecided.
    Decided = true;
    // The calls are swapped before the knock-out, so the right one is already in place when
    // EndRound shows the end screen.
    if (KnockOutCall)
        KnockOutCall->setActive(false);
    if (DecisionCall)
        DecisionCall->setActive(true);
    hits->knockOut();
    return true;
}

// A side is spent when its wrestler in the ring is, and in a tag match no partner with strength
// left can still come in (the opponent calls its partner once; the player's waits to be tagged).
bool FKManage::sideSpent(bool player) const
{
    // The roster and the fighter in the ring are used unchecked: NoStrengthLeft has tested both
    // before calling, and any new caller must do the same.
    const LevelManager& roster = *LevelManager::level_Manager;
    const Object* inRing = player ? LocalPlayer.get() : Enemy.get();
    const User_Stats* stats = inRing->get<User_Stats>();
    if (!stats || !stats->spent())
        return false;
    // Outside a tag match there is no partner to wait for, so the spent wrestler decides it.
    if (world().prefs().getInt(keys::Players) != keys::TagMatch)
        return true;
    // Once the opponent has called its partner no second call can come, so the partner's stamina
    // no longer matters. The player's side has no such limit.
    const LevelSelection* panels = LevelSelection::levelSelection_Instance.get();
    if (!player && panels && panels->enemyIsCalled)
        return true;
    const Object* partner = (player ? LevelManager::at(roster.players, roster.s_playerRand)
                                    : LevelManager::at(roster.enemy, roster.s_enemyRand))
                                .get();
    // A partner index that points at the wrestler already in the ring counts as no partner, as
    // does a partner without User_Stats; the side is then spent.
    const User_Stats* partnerStats = partner && partner != inRing ? partner->get<User_Stats>() : nullptr;
    return !partnerStats || partnerStats->spent();
}

bool FKManage::TimeUISetup()
{
    // Leaves the last time on the clock while the round's end is pending.
    if (RoundEnded)
        return true;
    if (!Timer)
        return false;
    // Seconds always take two digits, as on any clock: 2:05, never 2:5.
    const int wholeSeconds = wholeForClock(seconds);
    // Both parts are rounded, not cut: 2 minutes and 4.6 seconds shows as 2:05.
    Timer->text = std::to_string(wholeForClock(minutes)) + (wholeSeconds < 10 ? ":0" : ":") + std::to_string(wholeSeconds);
    return true;
}

// Eases the camera holder toward the fight pose during a round and toward the start-up pose before
// it, and switches the opponent's logic to match.
bool FKManage::RoundSetup()
{
    if (RoundStarted) {
        if (!CamStore || !GameRot)
            return false;
        Transform& holder = CamStore->transform();
        // Rescales the fraction for the length of the frame, so the camera moves alike at other
        // frame rates. At 60 frames a second it covers 1% of what is left: 0.02 of a distance of
        // 2.
        const float ease = perFrame::ease(kCamHolderEase, world().time().deltaTime());
        holder.setLocalPosition(holder.localPosition() + (GamePos - holder.localPosition()) * ease);
        holder.setLocalRotation(nlerp(holder.localRotation(), GameRot->transform().localRotation(), ease));
        if (!Enemy)
            return false;
        // Repeated on each pass, so a partner who has become Enemy through a tag gets its logic
        // switched on as well.
        if (AIControlInput* ai = Enemy->get<AIControlInput>())
            ai->setEnabled(true);
        // Without the flag the bell would start again on each frame of the round.
        if (!bellplayed) {
            playEffectAt(world(), StartingBell, transform().position(), kBellVolume);
            bellplayed = true;
        }
    } else {
        if (!Enemy)
            return false;
        // Keeps the opponent from acting while the player waits for the round to start.
        if (AIControlInput* ai = Enemy->get<AIControlInput>())
            ai->setEnabled(false);
        if (!CamStore || !StartUpRot)
            return false;
        Transform& holder = CamStore->transform();
        const float ease = perFrame::ease(kCamHolderEase, world().time().deltaTime());
        holder.setLocalPosition(holder.localPosition() + (StartUp - holder.localPosition()) * ease);
        holder.setLocalRotation(nlerp(holder.localRotation(), StartUpRot->transform().localRotation(), ease));
    }
    return true;
}

bool FKManage::MatchSetup()
{
    // RoundEnded was raised by EndRound in an earlier frame. Clearing it here consumes it, and
    // EndRound raises it again as long as a fighter is down.
    if (RoundEnded) {
        if (NumberOfRounds > 0) {
            --NumberOfRounds;
            WaitTimer = kRoundWaitSeconds;
            RoundEnded = false;
        } else {
            MatchEnded = true;
            RoundStarted = false;
            RoundEnded = false;
            // playerwon was set by EndRound before this branch is reached. AddedReward keeps the
            // closing bell to one ring, as the branch can run again on later frames.
            if (playerwon && !AddedReward && (OfflineReward || OnlineReward)) {
                playEffectAt(world(), StartingBell, transform().position(), kBellVolume);
                AddedReward = true;
            }
        }
    } else if (NumberOfRounds > 0) {
        WaitTimer = moveTowardZero(WaitTimer, world().time().deltaTime());
        // The exact comparison works because moveTowardZero lands on 0 itself. WaitTimer then
        // stays there, so this block repeats harmlessly until a round end refills it.
        if (WaitTimer == 0.0f) {
            RoundStarted = true;
            if (!cage)
                return false;
            Animator* cageAnim = cage->get<Animator>();
            if (!cageAnim)
                return false;
            cageAnim->setEnabled(true);
        }
    }
    return true;
}

// Chooses between the fight's screen and the end screen from the two Alive flags. It has to follow
// MatchSetup in the frame, which reads the RoundEnded left by the previous pass.
bool FKManage::EndRound()
{
    if (!Enemy)
        return false;
    User_Stats* enemy = Enemy->get<User_Stats>();
    if (!enemy)
        return true;
    if (!LocalPlayer)
        return false;
    User_Stats* local = LocalPlayer->get<User_Stats>();
    if (!local)
        return false;

    if (local->Alive && enemy->Alive) {
        RoundEnded = false;
        if (!EndScreenUI)
            return false;
        EndScreenUI->setActive(false);
        if (RoundStarted) {
            if (!GameScreenUI)
                return false;
            GameScreenUI->setActive(true);
            if (ExchangeState* cm = ExchangeState::instance.get()) {
                if (!cm->cameraPivot)
                    return false;
                // The exchange's field of view is applied while its camera pivot is active; at
                // other times the view is left as it was.
                if (cm->cameraPivot->activeInHierarchy()) {
                    Camera* cam = Camera::main(scene());
                    if (!cam)
                        return false;
                    cam->fieldOfView = cm->cameraViewValue;
                }
            }
        }
        return true;
    }

    // Raised before the references are checked, so the round counts as ended even if a screen is
    // missing.
    RoundEnded = true;
    if (!EndScreenUI || !GameScreenUI)
        return false;
    EndScreenUI->setActive(true);
    GameScreenUI->setActive(false);
    Camera* cam = Camera::main(scene());
    if (!cam)
        return false;
    cam->fieldOfView = kEndOfRoundFov;
    // The end shot uses the winner's tracker: the opponent's here, the player's below.
    if (!local->Alive) {
        if (!CameraScript || !CameraScript->GameCamera || !enemy->CineTracker)
            return false;
        takePose(*CameraScript->GameCamera, *enemy->CineTracker);
    }
    // Tested separately, not as an else: if both fighters are down, this block runs last, so
    // playerwon is set and the camera ends at the player's tracker.
    if (!enemy->Alive) {
        playerwon = true;
        if (!CameraScript || !CameraScript->GameCamera || !local->CineTracker)
            return false;
        takePose(*CameraScript->GameCamera, *local->CineTracker);
    }
    return true;
}

bool FKManage::ControlSetup()
{
    if (!LocalPlayer)
        return false;
    User_Stats* local = LocalPlayer->get<User_Stats>();
    if (!local)
        return false;
    // Written in each pass because a tag can put another wrestler in LocalPlayer, who needs the
    // flag too.
    local->SetInput = ControlScheme == ControlSetUp::Keyboard;
    return true;
}

// The fist-bump at the start: both left hands are drawn to their targets by IK until the fighters
// are close enough or one of them attacks.
bool FKManage::StartFriendly()
{
    if (!RoundStarted || !FriendlyStart)
        return true;
    if (!Enemy)
        return false;
    User_Stats* enemy = Enemy->get<User_Stats>();
    if (!enemy)
        return true;
    if (!LocalPlayer)
        return false;
    User_Stats* local = LocalPlayer->get<User_Stats>();
    IKControl* localIk = LocalPlayer->get<IKControl>();
    IKControl* enemyIk = Enemy->get<IKControl>();
    if (!local || !localIk || !enemyIk)
        return false;

    // Lets go of the hands in the frame after the bump. Leaving the targets set would keep the
    // arms reaching out during the fight.
    if (Fistbumped) {
        localIk->leftHandObj.reset();
        enemyIk->leftHandObj.reset();
        return true;
    }
    const float apart = glm::distance(LocalPlayer->transform().position(), Enemy->transform().position());
    // With BumpDistance 1.5, fighters 2.0 apart hold out their fists and at 1.4 the bump is done.
    // A punch or kick from either one also ends it, so nobody fights with a hand tied to its
    // target.
    if (apart > BumpDistance) {
        localIk->leftHandObj = fistTarget1;
        enemyIk->leftHandObj = fistTarget2;
        if (local->Punch || local->Kick || enemy->Punch || enemy->Kick)
            Fistbumped = true;
    } else {
        Fistbumped = true;
    }
    return true;
}

// After the frame's steps and delayed calls, so a portrait a tag call switched in this frame
// has its name under it in the same frame.
void FKManage::lateUpdate()
{
    // SetupName records the three values compared here, so the texts are rebuilt once per change
    // and not on each frame. Nothing happens until the names have been applied for the first time.
    if (AppliedName && (namedLocal_ != LocalPlayer || namedEnemy_ != Enemy || namedShown_ != shownWrestlers()))
        SetupName(); // the names follow the portraits, which follow the wrestlers
}

// A side's wrestler whose portrait shows: in a tag call the partner's portrait shows as the
// partner steps in through the ropes, before the partner fights. With no single portrait
// shown, the wrestler fighting.
glm::ivec2 FKManage::shownWrestlers() const
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    // -1 matches no wrestler, and nameSides turns it into an empty name.
    if (!roster)
        return {-1, -1};
    const auto shownOf = [](const std::vector<Ref<Object>>& portraits, int fighting) {
        int shown = -1;
        for (std::size_t i = 0; i < portraits.size(); ++i) {
            if (!portraits[i] || !portraits[i]->activeSelf())
                continue;
            // A second active portrait makes the choice unclear, so the fighting index is used:
            // with portraits 0 and 2 active the answer is the fighter's, with 2 alone it is 2.
            if (shown >= 0)
                return fighting;
            shown = static_cast<int>(i);
        }
        return shown >= 0 ? shown : fighting;
    };
    // x is the player's side and y the opponent's; nameSides relies on this order.
    return {shownOf(roster->playerSelector, roster->playerRand), shownOf(roster->enemySelector, roster->enemyRand_1)};
}

// Each side's name is the wrestler fighting for it: the fighter's own object name when
// online, else the ring name of the wrestler at its portrait, so the two change together.
void FKManage::nameSides()
{
    if (OnlineReward) {
        if (LocalPlayer)
            Player1Name = LocalPlayer->name();
        if (Enemy)
            Player2Name = Enemy->name();
        return;
    }
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        return;
    const auto ringName = [&](int index) {
        // An index outside RingNames gives an empty name instead of reading past the list.
        return index >= 0 && index < static_cast<int>(RingNames.size()) ? RingNames[static_cast<std::size_t>(index)]
                                                                          : std::string();
    };
    const glm::ivec2 shown = shownWrestlers();
    Player1Name = ringName(shown.x);
    Player2Name = ringName(shown.y);
}

// Fills in the names on both screens and notes whom they belong to. It answers false, with
// AppliedName unchanged, when a fighter or text is missing.
bool FKManage::SetupName()
{
    if (!LocalPlayer || !Enemy)
        return false;
    nameSides();
    if (!Player1NameUI || !Player2NameUI || !Player1NameUI2 || !Player2NameUI2)
        return false;
    // The suffix depends on the component being there, not on its being enabled, so RoundSetup
    // switching the logic off before a round doesn't change the name.
    const char* localSuffix = LocalPlayer->get<AIControlInput>() ? kAiSuffix : "";
    const char* enemySuffix = Enemy->get<AIControlInput>() ? kAiSuffix : "";
    Player1NameUI->text = upper(spaced(Player1Name) + localSuffix);
    Player2NameUI->text = upper(spaced(Player2Name) + enemySuffix);
    Player1NameUI2->text = upper(Player1Name);
    Player2NameUI2->text = upper(Player2Name);
    AppliedName = true;
    // lateUpdate compares against these, so they must be stored whenever the texts are written.
    namedLocal_ = LocalPlayer;
    namedEnemy_ = Enemy;
    namedShown_ = shownWrestlers();
    return true;
}

void FKManage::MobileInput()
{
    if (!LocalPlayer || !Enemy)
        return;
    Transform& self = LocalPlayer->transform();
    const glm::vec3 toEnemy = Enemy->transform().position() - self.position();
    // Fighters on the same spot have no direction to face; the turn waits for the next frame.
    if (glm::dot(toEnemy, toEnemy) > 1e-12f) {
        // Clearing x and z leaves the turn about the vertical axis, so the player doesn't lean
        // when the opponent is higher or lower. What remains must be normalised again, and can't
        // be if it is close to zero.
        glm::quat facing = rotation::look(toEnemy);
        facing.x = 0.0f;
        facing.z = 0.0f;
        if (glm::dot(facing, facing) > 1e-12f)
            self.setRotation(nlerp(self.rotation(), glm::normalize(facing), world().time().deltaTime() * kMobileTurnRate));
    }

    LeftAndroidController* stick = LeftAndroidController::LeftController.get();
    User_Stats* local = LocalPlayer->get<User_Stats>();
    if (!stick || !local)
        return;
    // The stick's y runs opposite to Speed: a FinalDirection.y of -1 gives a Speed of 1.
    local->Speed = -stick->FinalDirection.y;
    local->Dir = stick->FinalDirection.x;
    // Any movement breaks off a taunt, while a stick at rest leaves it playing.
    if (local->Speed != 0.0f || local->Dir != 0.0f) {
        Animator* anim = LocalPlayer->get<Animator>();
        if (!anim)
            return;
        anim->setInteger("PlayerTaunt", 0);
    }
}

// The pointer to member tells latchedAttack which flag to set, so punch and kick go through the
// same latch.
void FKManage::PunchFunc(int value) { latchedAttack(&User_Stats::Punch, value); }

void FKManage::KickFunc(int value) { latchedAttack(&User_Stats::Kick, value); }

// The punch and kick buttons share one latch: a press attacks only while it is free; any
// other call clears the intention and frees the latch once more, 0.5 s later.
void FKManage::latchedAttack(bool User_Stats::*intention, int value)
{
    if (!LocalPlayer)
        return;
    User_Stats* local = LocalPlayer->get<User_Stats>();
    if (!local)
        return;
    // A press while the latch is taken goes to the other branch: a kick pressed while punch is
    // held clears Kick, leaves Punch set and asks for the latch to be freed.
    if (value == 1 && !onHitClick) {
        local->*intention = true;
        onHitClick = true;
        // A spent fighter's blow lands with nothing behind it: the player is told why.
        if (local->Stamina <= User_Stats::kExhaustedStamina)
            FightEvents::report(world(), FightEvents::Kind::Tired, FightEvents::Side::Player);
    } else {
        local->*intention = false;
        // The delay spaces out quick taps: after a release at 1.0 s, this call frees the latch at
        // 1.5 s.
        invoke("WaitForWhile", kLatchSeconds);
    }
}

void FKManage::BlockFunc(int value)
{
    if (!LocalPlayer)
        return;
    // Blocking has no latch: it lasts from the press (1) to the release (0), and any value other
    // than 1 ends it.
    if (User_Stats* local = LocalPlayer->get<User_Stats>())
        local->Block = value == 1;
}

void FKManage::DodgeFunc(int value)
{
    if (!LocalPlayer)
        return;
    // Follows the button directly, as Block does, so a dodge can be started while the attack latch
    // is still taken.
    if (User_Stats* local = LocalPlayer->get<User_Stats>())
        local->Dodge = value == 1;
}

// Reached through the delayed call in latchedAttack; until it runs, neither punch nor kick can
// start a new attack.
void FKManage::WaitForWhile() { onHitClick = false; }

} // namespace tb
