/*
 * Plays the run entry from start to finish in a simulated world and checks what the figures,
 * cameras and fades do at each stage. RunScene builds the arena with its root and dispatcher
 * switched off, settings writes the match choices to the preferences, and begin then starts the
 * sequence, so the choices have to be stored first. As the figures walk through the trigger
 * volumes, Footprints records the manager's counter and the newest camera move at each one. The
 * tests step game time forward and compare those records with the view tables. The managers
 * publish themselves through static instances, which the fixture clears around each test.
 */
#include "support/WorldFixture.hpp"

#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/tween/FovTweener.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"
#include "presentation/AllCutSceneManager.hpp"
#include "presentation/ThirdCutManager.hpp"
#include "presentation/Victory.hpp"
#include "state/Keys.hpp"

#include <map>
#include <set>

namespace tb::test {
namespace {

// Sixty steps a second, so the 0.1 s margins the tests leave around an expected moment are about
// six ticks wide.
constexpr double kTick = 1.0 / 60.0;

struct View {
    glm::vec3 rotation;
    glm::vec3 position;
    float fieldOfView;
};

// The views the run entry's cameras take, as the director of the sequence wants them.
const View kPlayerViews[] = {
    {{11.002f, -179.1f, 3.14f}, {0.725f, 2.869f, 8.967f}, 50.0f},
    {{11.002f, -179.1f, 3.14f}, {0.725f, 2.869f, 8.967f}, 50.0f},
    {{11.002f, -179.1f, 3.14f}, {0.725f, 2.869f, 8.967f}, 40.0f},
    {{5.599f, -169.8f, 2.489f}, {-0.037f, 2.215f, 6.75f}, 60.0f},
    {{10.34f, -85.7f, -1.77f}, {5.82f, 3.09f, -0.78f}, 50.0f},
    {{10.34f, -1.33f, 6.13f}, {5.22f, 3.25f, 6.13f}, 50.0f},
};
// Only rows 1, 3 and 5 are compared with recorded moves, because the counter advances by two at
// each passage. Rows 3 to 5 equal the player's, so row 1 is the one that shows which side's table
// was used.
const View kOpponentViews[] = {
    {{0.0001f, 0.998f, -0.0179f}, {-0.323f, -1.71f, -9.9314f}, 50.0f},
    {{10.34f, -29.299f, -4.77f}, {2.76f, 3.06f, -7.46f}, 50.0f},
    {{10.34f, 50.7f, -2.603f}, {-4.66f, 3.07f, -7.46f}, 40.0f},
    {{5.599f, -169.8f, 2.489f}, {-0.037f, 2.215f, 6.75f}, 60.0f},
    {{10.34f, -85.7f, -1.77f}, {5.82f, 3.09f, -0.78f}, 50.0f},
    {{10.34f, -1.33f, 6.13f}, {5.22f, 3.25f, 6.13f}, 50.0f},
};

// Where each camera's scene tweeners end.
const View kPlayerCameraSeed{{10.0f, 0.0f, 0.0f}, {0.0f, 3.0f, -6.0f}, 45.0f};
// The two seeds differ in position, rotation and field of view, so the start of a side's first
// move shows which camera it was taken from: a field of view of 65 can only be this one, not the
// player's 45.
const View kOpponentCameraSeed{{5.0f, 180.0f, 0.0f}, {1.0f, 2.0f, -5.0f}, 65.0f};

// Compares by distance with a tolerance of 0.001, since positions come out of float arithmetic.
// Rotations are compared as plain Euler triples, so 180 and -180 degrees would count as different.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < 1e-3f; }

// One camera move as read back from the tweeners: both ends of each track and how long each runs.
struct Move {
    glm::vec3 positionFrom{0.0f}, positionTo{0.0f}, rotationFrom{0.0f}, rotationTo{0.0f};
    float fovFrom = 0.0f, fovTo = 0.0f;
    float seconds[3] = {0.0f, 0.0f, 0.0f}; // position, rotation, field of view
    std::size_t tweeners = 0;               // position tweeners on the camera
};

// Rides on a walking figure after its Victory and notes what each volume it entered did,
// with the move last set up on the figure's side's camera.
class Footprints : public Behaviour {
public:
    // What was true at the instant one volume was entered. Values are copied, because later
    // passages change the counter and retarget the camera.
    struct Step {
        std::string volume;
        int counter = 0;
        double time = 0.0;
        glm::vec3 position{0.0f};
        bool climbing = false;
        Move move;
    };
    // The camera of the figure's own side. It must be set before the figure meets a volume, as the
    // trigger handler reads its tweeners without checking for null.
    Ref<Object> camera;
    std::vector<Step> steps;

protected:
    void onTriggerEnter(Object& other) override
    {
        // The manager may be absent, as in the test without a run entry. The counter is then
        // recorded as -99, which cannot be mistaken for -1, the real value at the start of a half.
        const ThirdCutManager* manager = ThirdCutManager::t_Instance.get();
        // Each passage adds a position and a rotation tweener, so the last in each list belongs to
        // the newest move. The field of view has a single tweener that is reused, hence the plain
        // get.
        const auto positions = camera->getAll<PositionTweener>();
        const RotationTweener* r = camera->getAll<RotationTweener>().back();
        const FovTweener* f = camera->get<FovTweener>();
        const PositionTweener* p = positions.back();
        const Move move{p->from(), p->to(), r->from(), r->to(), f->from(), f->to(),
                        {p->duration, r->duration, f->duration}, positions.size()};
        steps.push_back(Step{other.tag(), manager ? manager->counter : -99, world().time().time(),
                             transform().position(), object().get<Animator>()->getBool("StairUp"), move});
    }
};

// Checks one recorded move against the two views it should join. The starting field of view is
// passed separately because it can come from a different place than the starting position. With
// fixedRotation the rotation track begins where it ends, so the camera turns at once and only
// position and field of view glide. Each track must last 3 s, unlike the 0.5 s of the scene's own
// tweeners.
void expectMove(const Move& m, const View& from, const View& to, float fovFrom, bool fixedRotation)
{
    EXPECT_TRUE(near(m.positionFrom, from.position));
    EXPECT_TRUE(near(m.positionTo, to.position));
    EXPECT_TRUE(near(m.rotationFrom, fixedRotation ? to.rotation : from.rotation));
    EXPECT_TRUE(near(m.rotationTo, to.rotation));
    EXPECT_FLOAT_EQ(m.fovFrom, fovFrom);
    EXPECT_FLOAT_EQ(m.fovTo, to.fieldOfView);
    for (float seconds : m.seconds)
        EXPECT_FLOAT_EQ(seconds, 3.0f);
}

// Built once and shared by all figures. Walk carries a figure forward until StairUp turns true,
// Climb takes it on into the Victory volume, and Idle has no root motion, so it stops there and
// meets no further volume.
std::shared_ptr<const AnimGraph> walker()
{
    static const auto graph = AnimGraphBuilder("walker")
                                  .boolParam("StairUp")
                                  .state("Walk", AnimClipBuilder("Walk", 1.0f).loop().rootMotion(2.0f).build())
                                  .state("Climb", AnimClipBuilder("Climb", 1.5f).rootMotion(1.0f).build())
                                  .state("Idle", AnimClipBuilder("Idle", 1.0f).loop().build())
                                  .transition("Walk", "Climb").whenTrue("StairUp")
                                  .transition("Climb", "Idle").exitTime(1.0f)
                                  .build();
    return graph;
}

// The run entry's arena: two lanes for each side along +z, starting at the places, with three
// "CameraRot" volumes (four on the opponents' side) and a "Stop" volume at the ring steps,
// and the ring places with a "Victory" volume just beyond them. The figures walk by their
// own root motion; kinematic bodies let the volumes report them.
struct RunScene {
    static constexpr float kPlayerLane = 0.0f;
    static constexpr float kOpponentLane = 10.0f;

