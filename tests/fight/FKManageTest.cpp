/*
 * Runs a whole fight match in a simulated world and checks what FKManage makes of it: clock,
 * bells, camera, bars, names, intro shots, fist bump and touch buttons. MatchTest::build() lays
 * out a small scene by hand and keeps plain pointers into it; a case then writes the fields it
 * needs, steps time with frames() or advance(), and reads back the fields, texts and poses that
 * result. Settings the manager takes up at its start have to be written before the first step.
 * Table cases call fresh() first, which replaces the scene and with it the objects behind those
 * pointers. MatchButtonsTest puts touch buttons on top, so input travels from a finger through a
 * Button to FKManage and ends in User_Stats.
 */
#include "support/WorldFixture.hpp"

#include "combo/ComboManager.hpp"
#include "fight/AIControlInput.hpp"
#include "fight/CameraRig.hpp"
#include "fight/FKManage.hpp"
#include "fight/IKControl.hpp"
#include "fight/LeftAndroidController.hpp"
#include "fight/User_Stats.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

#include <cmath>
#include <string>

namespace tb::test {
namespace {

// One state without a clip and no transitions: the graph exists so that its parameters can be
// written and read. The intro case reads the Intro and Intro2 triggers, the joystick case the
// PlayerTaunt integer.
std::shared_ptr<const AnimGraph> fighterGraph()
{
    return AnimGraphBuilder("fighter")
        .trigger("Intro")
        .trigger("Intro2")
        .trigger("Reset")
        .intParam("PlayerTaunt")
        .floatParam("Busy")
        .floatParam("Attacking")
        .floatParam("X")
        .floatParam("Y")
        .floatParam("Style")
        .boolParam("Dodge")
        .boolParam("Punch")
        .boolParam("Kick")
        .boolParam("Block")
        .boolParam("Dodging")
        .state("Locomotion", nullptr)
        .build();
}

bool samePose(const Object& a, const Object& b)
{
    const float apart = glm::distance(a.transform().position(), b.transform().position());
    const float turn = std::abs(glm::dot(a.transform().rotation(), b.transform().rotation()));
    return apart < 1e-4f && turn > 1.0f - 1e-5f;
}

// The fight scene as the match manager sees it: a roster of one wrestler a side, the two
// fighters (Ann, the player, and Bob, the opponent with its decision logic), the in-fight UI,
// the camera rig's objects and the combo manager. The fighters' records and hand targets are
// kept as plain records (their own steps switched off), so each case sets what it needs.
class MatchTest : public WorldFixture {
protected:
    void SetUp() override
    {
        // Stored before the scene is built, because the cases count bells and a round started with
        // the sound off rings none.
        world.prefs().setString(keys::Sound, keys::On);
        // The scene is registered with a loader that adds nothing; its content comes from build(),
        // so registering once is enough for later reloads.
        world.addScene("GamePlay", [](Scene&) {});
        build();
    }

    // A new, empty fight scene with the objects below (for one case of a table).
    void fresh()
    {
        // bells() counts plays from the audio history, so without this a table case would also
        // count the bells of the cases before it. Preferences are not reset here: a case that
        // changes one keeps it across fresh().
        world.audio().clearHistory();
        build();
    }

