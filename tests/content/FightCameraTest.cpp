#include "content/ContentFixture.hpp"

#include "autoplay/Bot.hpp"
#include "autoplay/GameView.hpp"
#include "autoplay/InputPort.hpp"
#include "autoplay/SavedProgress.hpp"
#include "combo/ComboManager.hpp"
#include "fight/FKManage.hpp"
#include "fight/HitReaction.hpp"
#include "fight/User_Stats.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"
#include "support/CameraView.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb::test {
namespace {

constexpr float kHeadHeight = 1.8f;   // metres above a wrestler's feet
constexpr float kTallest = 2.1f;      // metres, the tallest wrestler's head above its feet
constexpr float kWidestRadius = 0.4f; // metres, the broadest wrestler's body about its axis
constexpr float kViewMargin = 0.05f; // of the half screen, kept clear at each edge
constexpr double kMatchCap = 400.0;  // seconds of game time for the bot to finish a match
constexpr double kSettle = 0.5;      // seconds the camera has to come back from an exchange's framing
constexpr double kReachFight = 120.0; // seconds of game time for the bot to reach the bell

// Metres from a point to a wrestler's upright body axis, feet to head.
float toBody(const Object& wrestler, const glm::vec3& p)
{
    const glm::vec3 feet = wrestler.transform().position();
    const float up = std::clamp(p.y - feet.y, 0.0f, kTallest);
    return glm::distance(p, feet + glm::vec3(0.0f, up, 0.0f));
}

// A fight scene reached by the built-in player from the splash, at the keyboard, on a screen
// of the given shape; every frame the fixture ticks can be watched.
class FightCameraTest : public ContentFixture {
protected:
    void play(int level, glm::ivec2 screen, std::uint64_t seed = 5, bool touch = false, SafeArea insets = {})
    {
        world.random().reseed(seed);
        world.input().setScreenSize(screen);
        world.input().setSafeArea(insets);
        world.input().setTouchScreen(touch);
        aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
        for (const Preferences::Entry& e : autoplay::savedProgressAt(1, level))
            e.type == Preferences::Entry::Type::Int ? prefs().setInt(e.key, e.intValue) : prefs().setString(e.key, e.stringValue);
        bot = std::make_unique<autoplay::Bot>(world, port, autoplay::Bot::Goal{1, level, 0, touch}, seed, [](const std::string&) {});
        world.loadScene(scenes::SplashBuildIndex);
    }

    // The bot plays the match to its result panel; false when it runs past the cap.
    bool playTheMatch()
    {
        for (double t = 0.0; t < kMatchCap; t += kFrame) {
            botFrame();
            const autoplay::FightView v = autoplay::viewFight(world);
            if (sceneName() == scenes::GamePlay && (v.winShown() || v.failShown()))
                return true;
        }
        return false;
    }

    // One frame with the bot at the keys.
    void botFrame()
    {
        bot->beforeTick();
        frames(1);
    }

