#pragma once

#include "fight/ControlSetUp.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace tb {

class CameraRig;
class User_Stats;

// Runs the real-time fight of the fight scene: intro shots, bars and round clock, rounds
// started with the bell, the opponent's logic switched on for them, knock-out and end screen,
// the control scheme, the fist-bump, the fighters' names, and in the mobile scheme the
// joystick and the four on-screen fight buttons.
class FKManage : public Behaviour {
public:
    static constexpr std::string_view kTag = "GameSettings";

    ControlSetUp ControlScheme = ControlSetUp::Keyboard;
    bool IntroAct = false;
    bool OfflineReward = false;
    bool OnlineReward = false;
    bool AddedReward = false;
    bool playerwon = false;
    bool FriendlyStart = true;
    float BumpDistance = 1.5f;
    Ref<Object> fistTarget1;
    Ref<Object> fistTarget2;
    bool Fistbumped = false;
    Ref<Object> LocalPlayer;
    Ref<Object> Enemy;
    Ref<Object> cage;
    std::string Player1Name;
    std::string Player2Name;
    // Each wrestler's ring name, by roster index (both sides count wrestlers alike): the names
    // under the bars are those of the wrestlers fighting now.
    std::vector<std::string> RingNames;
    bool CinemeticStart = false;
    float WaitTimer = 5.0f; // seconds
    int NumberOfRounds = 0;
    int PerRoundTime = 0; // minutes
    bool RoundClock = true; // false: the round has no time limit and no clock shows (the training room)
    bool MatchStarted = false;
    bool MatchEnded = false;
    bool RoundStarted = false;
    bool RoundEnded = false;
    ClipRef StartingBell;
    bool bellplayed = false;
    bool onHitClick = false;
    Ref<CameraRig> CameraScript;
    Ref<Object> CamStore;
    glm::vec3 StartUp{0.0f};
    Ref<Object> StartUpRot;
    glm::vec3 GamePos{0.0f};
    Ref<Object> GameRot;
    float seconds = 0.0f;
    float minutes = 0.0f;
    Ref<Text> Player1NameBanner;
    Ref<Text> Player2NameBanner;
    Ref<Slider> StaminaBar;
    Ref<Slider> HealthBar;
    Ref<Slider> EnemySBar;
    Ref<Slider> EnemyHBar;
    Ref<Image> playerHealth;
    Ref<Image> enemyHealth;
    Ref<Text> Player1NameUI;
    Ref<Text> Player2NameUI;
    Ref<Text> Player1NameUI2;
    Ref<Text> Player2NameUI2;
    Ref<Text> Timer;
    Ref<Object> EndScreenUI;
    // The end screen's two calls: the knock-out's, and the decision's with its reason; the
    // decision's shows instead when a round is decided on health.
    Ref<Object> KnockOutCall;
    Ref<Object> DecisionCall;
    bool Decided = false; // the round was decided on health: neither fighter could strike
    Ref<Object> GameScreenUI;
    Ref<Object> ControlSchemeOBJ;
    Ref<Object> MobileControlOBJ;
    bool ShowCam1 = false;
    bool ShowCam2 = false;
    bool ShowCam3 = false;
    bool AppliedName = false;
    bool AppliedControlScheme = false;
    float nameTimer = 2.0f; // seconds

    static void declare(Operations& ops);

    // The on-screen fight buttons: 1 when pressed, 0 when released.
    void PunchFunc(int value);
    void KickFunc(int value);
    void BlockFunc(int value);
    void DodgeFunc(int value);

    void Show2();
    void Show3();
    void WaitForWhile();
    // SKIP on the end screen, or the back key there: the result panel at once.
    void SkipRoundEnd();

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;

private:
    // The steps of a frame answer false when a missing reference ends the frame's work.
    void latchedAttack(bool User_Stats::*intention, int value);
    void readFighters();
    bool StartCine();
    bool Show1();
    bool SetUpStamina();
    bool TimeWorks();
    bool NoStrengthLeft();
    bool sideSpent(bool player) const;
    bool TimeUISetup();
    bool RoundSetup();
    bool MatchSetup();
    bool EndRound();
    bool ControlSetup();
    bool StartFriendly();
    bool SetupName();
    void nameSides();
    void MobileInput();

    // The wrestler each side shows at its portrait, by roster index.
    glm::ivec2 shownWrestlers() const;

    // The fighters and the portraits the names on screen belong to; a tag call changes them.
    Ref<Object> namedLocal_;
    Ref<Object> namedEnemy_;
    glm::ivec2 namedShown_{-1, -1};
};

} // namespace tb