    // Sets every pointer member of the fixture anew. References a case took earlier, such as an
    // IKControl&, belong to the previous scene and have to be fetched again after fresh().
    void build()
    {
        world.loadSceneNow("GamePlay");
        // These three are static and so outlive a scene load. They are emptied before the new
        // components are added; LeftController then stays empty unless a case makes a joystick.
        LevelManager::level_Manager.reset();
        ComboManager::cm_Instance.reset();
        LeftAndroidController::LeftController.reset();

        Object& rosterObject = make("Roster");
        roster = &rosterObject.add<LevelManager>();
        local = &fighter("Ann", "Player", {0, 0, 0});
        // Three units from Ann, which is beyond the 1.5 at which the fist bump counts as done, so
        // by default the hands still reach when the round starts.
        enemy = &fighter("Bob", "Enemy", {0, 0, 3});
        // The three lists of a side run in parallel: one index stands for the same wrestler in
        // players, playerSelector and comboPlayers, and likewise in the enemy lists. A case that
        // adds a wrestler has to extend all three.
        roster->players = {Ref<Object>(*local)};
        roster->playerSelector = {Ref<Object>(make("AnnCompanion"))};
        roster->comboPlayers = {Ref<Object>(make("AnnDouble"))};
        roster->enemy = {Ref<Object>(*enemy)};
        roster->enemySelector = {Ref<Object>(make("E1"))};
        roster->comboEnemy = {Ref<Object>(make("BobDouble"))};
        localStats = local->get<User_Stats>();
        enemyStats = enemy->get<User_Stats>();
        ai = &enemy->add<AIControlInput>();

        Object& comboObject = make("Combo");
        combo = &comboObject.add<ComboManager>();
        pivot = &make("CameraPivot");
        combo->cameraPivot = *pivot;

        Object& cameraObject = make("Main Camera");
        // The camera is not assigned to any field of the manager; the tag is what marks it as the
        // main one.
        cameraObject.setTag(std::string(Camera::kMainCameraTag));
        camera = &cameraObject.add<Camera>();

        // The rig only lends its camera and holder here.
        Object& rigObject = make("Rig");
        rig = &rigObject.add<CameraRig>();
        rig->setEnabled(false);
        gameCamera = &make("GameCamera");
        holder = &make("MainCamHolder");
        // Differs from both fighters' camera points, so a comparison with samePose() tells the
        // third intro shot from the first two.
        holder->transform().setPositionAndRotation({0, 3, -5}, rotation::fromEuler({10, 0, 0}));
        rig->GameCamera = *gameCamera;
        rig->MainCamHolder = *holder;

        Object& cage = make("Cage");
        cageAnim = &cage.add<Animator>();
        cageAnim->setGraph(AnimGraphBuilder("cage").state("Still", nullptr).build());
        // Switched off here so that finding it enabled later proves that the round start did it.
        cageAnim->setEnabled(false);

        camStore = &make("CamStore");
        Object& startUpRot = make("StartUpRot");
        // This yaw and the one of GameRot lie 180 degrees apart, which makes the dot of the two
        // quaternions 0. A holder left at the start-up rotation would therefore clearly miss the
        // value near 1 that the camera case expects.
        startUpRot.transform().setLocalRotation(rotation::fromEuler({0, 90, 0}));
        Object& gameRot = make("GameRot");
        gameRot.transform().setLocalRotation(rotation::fromEuler({0, -90, 0}));

        Object& settings = make("GameSettings");
        settings.setTag(std::string(FKManage::kTag));
        fk = &settings.add<FKManage>();
        fk->NumberOfRounds = 1;
        // In whole minutes: 3 makes the clock begin at 3:00.
        fk->PerRoundTime = 3;
        fk->cage = cage;
        // Silent, but it carries the name that bells() looks up; renaming the clip would make each
        // count 0.
        fk->StartingBell = AudioClip::silence("Bell", 0.5f, 8000);
        fk->CameraScript = *rig;
        fk->CamStore = *camStore;
        fk->StartUp = {0, 1, -2};
        fk->StartUpRot = startUpRot;
        fk->GamePos = {0, 2, -4};
        fk->GameRot = gameRot;
        fk->fistTarget1 = make("Fist1");
        fk->fistTarget2 = make("Fist2");
        fk->StaminaBar = &make("StaminaBar").add<Slider>();
        fk->HealthBar = &make("HealthBar").add<Slider>();
        fk->EnemySBar = &make("EnemySBar").add<Slider>();
        fk->EnemyHBar = &make("EnemyHBar").add<Slider>();
        fk->playerHealth = &make("PlayerGauge").add<Image>();
        fk->enemyHealth = &make("EnemyGauge").add<Image>();
        fk->Player1NameBanner = &make("Banner1").add<Text>();
        fk->Player2NameBanner = &make("Banner2").add<Text>();
        fk->Player1NameUI = &make("Name1").add<Text>();
        fk->Player2NameUI = &make("Name2").add<Text>();
        fk->Player1NameUI2 = &make("PlainName1").add<Text>();
        fk->Player2NameUI2 = &make("PlainName2").add<Text>();
        fk->Timer = &make("Timer").add<Text>();
        endScreen = &make("EndScreen");
        gameScreen = &make("GameScreen");
        keyboardHints = &make("KeyboardHints");
        mobileControls = &make("MobileControls");
        fk->EndScreenUI = *endScreen;
        fk->GameScreenUI = *gameScreen;
        fk->ControlSchemeOBJ = *keyboardHints;
        fk->MobileControlOBJ = *mobileControls;
    }