    World& world;
    Object* root = nullptr;
    ThirdCutManager* manager = nullptr;
    Object* playerCamera = nullptr;
    Object* opponentCamera = nullptr;
    Object* fade = nullptr;
    Object* gameplay = nullptr;
    Object* carRoot = nullptr;
    Object* dispatcherObject = nullptr;
    std::vector<Object*> players;
    std::vector<Object*> enemies;
    // Looks objects up by name. A repeated name keeps only the latest object, which happens to the
    // volumes, so only objects with unique names should be fetched this way.
    std::map<std::string, Object*> named;

    explicit RunScene(World& w) : world(w)
    {
        root = &make("RunEntry");
        root->add<AudioSource>();
        // Switched off before anything is put under it, so the director, cameras and figures stay
        // dormant while the scene is wired up.
        root->setActive(false);
        manager = &make("Director", root).add<ThirdCutManager>();
        playerCamera = &camera("PlayerCamera", kPlayerCameraSeed);
        opponentCamera = &camera("OpponentCamera", kOpponentCameraSeed);
        manager->_Camera = *playerCamera;
        manager->_camera2 = *opponentCamera;
        manager->fade = make("Fade", root);
        fade = named["Fade"];
        // The numbers run against the tags: the player, tagged "P1", starts at PP2 in the first
        // lane, and the partner, tagged "P2", at PP1 two units to the side.
        manager->PP2 = spot("PP2", {kPlayerLane, 0, 0});
        manager->PP1 = spot("PP1", {kPlayerLane + 2, 0, 0});
        manager->EP2 = spot("EP2", {kOpponentLane, 0, 0});
        manager->EP1 = spot("EP1", {kOpponentLane + 2, 0, 0});
        Object& playerRing = spot("PlayerRing", {kPlayerLane, 0, 20});
        Object& playerRing2 = spot("PlayerRing2", {kPlayerLane + 2, 0, 20});
        Object& opponentRing = spot("OpponentRing", {kOpponentLane, 0, 20});
        Object& opponentRing2 = spot("OpponentRing2", {kOpponentLane + 2, 0, 20});
        // The index in this list is the stored player number, so PlayerID 2 selects P2. That is
        // the object's name, not the tag it is given in the match.
        for (int i = 0; i < 4; ++i) {
            players.push_back(&figure("P" + std::to_string(i), playerRing, playerRing2, *playerCamera));
            manager->Player.emplace_back(*players.back());
        }
        // Opponents are chosen by name, not by index, and their names start at E1.
        for (int j = 1; j <= 3; ++j) {
            enemies.push_back(&figure("E" + std::to_string(j), opponentRing, opponentRing2, *opponentCamera));
            manager->Enemy.emplace_back(*enemies.back());
        }
        for (float z : {2.0f, 4.0f, 6.0f})
            volume("CameraRot", kPlayerLane, z);
        // The extra volume at z 3 gives this side a fourth passage. It takes the counter to 7,
        // past the last row of a six-row table.
        for (float z : {2.0f, 3.0f, 4.0f, 6.0f})
            volume("CameraRot", kOpponentLane, z);
        for (float lane : {kPlayerLane, kOpponentLane}) {
            volume("Stop", lane, 8.0f);
            volume("Victory", lane, 21.0f);
        }

        gameplay = &make("Gameplay");
        gameplay->setActive(false);
        carRoot = &make("CarEntry");
        carRoot->setActive(false);
        dispatcherObject = &make("Dispatcher");
        dispatcherObject->setActive(false);
        auto& dispatcher = dispatcherObject->add<AllCutSceneManager>();
        dispatcher.run_Entry = *root;
        dispatcher.car_PlayerEntry = *carRoot;
        dispatcher.dance_Entry = make("DanceEntry");
        named["DanceEntry"]->setActive(false);
        dispatcher.gameplay = *gameplay;
        dispatcher.sound = make("EntrySound");
        for (const char* holder : {"EntrySound", "DanceEntry", "CarEntry"})
            named[holder]->add<AudioSource>();
    }