    // The bot plays until the round runs and the fighters have stood in the open fight for a
    // second; then it lets go of every key.
    bool reachTheOpenFight()
    {
        double since = -1.0;
        for (double t = 0.0; t < kReachFight; t += kFrame) {
            botFrame();
            if (!openFight())
                since = -1.0;
            else if (since < 0.0)
                since = world.time().time();
            else if (world.time().time() - since > 1.0)
                break;
        }
        for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::W, Key::A, Key::S, Key::D, Key::J, Key::K, Key::L})
            world.input().releaseKey(k);
        frames(1);
        return openFight();
    }

    // The round runs, both fighters are in the ring (a taunt included) and no exchange holds
    // the camera.
    bool openFight()
    {
        if (sceneName() != scenes::GamePlay)
            return false;
        const autoplay::FightView v = autoplay::viewFight(world);
        return v.match && v.combo && v.fighting() && v.match->RoundStarted && !v.match->RoundEnded && v.match->ShowCam3 &&
               v.combo->winnerPerson.empty();
    }

    // Runs `each` on every frame of the open fight from `kSettle` after it (re)starts, with the
    // camera drawn, counting the frames watched.
    void watchTheOpenFight(std::function<void(const autoplay::FightView&, const Camera&)> each)
    {
        afterEachFrame = [this, each] {
            if (!openFight()) {
                openSince = world.time().time();
                return;
            }
            if (world.time().time() - openSince < kSettle)
                return;
            const Camera* camera = Camera::active(world.scene());
            ASSERT_NE(camera, nullptr);
            ++watched;
            each(autoplay::viewFight(world), *camera);
        };
    }

    // Counts the frames in which a fighter's feet or head lies outside the picture.
    void watchTheFraming()
    {
        watchTheOpenFight([this](const autoplay::FightView& v, const Camera& camera) {
            for (const Object* fighter : {v.player, v.enemy}) {
                const glm::vec3 feet = fighter->transform().position();
                for (const glm::vec3& p : {feet, feet + glm::vec3(0.0f, kHeadHeight, 0.0f)}) {
                    const OnScreen s = onScreen(camera, p, aspect);
                    if (!s.inView(kViewMargin) && faults++ == 0)
                        firstFault << fighter->name() << " at (" << s.at.x << ", " << s.at.y << ")" << (s.inFront ? "" : " behind")
                                   << " at " << world.time().time() << " s, the fighters " << v.distance() << " m apart";
                }
            }
        });
    }

    // Counts the frames in which a fighter's body, feet to head and shoulder to shoulder as
    // the camera draws it, meets a control, a portrait, the pause button, a bar, the clock's
    // dial or the key hints shown over the ring.
    void watchTheFightersClearOfTheControls()
    {
        watchTheOpenFight([this](const autoplay::FightView& v, const Camera& camera) {
            if (covers.empty())
                for (const auto& o : world.scene().objects())
                    if (std::find(std::begin(kCovering), std::end(kCovering), o->name()) != std::end(kCovering))
                        covers.push_back(o.get());
            const glm::vec2 canvas = Canvas::referenceSize(world.input().screenSize());
            const glm::vec3 across = camera.object().transform().right() * kShoulders;
            bool covered = false;
            for (const Object* fighter : {v.player, v.enemy}) {
                const glm::vec3 feet = fighter->transform().position();
                const glm::vec3 head = feet + glm::vec3(0.0f, kHeadHeight, 0.0f);
                Rect body{glm::vec2(1e9f), glm::vec2(-1e9f)};
                for (const glm::vec3& p : {feet - across, feet + across, head - across, head + across}) {
                    const glm::vec2 at = (onScreen(camera, p, aspect).at + 1.0f) * 0.5f * canvas;
                    body = {glm::min(body.min, at), glm::max(body.max, at)};
                }
                for (const Object* cover : covers) {
                    if (!cover->activeInHierarchy())
                        continue;
                    const Rect r = RectTransform::placementOf(*cover).rect();
                    if (r.min.x < body.max.x && r.max.x > body.min.x && r.min.y < body.max.y && r.max.y > body.min.y) {
                        if (!covered && faults == 0)
                            firstFault << fighter->name() << " under " << cover->name() << " at " << world.time().time()
                                       << " s, the fighters " << v.distance() << " m apart";
                        covered = true;
                    }
                }
            }
            faults += covered ? 1 : 0;
        });
    }

    // Counts the frames in which the drawn camera stands inside a wrestler in the ring (a
    // fighter or a combo double), or so near that its near clip cuts through the body.
    void watchTheCameraClearOfBodies()
    {
        afterEachFrame = [this] {
            if (sceneName() != scenes::GamePlay)
                return;
            const Camera* camera = Camera::active(world.scene());
            const LevelManager* roster = LevelManager::level_Manager.get();
            if (!camera || !roster)
                return;
            ++watched;
            const glm::vec3 eye = camera->object().transform().position();
            for (const auto* side : {&roster->players, &roster->enemy, &roster->comboPlayers, &roster->comboEnemy})
                for (const Ref<Object>& wrestler : *side) {
                    if (!wrestler || !wrestler->activeInHierarchy())
                        continue;
                    const float gap = toBody(*wrestler, eye) - kWidestRadius - camera->nearClipPlane;
                    if (gap < 0.0f && faults++ == 0)
                        firstFault << "the camera " << -gap << " m into " << wrestler->name() << " at "
                                   << world.time().time() << " s (" << exchangeNow() << ")";
                }
        };
    }

    std::string exchangeNow()
    {
        const ComboManager* cm = ComboManager::cm_Instance.get();
        if (!cm)
            return "no combo manager";
        std::ostringstream s;
        s << "combo '" << cm->comboPerson << "', hammer '" << cm->hammerPerson << "', object '" << cm->chairTablePerson
          << "', winner '" << cm->winnerPerson << "', taunt " << cm->tauntDelay;
        return s.str();
    }

    // The frames it takes `done` to hold, up to `seconds` of game time.
    bool runUntil(const std::function<bool()>& done, double seconds)
    {
        const double until = world.time().time() + seconds;
        while (!done() && world.time().time() < until)
            frames(1);
        return done();
    }

    autoplay::InputPort port{world.input()};
    std::unique_ptr<autoplay::Bot> bot;
    float aspect = Camera::kWideAspect;
    double openSince = 0.0;
    long watched = 0;
    long faults = 0;
    std::ostringstream firstFault;
    std::vector<const Object*> covers; // what may lie over the ring, read once in the fight

    // What the fight's screen may lay over the ring, by name: the stick's ring, the fight and
    // exchange buttons, the pause button, the portraits, the bars, the clock's dial and the
    // key hints' backing.
    static constexpr std::string_view kCovering[] = {
        "JoyStickBackground", "PunchButton", "KickButton", "BlockButton", "DodgeButton", "ComboButton",
        "ObjectButton", "HammerButton", "PauseButton", "PortraitFrame", "HealthBar", "StaminaBar",
        "EnemyHBar", "EnemySBar", "healthImage", "KeyboardHintsBacking"};
    static constexpr float kShoulders = 0.3f; // metres from a wrestler's axis to the edge of its shoulders
};