    // Builds a fighter with the parts the cases touch. The camera point is a child of the fighter,
    // so it moves along: for Bob at z = 3 the local offset (1, 2, 1) gives (1, 2, 4) in the world.
    // The tag also picks its yaw, 30 or -150 degrees, so the shots of the two sides differ in
    // direction as well as in place.
    Object& fighter(const std::string& name, const std::string& tag, glm::vec3 at)
    {
        Object& o = make(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.add<Animator>().setGraph(fighterGraph());
        auto& stats = o.add<User_Stats>();
        // With its own step off, a value such as Health or Punch written by a case stays until the
        // case or the manager changes it.
        stats.setEnabled(false);
        o.add<IKControl>().setEnabled(false);
        Object& cine = make(name + "Cine", &o);
        cine.transform().setLocalPosition({1, 2, 1});
        cine.transform().setLocalRotation(rotation::fromEuler({5, tag == "Player" ? 30.0f : -150.0f, 0}));
        stats.CineTracker = cine;
        return o;
    }

    // Expects an object made by fighter(); neither the component nor the camera point is checked
    // before use.
    Object& cineOf(Object& fighter) { return *fighter.get<User_Stats>()->CineTracker; }
    IKControl& ikOf(Object& fighter) { return *fighter.get<IKControl>(); }
    std::size_t bells() { return world.audio().timesPlayed("Bell"); }

    // Runs until the round has started (5 s after the manager's start).
    void startRound()
    {
        // The extra 0.1 s puts the check clearly past the 5 s mark. A failed ASSERT leaves just
        // this helper, not the calling case, which goes on with its next line.
        advance(5.1);
        ASSERT_TRUE(fk->RoundStarted);
    }

    // None of these pointers owns its object, and the nulls last only until SetUp() has run
    // build().
    LevelManager* roster = nullptr;
    Object* local = nullptr;
    Object* enemy = nullptr;
    User_Stats* localStats = nullptr;
    User_Stats* enemyStats = nullptr;
    AIControlInput* ai = nullptr;
    ComboManager* combo = nullptr;
    Object* pivot = nullptr;
    Camera* camera = nullptr;
    CameraRig* rig = nullptr;
    Object* gameCamera = nullptr;
    Object* holder = nullptr;
    Animator* cageAnim = nullptr;
    Object* camStore = nullptr;
    FKManage* fk = nullptr;
    Object* endScreen = nullptr;
    Object* gameScreen = nullptr;
    Object* keyboardHints = nullptr;
    Object* mobileControls = nullptr;
};

TEST_F(MatchTest, ClockShowsWholeMinutesAndTwoDigitSecondsRoundedHalfToEven)
{
    struct Case {
        float minutes;
        float seconds;
        const char* shown;
    };
    // The halves tell the rounding rule apart: 2.5 shows as 02 and 3.5 as 04, where rounding
    // halves up would give 03 and 04. Likewise 0.5 gives 00, not 01.
    const Case cases[] = {
        {2, 5, "2:05"},    {0, 0, "0:00"},    {2, 2.5f, "2:02"}, {2, 3.5f, "2:04"},
        {1, 0.4f, "1:00"}, {0, 59, "0:59"},   {3, 10.6f, "3:11"}, {0, 0.5f, "0:00"},
    };
    fk->NumberOfRounds = 0; // the clock stands still
    // The first frame fills the clock from PerRoundTime, so the table values are written after it;
    // written earlier they would be replaced by 3:00.
    frames(1);
    EXPECT_EQ(fk->Timer->text, "3:00") << "the clock starts at PerRoundTime:00";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        fk->minutes = c.minutes;
        fk->seconds = c.seconds;
        frames(1);
        EXPECT_EQ(fk->Timer->text, c.shown);
    }
}

TEST_F(MatchTest, ClockRunsDownFromTheRoundStartToZeroAndStops)
{
    // Still taken into account although the manager already exists, because no frame has run yet.
    fk->PerRoundTime = 1;
    std::vector<std::string> shown;
    // At 60 frames a second this is 70 s: 5 s of waiting, 60 s of clock and 5 s to spare, in which
    // the clock has to stay at zero.
    for (int i = 0; i < 60 * 70; ++i) {
        frames(1);
        // Records a text only when it differs from the last one, so the list holds the changes of
        // the display. A skipped second makes it shorter, and a jump back makes it longer.
        if (shown.empty() || shown.back() != fk->Timer->text)
            shown.push_back(fk->Timer->text);
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "1:00");
    EXPECT_EQ(shown[1], "0:59") << "59 follows 0, never 60";
    EXPECT_EQ(shown.back(), "0:00");
    for (const std::string& s : shown)
        EXPECT_EQ(s.find("60"), std::string::npos) << s;
    // Every second from 59 down to 0 shows once, in order.
    ASSERT_EQ(shown.size(), 61u);
    for (int s = 59; s >= 0; --s)
        EXPECT_EQ(shown[static_cast<std::size_t>(60 - s)], (s < 10 ? "0:0" : "0:") + std::to_string(s));
}

TEST_F(MatchTest, RoundStartsFiveSecondsAfterTheStartWithOneBell)
{
    struct Case {
        int rounds;
        bool starts;
        const char* sound = "On"; // with "Sound" Off the round starts in silence
    };
    for (const Case c : {Case{1, true}, Case{3, true}, Case{0, false}, Case{1, true, "Off"}}) {
        SCOPED_TRACE(testing::Message() << "NumberOfRounds " << c.rounds << ", \"Sound\" " << c.sound);
        // Written before fresh(), so the new scene already starts with this setting.
        world.prefs().setString(keys::Sound, c.sound);
        fresh();
        fk->NumberOfRounds = c.rounds;
        // A bell needs both a round that starts and sound switched on. The string_view makes this
        // a comparison of characters rather than of pointers.
        const std::size_t rings = c.starts && std::string_view(c.sound) == keys::On ? 1u : 0u;
        // 4.9 s and then 0.2 s more put one check on either side of the 5 s mark.
        advance(4.9);
        EXPECT_FALSE(fk->RoundStarted);
        EXPECT_FALSE(ai->enabled()) << "the opponent waits for the round";
        EXPECT_FALSE(cageAnim->enabled());
        EXPECT_EQ(bells(), 0u);
        advance(0.2);
        EXPECT_EQ(fk->RoundStarted, c.starts);
        EXPECT_EQ(ai->enabled(), c.starts);
        EXPECT_EQ(cageAnim->enabled(), c.starts);
        EXPECT_EQ(bells(), rings);
        // About ten seconds into the round a clock that began at 3:00 stands near 2:50, which is
        // why the minutes are expected to be 2. The round is still running, so NumberOfRounds must
        // not have dropped yet.
        advance(10);
        EXPECT_EQ(bells(), rings) << "the bell rings once";
        EXPECT_EQ(fk->NumberOfRounds, c.rounds);
        if (c.starts)
            EXPECT_FLOAT_EQ(fk->minutes, 2.0f) << "the clock runs";
        else
            EXPECT_EQ(fk->Timer->text, "3:00") << "the clock stands";
    }
}

TEST_F(MatchTest, DuringTheRoundTheHolderEasesToTheFightPoseAndTheFieldOfViewFollowsThePivot)
{
    frames(1);
    // Outside the round the holder eases toward the start-up pose by 0.01 a frame.
    EXPECT_NEAR(camStore->transform().localPosition().y, 0.01f, 1e-5f);
    advance(5.1);
    ASSERT_TRUE(fk->RoundStarted);
    EXPECT_TRUE(gameScreen->activeSelf());
    EXPECT_FALSE(endScreen->activeSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, combo->cameraViewValue);
    // Long enough for the easing to end within 0.001 units of GamePos; sooner, the holder would
    // still be on its way.
    advance(20);
    EXPECT_NEAR(glm::distance(camStore->transform().localPosition(), fk->GamePos), 0.0f, 1e-3f);
    EXPECT_NEAR(std::abs(glm::dot(camStore->transform().localRotation(), fk->GameRot->transform().localRotation())),
                1.0f, 1e-4f);

    pivot->setActive(false);
    // Written by hand while the pivot is inactive: it must survive two frames, which shows that
    // the manager leaves the field of view alone rather than setting a default.
    camera->fieldOfView = 60;
    frames(2);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f) << "no pivot, no field of view";
}

TEST_F(MatchTest, KnockOutShowsTheEndScreenAndEndsTheMatch)
{
    struct Case {
        const char* name;
        bool enemyDown;
        bool offlineReward;
        bool onlineReward;
        std::size_t bells;
    };
    // The first bell is the round start, the second the win. A second one takes a win together
    // with either reward mode; the losing case has both modes on and still stays at one.
    const Case cases[] = {
        {"player wins with a reward mode", true, true, false, 2},
        {"player wins online", true, false, true, 2},
        {"player wins without reward", true, false, false, 1},
        {"player loses", false, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Two rounds, so that the later 0 shows a knock-out dropping all remaining rounds and not
        // just the current one.
        fk->NumberOfRounds = 2;
        fk->OfflineReward = c.offlineReward;
        fk->OnlineReward = c.onlineReward;
        startRound();
        (c.enemyDown ? enemyStats : localStats)->Alive = false;
        // The end comes in two stages: one frame after the knock-out the round has ended and the
        // end screen shows, while MatchEnded follows within the next four frames. The checks here
        // would fail if both happened in one frame.
        frames(1);
        EXPECT_TRUE(fk->RoundEnded);
        EXPECT_TRUE(endScreen->activeSelf());
        EXPECT_FALSE(gameScreen->activeSelf());
        EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
        EXPECT_EQ(fk->playerwon, c.enemyDown);
        EXPECT_TRUE(samePose(*gameCamera, cineOf(c.enemyDown ? *local : *enemy))) << "the camera looks at the winner";
        EXPECT_FALSE(fk->MatchEnded);

        frames(4);
        EXPECT_TRUE(fk->MatchEnded);
        EXPECT_FALSE(fk->RoundStarted);
        EXPECT_EQ(fk->NumberOfRounds, 0);
        EXPECT_FLOAT_EQ(fk->WaitTimer, 5.0f) << "each consumed round end restarts the wait";
        EXPECT_FALSE(ai->enabled());
        EXPECT_EQ(bells(), c.bells);
        EXPECT_EQ(fk->AddedReward, c.bells == 2);
        // Longer than the 5 s wait, so a further round would have started by now if one were still
        // due.
        advance(8);
        EXPECT_EQ(bells(), c.bells) << "the win bell rings once";
        EXPECT_FALSE(fk->RoundStarted) << "no round starts after the match";
    }
}

TEST_F(MatchTest, BarsAndGaugesFollowBothFighters)
{
    frames(1);
    // Four different values, so a bar wired to the wrong fighter or the wrong quantity shows up.
    // The sliders run from 0 to 100 while the gauges fill from 0 to 1: health 70 gives 0.7 and 25
    // gives 0.25.
    localStats->Health = 70;
    localStats->Stamina = 40;
    enemyStats->Health = 25;
    enemyStats->Stamina = 90;
    frames(1);
    for (Slider* bar : {fk->StaminaBar.get(), fk->HealthBar.get(), fk->EnemySBar.get(), fk->EnemyHBar.get()}) {
        EXPECT_FLOAT_EQ(bar->minValue(), 0.0f);
        EXPECT_FLOAT_EQ(bar->maxValue(), 100.0f);
    }
    EXPECT_FLOAT_EQ(fk->HealthBar->value(), 70.0f);
    EXPECT_FLOAT_EQ(fk->StaminaBar->value(), 40.0f);
    EXPECT_FLOAT_EQ(fk->playerHealth->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(fk->EnemyHBar->value(), 25.0f);
    EXPECT_FLOAT_EQ(fk->EnemySBar->value(), 90.0f);
    EXPECT_FLOAT_EQ(fk->enemyHealth->fillAmount(), 0.25f);
}

TEST_F(MatchTest, MissingClockTextStopsTheRestOfTheFrame)
{
    fk->Timer.reset();
    // Past the 5 s at which the round would start. The expectations fix the order of steps within
    // a frame: bars before the clock, then the wait countdown, round start and control scheme.
    // Moving a step across the clock breaks this case.
    advance(6);
    EXPECT_FLOAT_EQ(fk->HealthBar->value(), 100.0f) << "the steps before the clock still run";
    EXPECT_FALSE(fk->RoundStarted) << "nothing after the clock runs";
    EXPECT_FLOAT_EQ(fk->WaitTimer, 5.0f);
    EXPECT_FALSE(fk->AppliedControlScheme);
}

TEST_F(MatchTest, NamesAppearTwoSecondsAfterTheMatchStarts)
{
    struct Case {
        const char* name;
        bool online;
        bool matchStarted;
        const char* banner1;
        const char* banner2;
        const char* spaced1;
        const char* spaced2;
        const char* plain1;
        const char* plain2;
    };
    // Ring names by roster index: the player's wrestler is index 0 here, the opponent too.
    const Case cases[] = {
        {"online names are the fighters'", true, true, "Ann", "Bob", "A N N ", "B O B (AI)", "ANN", "BOB"},
        {"offline names are the wrestlers' ring names", false, true, "Zed", "Zed", "Z E D ", "Z E D (AI)", "ZED", "ZED"},
        {"no names before the match", false, false, "Zed", "Zed", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fk->OnlineReward = c.online;
        fk->MatchStarted = c.matchStarted;
        // The second name belongs to no wrestler here; seeing it would mean a wrong roster index.
        fk->RingNames = {"Zed", "Yan"};
        frames(1);
        EXPECT_EQ(fk->Player1NameBanner->text, c.banner1);
        EXPECT_EQ(fk->Player2NameBanner->text, c.banner2);
        // With the frame before it this is just under two seconds, and the 0.2 s below goes past
        // them.
        advance(1.9);
        EXPECT_EQ(fk->Player1NameUI->text, "") << "not before two seconds";
        advance(0.2);
        EXPECT_EQ(fk->Player1NameUI->text, c.spaced1);
        EXPECT_EQ(fk->Player2NameUI->text, c.spaced2);
        EXPECT_EQ(fk->Player1NameUI2->text, c.plain1);
        EXPECT_EQ(fk->Player2NameUI2->text, c.plain2);
        EXPECT_EQ(fk->AppliedName, c.matchStarted);
    }
}

// Each bar names the wrestler fighting on its side, whose portrait shows, and a tag-in
// renames it; with no single portrait shown the name follows the fighter.
TEST_F(MatchTest, NamesFollowTheWrestlersFightingOnEachSide)
{
    Object& partner = fighter("Cal", "Player", {0, 0, -1});
    roster->players.emplace_back(partner);
    roster->playerSelector.emplace_back(make("CalCompanion"));
    roster->comboPlayers.emplace_back(make("CalDouble"));
    Object& second = fighter("Dee", "Enemy", {0, 0, 4});
    roster->enemy.emplace_back(second);
    roster->enemySelector.emplace_back(make("E2"));
    roster->comboEnemy.emplace_back(make("DeeDouble"));
    fk->MatchStarted = true;
    fk->RingNames = {"Ann Able", "Brick Malone"};
    frames(1);
    // Leaves exactly the portrait at the given index active. The cases below change it together
    // with the roster index, so that both point to the same wrestler.
    const auto show = [](std::vector<Ref<Object>>& portraits, std::size_t shown) {
        for (std::size_t i = 0; i < portraits.size(); ++i)
            portraits[i]->setActive(i == shown);
    };
    roster->enemyRand_1 = 1; // the second opponent fights first
    show(roster->playerSelector, 0);
    show(roster->enemySelector, 1);
    advance(2.2);
    EXPECT_EQ(fk->Player1NameUI2->text, "ANN ABLE");
    EXPECT_EQ(fk->Player2NameUI2->text, "BRICK MALONE");

    roster->playerRand = 1; // the partner is tagged in
    roster->enemyRand_1 = 0;
    show(roster->playerSelector, 1);
    show(roster->enemySelector, 0);
    // Two frames suffice for a tag-in: the two-second delay applies to the first showing of the
    // names, not to later changes.
    frames(2);
    EXPECT_EQ(fk->Player1NameUI2->text, "BRICK MALONE");
    EXPECT_EQ(fk->Player2NameUI2->text, "ANN ABLE");

    for (const Ref<Object>& p : roster->enemySelector)
        p->setActive(false); // no portrait shows: the fighter's name
    // The text read ANN ABLE before, so the change to index 1 shows that the name now comes from
    // the roster index alone.
    roster->enemyRand_1 = 1;
    frames(2);
    EXPECT_EQ(fk->Player2NameUI2->text, "BRICK MALONE");
}

TEST_F(MatchTest, IntroShotsFollowEachOtherThreeSecondsApartAndOnce)
{
    fk->MatchStarted = true;
    fk->CinemeticStart = true;
    fk->IntroAct = true;
    // Without rounds no round start takes over the camera or the screens while the shots play.
    fk->NumberOfRounds = 0;
    frames(1);
    EXPECT_TRUE(local->get<Animator>()->getBool("Intro2"));
    EXPECT_TRUE(enemy->get<Animator>()->getBool("Intro"));
    EXPECT_TRUE(samePose(*gameCamera, cineOf(*local)));
    EXPECT_FALSE(gameScreen->activeSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);

    // Times are counted from the start: 2.9 s still shows the first shot, 3.1 s the second, 5.9 s
    // still the second and 6.1 s the third.
    advance(2.9);
    EXPECT_TRUE(samePose(*gameCamera, cineOf(*local)));
    EXPECT_FALSE(fk->ShowCam2);
    advance(0.2);
    EXPECT_TRUE(fk->ShowCam2);
    EXPECT_TRUE(samePose(*gameCamera, cineOf(*enemy)));
    const glm::vec3 secondShot = gameCamera->transform().position();
    // Moved after the shot was taken: a camera that followed its point instead of being placed
    // once would leave secondShot.
    cineOf(*enemy).transform().setPosition({8, 8, 8});
    advance(2.8);
    EXPECT_EQ(gameCamera->transform().position(), secondShot) << "the second shot is placed once";
    EXPECT_FALSE(fk->ShowCam3);
    advance(0.2);
    EXPECT_TRUE(fk->ShowCam3);
    EXPECT_TRUE(samePose(*gameCamera, *holder));
    EXPECT_TRUE(gameScreen->activeSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);

    // Each shot took effect once: moving the shot points afterwards moves nothing.
    const glm::vec3 placed = gameCamera->transform().position();
    cineOf(*local).transform().setPosition({9, 9, 9});
    cineOf(*enemy).transform().setPosition({-8, 8, 8});
    holder->transform().setPosition({7, 7, 7});
    // Longer than the two three-second steps together, so a repeated shot would have moved the
    // camera by now.
    advance(7);
    EXPECT_EQ(gameCamera->transform().position(), placed);
    EXPECT_FALSE(fk->isInvoking("Show2"));
    EXPECT_FALSE(fk->isInvoking("Show3"));
}

TEST_F(MatchTest, FistBumpUntilTheFightersMeetOrOneAttacks)
{
    struct Case {
        const char* name;
        float apart;
        bool punches;
        bool handsReachAtFirst;
    };
    // The last row fixes the limit as inclusive: at exactly 1.5 the bump already counts. Ann
    // stands at the origin, so the z given to Bob is the distance between them.
    const Case cases[] = {
        {"far apart, then a punch", 3.0f, true, true},
        {"already close", 1.2f, false, false},
        {"exactly at the bump distance", 1.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        enemy->transform().setPosition({0, 0, c.apart});
        startRound();
        IKControl& localIk = ikOf(*local);
        IKControl& enemyIk = ikOf(*enemy);
        EXPECT_EQ(fk->Fistbumped, !c.handsReachAtFirst);
        if (c.handsReachAtFirst) {
            EXPECT_EQ(localIk.leftHandObj, fk->fistTarget1);
            EXPECT_EQ(enemyIk.leftHandObj, fk->fistTarget2);
        }
        if (c.punches) {
            // Set on the opponent, which shows that an attack from that side ends the bump too,
            // although the two are still 3 units apart.
            enemyStats->Punch = true;
            frames(1);
            EXPECT_TRUE(fk->Fistbumped);
        }
        // The hands are let go in the frame after Fistbumped is set, hence this extra step before
        // looking at the targets.
        frames(1);
        EXPECT_FALSE(localIk.leftHandObj) << "the hands are released after the bump";
        EXPECT_FALSE(enemyIk.leftHandObj);
    }
}

TEST_F(MatchTest, ControlSchemeDecidesInputAndShownControls)
{
    for (ControlSetUp scheme : {ControlSetUp::Keyboard, ControlSetUp::Mobile}) {
        const bool keyboard = scheme == ControlSetUp::Keyboard;
        SCOPED_TRACE(keyboard ? "keyboard" : "mobile");
        fresh();
        // Chosen before the first frame of the new scene, so it is already in place when the
        // manager applies the scheme and sets AppliedControlScheme.
        fk->ControlScheme = scheme;
        frames(2);
        EXPECT_EQ(localStats->SetInput, keyboard);
        EXPECT_EQ(keyboardHints->activeSelf(), keyboard);
        EXPECT_EQ(mobileControls->activeSelf(), !keyboard);
        EXPECT_TRUE(fk->AppliedControlScheme);
    }
}

TEST_F(MatchTest, JoystickMovesAndTurnsTheLocalFighterInTheMobileScheme)
{
    fk->ControlScheme = ControlSetUp::Mobile;
    auto& stick = make("Joystick").add<LeftAndroidController>();
    stick.setEnabled(false); // its direction is set by hand here
    // Puts the opponent along the x axis, so a fighter that has turned to it has a forward x near
    // 1; forward y near 0 shows that it stays upright.
    enemy->transform().setPosition({3, 0, 0});
    frames(1);
    local->get<Animator>()->setInteger("PlayerTaunt", 2);
    frames(1);
    EXPECT_EQ(local->get<Animator>()->getInteger("PlayerTaunt"), 2) << "a still stick leaves the taunt";

    // The y of -0.25 arrives as a Speed of 0.25 and the x of 0.5 unchanged as Dir. The case fixes
    // this one pair and does not tell a flipped sign from a dropped one.
    stick.FinalDirection = {0.5f, -0.25f, 0.0f};
    frames(1);
    EXPECT_FLOAT_EQ(localStats->Speed, 0.25f);
    EXPECT_FLOAT_EQ(localStats->Dir, 0.5f);
    EXPECT_EQ(local->get<Animator>()->getInteger("PlayerTaunt"), 0) << "moving ends a taunt";

    advance(2);
    const glm::vec3 facing = local->transform().forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-3f) << "the fighter turns toward the opponent";
    EXPECT_NEAR(facing.y, 0.0f, 1e-5f);
}

TEST_F(MatchTest, FightersFollowTheRosterAtEveryFixedStep)
{
    Object& partner = fighter("Cal", "Player", {0, 0, -1});
    roster->players.emplace_back(partner);
    roster->playerSelector.emplace_back(make("CalCompanion"));
    roster->comboPlayers.emplace_back(make("CalDouble"));
    frames(1);
    EXPECT_EQ(fk->LocalPlayer.get(), local);
    EXPECT_EQ(fk->Enemy.get(), enemy);
    roster->playerRand = 1;
    // Two frames, because a fixed step need not fall into each single frame.
    frames(2);
    EXPECT_EQ(fk->LocalPlayer.get(), &partner);
}

// The four fight buttons of the mobile scheme, bound as the scene binds them.
class MatchButtonsTest : public MatchTest {
protected:
    // The values index the operations array in SetUp() and the positions from spot(), so the three
    // have to keep the same order.
    enum Which { Punch, Kick, Block, Dodge };

    void SetUp() override
    {
        MatchTest::SetUp();
        fk->ControlScheme = ControlSetUp::Mobile;
        world.input().setScreenSize({1920, 1080});
        Object& canvas = make("Canvas");
        canvas.add<Canvas>();
        const char* operations[] = {"PunchFunc", "KickFunc", "BlockFunc", "DodgeFunc"};
        for (int i = 0; i < 4; ++i) {
            Object& o = make(operations[i], &canvas);
            auto& r = o.add<RectTransform>();
            // Anchors and pivot in the lower left corner make positions count from there. With the
            // corner 50 below and left of spot(), a 100 by 100 button is centred on it: Dodge,
            // index 3, has its centre at (800, 150) and reaches from 750 to 850, clear of its
            // neighbour.
            r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
            r.anchoredPosition = spot(i) - glm::vec2(50.0f);
            r.sizeDelta = glm::vec2(100.0f);
            o.add<Image>();
            auto& b = o.add<Button>();
            // Both events call the same operation by name, with 1 for down and 0 for up, so the
            // strings have to match the names under which FKManage offers them.
            b.onPress(*fk, operations[i], 1);
            b.onRelease(*fk, operations[i], 0);
        }
        // Lets the manager start and apply the mobile scheme before the first touch.
        frames(1);
    }

    static glm::vec2 spot(int button) { return {200.0f + 200.0f * static_cast<float>(button), 150.0f}; }

    // The finger number allows several buttons to be held at once; a release has to name the
    // finger that pressed. Each call also runs a frame, which counts toward the latch times below.
    void press(Which b, int finger = 0)
    {
        world.input().touchDown(finger, spot(b));
        frames(1);
    }
    void release(Which b, int finger = 0)
    {
        world.input().touchUp(finger, spot(b));
        frames(1);
    }
};

TEST_F(MatchButtonsTest, PressSoonAfterAReleaseDoesNotAttack)
{
    press(Punch);
    EXPECT_TRUE(localStats->Punch);
    release(Punch);
    EXPECT_FALSE(localStats->Punch);

    advance(0.3);
    press(Punch);
    EXPECT_FALSE(localStats->Punch) << "latched for 0.5 s after the release";
    release(Punch);
    press(Kick);
    EXPECT_FALSE(localStats->Kick) << "the latch is shared";
    release(Kick);

    // The first release's freeing lands 0.5 s after it; the next press attacks.
    advance(0.2);
    press(Kick);
    EXPECT_TRUE(localStats->Kick);
    // A freeing requested by a latched press or release still fires later and frees the latch
    // while the kick is held.
    advance(0.4);
    press(Punch, 1);
    EXPECT_TRUE(localStats->Punch);
}

TEST_F(MatchButtonsTest, KickWhilePunchIsHeldDoesNotKick)
{
    press(Punch, 0);
    // The second finger's kick is refused while the punch holds the latch, and its release clears
    // the kick alone.
    press(Kick, 1);
    EXPECT_TRUE(localStats->Punch);
    EXPECT_FALSE(localStats->Kick);
    release(Kick, 1);
    EXPECT_TRUE(localStats->Punch) << "releasing the kick leaves the punch";
    release(Punch, 0);
    EXPECT_FALSE(localStats->Punch);
    EXPECT_FALSE(localStats->Kick);
}

TEST_F(MatchButtonsTest, EveryLatchedPressFreesTheLatchHalfASecondLater)
{
    press(Punch, 0); // held throughout: its release never comes
    advance(0.1);
    press(Kick, 1); // latched, also held
    EXPECT_FALSE(localStats->Kick);
    advance(0.4);
    // This comes more than 0.5 s after the punch and is still refused, so an accepted press
    // requests no freeing of its own.
    press(Kick, 2);
    EXPECT_FALSE(localStats->Kick) << "0.45 s after the latched press";
    advance(0.1);
    // The freeing requested by the second refused kick is still some 0.4 s away, so the one from
    // the first refused kick must have opened the latch.
    press(Kick, 3);
    EXPECT_TRUE(localStats->Kick) << "freed 0.5 s after the latched press, with no release at all";
    EXPECT_TRUE(localStats->Punch);
}

TEST_F(MatchButtonsTest, BlockAndDodgeLastWhileHeld)
{
    struct Case {
        Which button;
        // A pointer to the member lets one loop body check either flag.
        bool User_Stats::*field;
    };
    for (const Case c : {Case{Block, &User_Stats::Block}, Case{Dodge, &User_Stats::Dodge}}) {
        SCOPED_TRACE(c.button == Block ? "block" : "dodge");
        press(c.button);
        EXPECT_TRUE(localStats->*c.field);
        EXPECT_FALSE(localStats->Punch || localStats->Kick);
        // Twice the latch time, so a flag cleared by the delayed freeing would show.
        advance(1);
        EXPECT_TRUE(localStats->*c.field);
        release(c.button);
        EXPECT_FALSE(localStats->*c.field);
    }
    // Pressed right after the dodge was let go, without any wait: had that release latched the
    // attacks, this punch would be refused.
    press(Punch);
    EXPECT_TRUE(localStats->Punch) << "guarding never latches the attack buttons";
}

} // namespace
} // namespace tb::test