    Object& make(const std::string& name, Object* parent = nullptr)
    {
        Object& o = world.scene().create(name, parent);
        named[name] = &o;
        return o;
    }
    Object& spot(const std::string& name, const glm::vec3& at)
    {
        Object& o = make(name);
        o.transform().setPosition(at);
        return o;
    }
    // Gives the camera the tweeners it owns from the start. Their end values are the seed the
    // other side's first move begins from, and they account for the 1 in the expected tweener
    // counts.
    Object& camera(const std::string& name, const View& seed)
    {
        Object& o = make(name, root);
        o.add<Camera>();
        auto& p = o.add<PositionTweener>();
        p.setTo(seed.position);
        auto& r = o.add<RotationTweener>();
        r.setTo(seed.rotation);
        auto& f = o.add<FovTweener>();
        f.setTo(seed.fieldOfView);
        for (Tweener* t : std::initializer_list<Tweener*>{&p, &r, &f})
            t->duration = 0.5f;
        return o;
    }
    // Victory is added before Footprints so that its response to a volume, such as a new camera
    // move or StairUp, is already in place when Footprints takes its record.
    Object& figure(const std::string& name, Object& ring, Object& ring2, Object& sideCamera)
    {
        Object& o = make(name, root);
        o.add<Animator>().setGraph(walker());
        Victory& v = o.add<Victory>();
        v.entryPoint = ring;
        v.entrSecond = ring2;
        o.add<Footprints>().camera = sideCamera;
        Rigidbody& body = o.add<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        o.add<Collider>().asSphere(0.3f);
        return o;
    }
    void volume(const char* tag, float lane, float z)
    {
        Object& o = make(std::string(tag) + "Volume");
        o.setTag(tag);
        // Centred midway between a side's two lanes, for example at x 1 for lanes 0 and 2, so one
        // box catches both figures of a tag match.
        o.transform().setPosition({lane + 1.0f, 0.0f, z});
        Collider& c = o.add<Collider>().asBox({2.0f, 1.0f, 0.25f});
        c.isTrigger = true;
    }