struct MatchCase {
    const char* name; // letters only: the test's name
    int level;        // of Easy
    glm::ivec2 screen;
    std::uint64_t seed = 5;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class FightCameraMatch : public FightCameraTest, public ::testing::WithParamInterface<MatchCase> {};

// The built-in player fights a whole match with the keyboard. On every frame of the open fight
// both fighters, feet and head, lie inside the picture the fight camera draws, once the camera
// has had a moment to come back from an exchange's framing.
TEST_P(FightCameraMatch, KeepsBothFightersInViewThroughAWholeMatch)
{
    play(GetParam().level, GetParam().screen, GetParam().seed);
    watchTheFraming();
    EXPECT_TRUE(playTheMatch()) << "the match did not reach its result in " << kMatchCap << " s";
    EXPECT_GT(watched, 60 * 10) << "too little open fight to judge the camera";
    EXPECT_EQ(faults, 0) << "of " << watched << " frames; first: " << firstFault.str();
}

// The player's share of open-fight frames in which neither fighter lies under anything the
// fight's screen lays over the ring. Not all: a fighter knocked across the ring or a control
// that appears takes the camera a moment to make room for.
constexpr double kClearShare = 0.97;

struct ClearCase {
    const char* name; // letters only: the test's name
    glm::ivec2 screen;
    SafeArea insets;
    bool touch;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class FightersClearOfTheControls : public FightCameraTest, public ::testing::WithParamInterface<ClearCase> {};

// The built-in player fights matches of one level and of a tag match, on touch or at the
// keys; on nearly every frame of the open fight both fighters stand where nothing of the
// fight's screen covers them.
TEST_P(FightersClearOfTheControls, ThroughWholeMatches)
{
    const ClearCase& c = GetParam();
    for (const auto& [level, seed] : {std::pair{1, std::uint64_t{3}}, {1, std::uint64_t{8}}, {3, std::uint64_t{7}},
                                      {5, std::uint64_t{12}}, {5, std::uint64_t{4}}, {7, std::uint64_t{2}},
                                      {10, std::uint64_t{21}}, {10, std::uint64_t{1}}}) {
        SCOPED_TRACE("Easy " + std::to_string(level) + ", seed " + std::to_string(seed));
        play(level, c.screen, seed, c.touch, c.insets);
        covers.clear();
        watchTheFightersClearOfTheControls();
        EXPECT_TRUE(playTheMatch()) << "the match did not reach its result in " << kMatchCap << " s";
        afterEachFrame = nullptr;
    }
    ASSERT_GT(watched, 60 * 20) << "too little open fight to judge the camera";
    EXPECT_GE(1.0 - static_cast<double>(faults) / static_cast<double>(watched), kClearShare)
        << faults << " of " << watched << " frames covered; first: " << firstFault.str();
}

const ClearCase kClearCases[] = {
    {"TouchAt16by9", {1280, 720}, {}, true},
    {"KeysAt16by9", {1280, 720}, {}, false},
    {"TouchInThePhonesBrowser", {2402, 1081}, {}, true},
    {"TouchAt20by9WithANotch", {2340, 1080}, {110.0f, 0.0f, 0.0f, 40.0f}, true},
    {"TouchAt21by9", {2520, 1080}, {}, true},
    {"TouchAt4by3", {1440, 1080}, {}, true},
    {"KeysAt4by3", {1440, 1080}, {}, false},
    {"TouchOnATallScreen", {1080, 1920}, {0.0f, 0.0f, 90.0f, 60.0f}, true},
    {"KeysOnATallWindow", {1080, 1920}, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Shapes, FightersClearOfTheControls, ::testing::ValuesIn(kClearCases),
                         [](const auto& info) { return std::string(info.param.name); });

const MatchCase kMatches[] = {
    {"OneAgainstOneAt16by9", 1, {1920, 1080}},
    {"TagMatchAt4by3", 5, {1024, 768}},
    // Matches in which the player's taunt once took the camera off a fighter.
    {"TauntInATagMatch", 5, {1280, 720}, 12},
    {"TauntAtEasyTen", 10, {1280, 720}, 1},
};

INSTANTIATE_TEST_SUITE_P(Matches, FightCameraMatch, ::testing::ValuesIn(kMatches),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a keyboard player gets lost: far apart across the ring, turned away from the opponent,
// off along the ropes (clear of the hammer and the objects, so that no exchange starts). The
// camera finds both fighters within a moment and keeps them.
TEST_F(FightCameraTest, FindsBothFightersWhereverTheyStand)
{
    play(1, {1920, 1080});
    ASSERT_TRUE(reachTheOpenFight()) << "the bot did not reach the fight";
    struct Case {
        const char* name;
        glm::vec2 player, enemy; // on the mat, metres from the ring's middle
        float playerFacing;      // degrees about y
    };
    const Case cases[] = {
        {"across the ring, facing each other", {-2.6f, 0.0f}, {2.6f, 0.0f}, 90.0f},
        {"across the ring, the player turned away", {-2.6f, 0.0f}, {2.6f, 0.0f}, -90.0f},
        {"corner to corner", {-2.6f, -2.6f}, {1.8f, 1.2f}, 45.0f},
        {"the player at the ropes, its back to the opponent", {0.0f, -2.6f}, {-1.0f, 0.5f}, 180.0f},
        {"passed each other", {1.5f, 0.0f}, {-1.5f, 0.0f}, 90.0f},
    };
    watchTheFraming();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(runUntil([&] { return openFight(); }, 20.0)) << exchangeNow();
        const autoplay::FightView v = autoplay::viewFight(world);
        ASSERT_TRUE(v.player && v.enemy);
        const float y = v.player->transform().position().y;
        v.player->transform().setPositionAndRotation({c.player.x, y, c.player.y},
                                                     rotation::fromEuler({0.0f, c.playerFacing, 0.0f}));
        v.enemy->transform().setPosition({c.enemy.x, y, c.enemy.y});
        faults = watched = 0;
        firstFault.str("");
        openSince = world.time().time();
        advance(3.0);
        EXPECT_GT(watched, 60) << "the open fight did not go on: " << exchangeNow();
        EXPECT_EQ(faults, 0) << "of " << watched << " frames; first: " << firstFault.str();
    }
}

// Every exchange of a tag match played in the built scene: both combos, the hammer, the chair,
// the table and the stair, a taunt, both partner calls and the round end. On none of their
// frames does the camera stand inside a wrestler.
TEST_F(FightCameraTest, NeverSitsInsideAWrestlerThroughTheExchanges)
{
    play(5, {1920, 1080});
    ASSERT_TRUE(reachTheOpenFight()) << "the bot did not reach the fight";
    watchTheCameraClearOfBodies();
    ComboManager& cm = *ComboManager::cm_Instance;
    LevelManager& roster = *LevelManager::level_Manager;
    const auto fighter = [&](bool player) -> Object& {
        return player ? *LevelManager::at(roster.players, roster.playerRand) : *LevelManager::at(roster.enemy, roster.enemyRand_1);
    };
    const auto backInTheFight = [&] { return autoplay::viewFight(world).fighting() && cm.comboPerson.empty(); };
    const auto keepHealthy = [&] {
        for (bool player : {true, false})
            fighter(player).get<User_Stats>()->Health = 100.0f;
    };
    const auto standAt = [&](glm::vec3 at, glm::vec3 toward, float apart) {
        Object& p = fighter(true);
        Object& e = fighter(false);
        const float y = p.transform().position().y;
        p.transform().setPositionAndRotation({at.x, y, at.z}, rotation::look(toward));
        e.transform().setPositionAndRotation(glm::vec3(at.x, y, at.z) + toward * apart, rotation::look(-toward));
    };

    // The combos take their graphs in turn: each side plays every one, from the middle of the
    // ring, by the ropes and from a corner, the camera coming from each side.
    struct Spot {
        glm::vec3 at;
        glm::vec3 toward;
    };
    const Spot spots[] = {
        {{-0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 1.0f}},
        {{1.5f, 0.0f, -1.5f}, glm::normalize(glm::vec3(-1.0f, 0.0f, 1.0f))},
        {{2.0f, 0.0f, 0.5f}, {-1.0f, 0.0f, 0.0f}},
    };
    std::size_t played = 0;
    for (const char* side : {"Player", "Enemy"})
        for (std::size_t i = 0; i < cm.comboPlayersAnimator.size(); ++i, ++played) {
            SCOPED_TRACE(std::string(side) + " combo " + std::to_string(cm.randAnimator));
            ASSERT_TRUE(runUntil(backInTheFight, 20.0)) << "the fight never came back";
            const Spot& spot = spots[played % std::size(spots)];
            standAt(spot.at, spot.toward, 1.2f);
            advance(1.5); // the camera frames the fighters there
            cm.OnComboClick(side); // what the combo button and the opponent's roll do
            ASSERT_TRUE(runUntil([&] { return !backInTheFight(); }, 1.0)) << "the combo never started";
            ASSERT_TRUE(runUntil(backInTheFight, 20.0)) << "the combo never ended";
            keepHealthy();
        }

    ASSERT_TRUE(runUntil([&] { return !cm.hammerAttackHappening && backInTheFight(); }, 40.0)) << "the hammer lock never opened";
    standAt(cm.hammerOnGround->transform().position() - glm::vec3(0.5f, 0.0f, 0.0f), {1.0f, 0.0f, 0.0f}, 2.0f);
    ASSERT_TRUE(runUntil([&] { return cm.hammerAttackButton->activeSelf(); }, 0.2)) << "no hammer button";
    ASSERT_TRUE(tap("HammerButton"));
    ASSERT_TRUE(runUntil([&] { return !cm.hammerPerson.empty(); }, 1.0));
    ASSERT_TRUE(runUntil([&] { return cm.hammerPerson.empty() && backInTheFight(); }, 15.0)) << "the hammer never came down";
    keepHealthy();

    for (const Ref<Object>* ground : {&cm.chairOnGround, &cm.tableOnGround, &cm.stairOnGround}) {
        SCOPED_TRACE((*ground)->name());
        const glm::vec3 thing = (*ground)->transform().position();
        const glm::vec3 inward = glm::normalize(glm::vec3(-thing.x, 0.0f, -thing.z));
        standAt(thing + inward * 0.6f, inward, 1.5f);
        ASSERT_TRUE(runUntil([&] { return cm.playerAttackButton->activeSelf(); }, 0.2)) << "no throw button";
        ASSERT_TRUE(tap("ObjectButton"));
        ASSERT_TRUE(runUntil([&] { return cm.chairAttackPressed; }, 0.5));
        ASSERT_TRUE(runUntil([&] { return !cm.chairAttackPressed && backInTheFight(); }, 15.0)) << "the throw never ended";
        keepHealthy();
    }

    // A blow landed on the player makes it taunt once the two step apart.
    standAt(glm::vec3(-1.0f, 0.0f, 0.0f), {1.0f, 0.0f, 0.0f}, 2.0f);
    cm.tauntOfEnemy = true;
    ASSERT_TRUE(runUntil([&] { return cm.tauntDelay; }, 1.0)) << "no taunt";
    ASSERT_TRUE(runUntil([&] { return !cm.tauntDelay; }, 10.0)) << "the taunt never ended";

    const int playerPartner = roster.s_playerRand;
    ASSERT_TRUE(runUntil(backInTheFight, 20.0));
    frames(1);
    ASSERT_TRUE(tap("PartnerPortrait"));
    ASSERT_TRUE(runUntil([&] { return roster.playerRand == playerPartner && backInTheFight(); }, 20.0))
        << "the player's partner never came in";
    const int opponentPartner = roster.s_enemyRand;
    fighter(false).get<User_Stats>()->Health = 50.0f; // hurt: the panels call the opponent's partner in
    ASSERT_TRUE(runUntil([&] { return roster.enemyRand_1 == opponentPartner && backInTheFight(); }, 20.0))
        << "the opponent's partner never came in";

    fighter(false).get<User_Stats>()->Health = 0.0f;
    fighter(false).get<HitReaction>()->knockOut();
    ASSERT_TRUE(runUntil([&] { return !cm.winnerPerson.empty(); }, 1.0)) << "no round end";
    advance(10.0);

    EXPECT_EQ(faults, 0) << "of " << watched << " frames; first: " << firstFault.str();
}

} // namespace
} // namespace tb::test