    // Throws for an unknown name instead of quietly adding a null entry.
    Object& operator[](const std::string& name) { return *named.at(name); }
    const std::vector<Footprints::Step>& steps(const Object& figure) { return figure.get<Footprints>()->steps; }
    // Counts a figure only if its parents are active too, so the set is empty while the root is
    // off.
    std::set<std::string> shownFigures() const
    {
        std::set<std::string> out;
        for (const auto* side : {&players, &enemies})
            for (Object* f : *side)
                if (f->activeInHierarchy())
                    out.insert(f->name());
        return out;
    }
    // Runs to an absolute game time, unlike the fixture's advance, which the other tests use with
    // a span. It can overshoot by up to one tick and does nothing if the time has already passed.
    void until(double gameTime)
    {
        while (world.time().time() < gameTime)
            world.tick(kTick);
    }
    // The entry choice is stored before the dispatcher wakes. The single tick afterwards lets the
    // chosen entry come up and place the player's side, which the tests check straight away.
    void begin()
    {
        world.prefs().setInt(keys::Entry, keys::EntryRun);
        dispatcherObject->setActive(true);
        world.tick(kTick);
    }
};

void settings(World& w, int players, int playerId, int partner, const char* enemy1, const char* enemy2)
{
    Preferences& p = w.prefs();
    p.setInt(keys::Players, players);
    p.setInt(keys::PlayerID, playerId);
    p.setInt(keys::S_Player, partner);
    p.setString(keys::Enemy1, enemy1);
    p.setString(keys::Enemy2, enemy2);
}

void resetInstances()
{
    ThirdCutManager::t_Instance.reset();
    AllCutSceneManager::all_Instance.reset();
}

// Reduces the records to one comparable list, so a single assertion covers the order, the number
// of volumes and the counter at each. The tests index into the steps only after that assertion has
// held.
std::vector<std::pair<std::string, int>> volumesAndCounter(const std::vector<Footprints::Step>& steps)
{
    std::vector<std::pair<std::string, int>> out;
    for (const auto& s : steps)
        out.emplace_back(s.volume, s.counter);
    return out;
}

class RunEntryTest : public WorldFixture {
protected:
    void SetUp() override { resetInstances(); }
    void TearDown() override
    {
        WorldFixture::TearDown();
        resetInstances();
    }
};

TEST_F(RunEntryTest, BothSidesWalkInUnderTheirCamerasAndTheFightFollows)
{
    // A null name means that no such figure should appear. In the first case E3 is stored as
    // second opponent but must stay hidden, because one player means no tag match.
    struct Case {
        const char* name;
        int players;
        int playerId;
        int partner;
        const char* enemy2;
        const char* walker;      // the player's figure
        const char* partnerName; // the partner's, in a tag match
        const char* second;      // the second opponent's, in a tag match
    };
    const Case cases[] = {
        {"one against one", 1, 2, 0, "E3", "P2", nullptr, nullptr},
        {"tag match", 2, 1, 3, "E3", "P1", "P3", "E3"},
        {"tag match, one opponent named twice", 2, 0, 1, "E2", "P0", "P1", nullptr},
        {"stored player beyond the line-up", 1, 42, 0, "No_Enemy", "P0", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world instead of the fixture's, so its clock starts at zero and
        // the absolute times below hold for every row.
        World w;
        settings(w, c.players, c.playerId, c.partner, "E2", c.enemy2);
        RunScene s(w);
        s.begin();
        Object& player = s[c.walker];
        Object& firstOpponent = s["E2"];

        // Set-up: the player's side placed and tagged, under the player's camera.
        ASSERT_EQ(ThirdCutManager::t_Instance.get(), s.manager);
        // Built as a set so that comparing it also catches any figure shown by mistake, opponents
        // included.
        std::set<std::string> shown{c.walker};
        if (c.partnerName)
            shown.insert(c.partnerName);
        EXPECT_EQ(s.shownFigures(), shown);
        EXPECT_EQ(player.tag(), "P1");
        EXPECT_TRUE(near(player.transform().position(), s["PP2"].transform().position()));
        EXPECT_EQ(s.playerCamera->transform().parent(), &player);
        EXPECT_TRUE(s.playerCamera->activeInHierarchy());
        EXPECT_FALSE(s.opponentCamera->activeInHierarchy());
        EXPECT_FALSE(s.fade->activeInHierarchy());
        if (c.partnerName) {
            EXPECT_EQ(s[c.partnerName].tag(), "P2");
            EXPECT_TRUE(near(s[c.partnerName].transform().position(), s["PP1"].transform().position()));
        }
        if (c.playerId == 42) {
            EXPECT_TRUE(w.log().contains("Stored \"PlayerID\" 42 is outside the line-up of 4; using wrestler 1"));
        }
        s.until(0.09);
        EXPECT_TRUE(near(player.transform().position(), s["PP2"].transform().position()))
            << "the figures stand still for the first 0.1 s";

        // The player's walk: each passage moves the view on by two, then the ring.
        s.until(6.0);
        const auto& walked = s.steps(player);
        // The counter starts at -1 and each passage adds two, giving 1, 3 and 5. Stop leaves it
        // alone and Victory adds one, giving 6.
        const std::vector<std::pair<std::string, int>> playerHalf = {
            {"CameraRot", 1}, {"CameraRot", 3}, {"CameraRot", 5}, {"Stop", 5}, {"Victory", 6}};
        ASSERT_EQ(volumesAndCounter(walked), playerHalf);
        // Stop is entered near z 8, yet the recorded position is already the ring place at z 20:
        // the figure is moved there and set climbing within the same trigger.
        EXPECT_TRUE(near(walked[3].position, s["PlayerRing"].transform().position()));
        EXPECT_TRUE(walked[3].climbing);
        // The partner crosses the same volumes, so a partner that also drove the camera would add
        // three more tweeners here.
        EXPECT_EQ(s.playerCamera->getAll<PositionTweener>().size(), 1u + 3u) << "the partner moves no camera";
        if (c.partnerName) {
            const auto& partnerWalk = s.steps(s[c.partnerName]);
            ASSERT_EQ(partnerWalk.size(), 5u);
            EXPECT_EQ(partnerWalk[3].volume, "Stop");
            EXPECT_TRUE(near(partnerWalk[3].position, s["PlayerRing2"].transform().position()));
            EXPECT_TRUE(partnerWalk[3].climbing);
        }

        // The player's camera starts from where the opponents' scene tweeners end; the first
        // rows set the rotation at once.
        {
            SCOPED_TRACE("player's views");
            expectMove(walked[0].move, kOpponentCameraSeed, kPlayerViews[1], kOpponentCameraSeed.fieldOfView, true);
            expectMove(walked[1].move, kPlayerViews[1], kPlayerViews[3], kPlayerViews[1].fieldOfView, false);
            expectMove(walked[2].move, kPlayerViews[3], kPlayerViews[5], kPlayerViews[3].fieldOfView, false);
            // The third passage's own tweener is already counted, which shows that the record is
            // taken after Victory has acted.
            EXPECT_EQ(walked[2].move.tweeners, 1u + 3u);
        }

        // 5 s after the player's arrival the fade comes; 2 s later the opponents walk.
        const double arrived = walked[4].time;
        s.until(arrived + 4.9);
        EXPECT_FALSE(s.fade->activeInHierarchy());
        s.until(arrived + 5.1);
        EXPECT_TRUE(s.fade->activeInHierarchy());
        s.until(arrived + 6.9);
        EXPECT_EQ(s.shownFigures(), shown);
        s.until(arrived + 7.1);
        // When both stored names are E2, this set holds just that one figure, and the tag check
        // below requires it to remain "E1" rather than be tagged again as second opponent.
        std::set<std::string> opponents{"E2"};
        if (c.second)
            opponents.insert(c.second);
        EXPECT_EQ(s.shownFigures(), opponents);
        EXPECT_EQ(firstOpponent.tag(), "E1");
        EXPECT_EQ(s.opponentCamera->transform().parent(), &firstOpponent);
        EXPECT_TRUE(s.opponentCamera->activeInHierarchy());
        EXPECT_FALSE(s.playerCamera->activeInHierarchy());
        // The counter is set back for the second half, so the opponents' passages yield 1, 3 and 5
        // again.
        EXPECT_EQ(s.manager->counter, -1);
        if (c.second) {
            EXPECT_EQ(s[c.second].tag(), "E2");
        }
        EXPECT_TRUE(s.fade->activeInHierarchy()) << "the fade is still on when the opponents are placed";
        // The fade was on at 5.1 and 7.1 s after the arrival and must be gone by 8.1 s, so it
        // covers the switch between the sides.
        s.until(arrived + 8.1);
        EXPECT_FALSE(s.fade->activeInHierarchy());

        // The opponents' walk: the same views again, a fourth passage sets none.
        const double entered = arrived + 7.0;
        s.until(entered + 6.0);
        const auto& stepped = s.steps(firstOpponent);
        // As for the player, with one more passage: -1 becomes 1, 3, 5 and 7, and Victory makes it
        // 8.
        const std::vector<std::pair<std::string, int>> opponentHalf = {
            {"CameraRot", 1}, {"CameraRot", 3}, {"CameraRot", 5}, {"CameraRot", 7}, {"Stop", 7}, {"Victory", 8}};
        ASSERT_EQ(volumesAndCounter(stepped), opponentHalf);
        EXPECT_TRUE(near(stepped[4].position, s["OpponentRing"].transform().position()));
        {
            SCOPED_TRACE("opponents' views");
            // Seeded from the player's camera; its field of view is the scene tweener the
            // player's moves reused, so it starts from the player's last view.
            expectMove(stepped[0].move, kPlayerCameraSeed, kOpponentViews[1], kPlayerViews[5].fieldOfView, false);
            expectMove(stepped[1].move, kOpponentViews[1], kOpponentViews[3], kOpponentViews[1].fieldOfView, false);
            expectMove(stepped[2].move, kOpponentViews[3], kOpponentViews[5], kOpponentViews[3].fieldOfView, false);
            const Move& beyond = stepped[3].move;
            // The fourth passage still adds a tweener although it has no view to give it, so the
            // count rises to five.
            EXPECT_EQ(beyond.tweeners, 1u + 4u);
            EXPECT_TRUE(near(beyond.positionFrom, beyond.positionTo)) << "beyond the sixth view no ends are set";
            // The reused field of view tweener keeps its target from the passage before, 50.
            EXPECT_FLOAT_EQ(beyond.fovTo, kOpponentViews[5].fieldOfView);
        }
        if (c.second) {
            const auto& secondWalk = s.steps(s[c.second]);
            ASSERT_GE(secondWalk.size(), 5u);
            EXPECT_EQ(secondWalk[4].volume, "Stop");
            EXPECT_TRUE(near(secondWalk[4].position, s["OpponentRing2"].transform().position()));
        }

        // 5 s after the first opponent's arrival, the fight.
        const double done = stepped[5].time;
        s.until(done + 4.9);
        EXPECT_FALSE(s.gameplay->activeInHierarchy());
        s.until(done + 5.1);
        EXPECT_TRUE(s.gameplay->activeInHierarchy());
        EXPECT_FALSE(s.root->activeInHierarchy());
        EXPECT_EQ(w.log().contentErrors(), 0u);
    }
}

TEST_F(RunEntryTest, ASecondFadeHandsOverFromTheRunEntry)
{
    settings(world, 1, 0, 0, "E1", "No_Enemy");
    RunScene s(world);
    s.begin();
    // Switched on by hand so that the test can tell hiding the run entry from hiding every entry.
    s.carRoot->setActive(true);
    s.manager->Fade();
    advance(5.0);
    EXPECT_FALSE(s.gameplay->activeInHierarchy()) << "one fade only shows and hides the fade";
    // The second fade is started by name, and the assertion confirms that the name was found. The
    // 7.1 s spent here are too short for the walk's own fade, which comes 5 s after an arrival
    // that itself takes more than 3 s, so the handover is due to these two calls.
    ASSERT_TRUE(s.manager->call("Fade"));
    advance(2.1);
    EXPECT_TRUE(s.gameplay->activeInHierarchy());
    EXPECT_FALSE(s.root->activeInHierarchy());
    EXPECT_TRUE(s.carRoot->activeInHierarchy()) << "the car entry is not the one to hide";
}

TEST_F(RunEntryTest, VolumesWithoutARunEntryOnlyPlaceTheFigure)
{
    settings(world, 1, 0, 0, "E1", "No_Enemy");
    RunScene s(world);
    // Must come before the root is activated, or the manager would wake and publish itself. The
    // root is then switched on directly, without begin, so the dispatcher stays off as well.
    s.manager->object().setActive(false); // no run entry: nobody published
    s.root->setActive(true);
    frames(1);
    ASSERT_FALSE(ThirdCutManager::t_Instance);
    Object& walker = *s.players[0];
    // With no manager to tag the figures, the test does it. The "P1" tag is the one whose ring
    // place is entryPoint, here PlayerRing.
    walker.setTag("P1");
    advance(6.0);
    const auto& walked = s.steps(walker);
    ASSERT_EQ(walked.size(), 5u);
    EXPECT_TRUE(near(walked[3].position, s["PlayerRing"].transform().position()));
    // Only the scene's own tweener remains: three passages without a manager added no camera
    // moves.
    EXPECT_EQ(s.playerCamera->getAll<PositionTweener>().size(), 1u);
    advance(10.0);
    EXPECT_FALSE(s.gameplay->activeInHierarchy());
}

} // namespace
} // namespace tb::test
