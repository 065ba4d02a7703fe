/*
 * Plays two scripted fight entries against simulated time and checks which figures show, where
 * they stand, how the camera moves and when the fight takes over. EntryFixture builds both entries
 * over one shared set of figures and places. Events on a path drive them: points on the car's path
 * call the director object, and points on the path of the carrier at EP2 call the captions object.
 * A Witness beside the car entry's manager records each camera call for comparison with the table
 * of views. Other tests remove the path's events or call the managers directly to reach cases the
 * script does not.
 */
#include "support/WorldFixture.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/tween/FovTweener.hpp"
#include "platform/tween/PathFollower.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/AllCutSceneManager.hpp"
#include "presentation/CutSceneManager.hpp"
#include "presentation/OnStart.hpp"
#include "presentation/SecondCutManager.hpp"
#include "state/Keys.hpp"

#include <map>
#include <set>

namespace tb::test {
namespace {

// Longer than the 2 s a camera move takes, so a move has landed half a second before the next view
// is called.
constexpr float kLegSeconds = 2.5f; // the car's path: one event per point, one point per leg

// Rotation is in Euler angles, and position is local to the camera's parent, as the tweeners take
// them.
struct View {
    glm::vec3 rotation;
    glm::vec3 position;
    float fieldOfView;
};

// The car entry's six views, as the director of the sequence wants them.
const View kViews[] = {
    {{10.34f, 180.0f, 4.4f}, {0.035f, 4.22f, 9.78f}, 50.0f},
    {{10.34f, 110.0f, -1.3028f}, {-7.67f, 4.22f, 3.66f}, 50.0f},
    {{10.34f, 50.7f, -2.603f}, {-4.66f, 3.07f, -7.46f}, 40.0f},
    {{10.34f, -29.299f, -4.77f}, {2.76f, 3.06f, -7.46f}, 50.0f},
    {{10.34f, -85.7f, -1.77f}, {5.82f, 3.09f, -0.78f}, 50.0f},
    {{10.34f, -1.33f, 6.13f}, {5.22f, 3.25f, 6.13f}, 50.0f},
};

// Where the camera's scene tweeners end: the first move of each half starts here.
const View kSeed{{15.0f, 170.0f, 0.0f}, {0.0f, 5.0f, 12.0f}, 55.0f};

// Also compares Euler angles, number by number: 350 and -10 degrees would count as different
// although they turn the same way.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < 1e-3f; }

bool samePlace(const Object& figure, const Object& place)
{
    const Transform& f = figure.transform();
    const Transform& p = place.transform();
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // allows a turn of about 1.6 degrees, well under the 20 degrees between the two places of a
    // side.
    return near(f.position(), p.position()) && std::abs(glm::dot(f.rotation(), p.rotation())) > 0.9999f;
}

// Sits on the director's object after the manager and hears the same scene events, so it
// sees each camera move as just set up, with the camera still where the last move landed.
class Witness : public Behaviour {
public:
    // One camera call as seen right after the manager handled it. landedAt is where the camera
    // still stands; the from and to values are where the new move will take it.
    struct Move {
        glm::vec3 landedAt{0.0f};
        glm::vec3 positionFrom{0.0f}, positionTo{0.0f}, rotationFrom{0.0f}, rotationTo{0.0f};
        float fovFrom = 0.0f, fovTo = 0.0f;
        float positionSeconds = 0.0f, rotationSeconds = 0.0f, fovSeconds = 0.0f;
    };

    Ref<Object> camera;
    Ref<Object> fade;
    std::vector<std::string> calls;
    std::vector<Move> moves;
    std::vector<bool> fadeShown; // at each call

    // Registers the same operation names as the manager, so one path event aimed at the director
    // object reaches both.
    static void declare(Operations& ops)
    {
        ops.on("CameraMovementManager", &Witness::CameraMovementManager);
        ops.on("EnemyEntry", &Witness::EnemyEntry);
        ops.on("Fade", &Witness::Fade);
    }
    void CameraMovementManager()
    {
        note("CameraMovementManager");
        // The manager adds a position and a rotation tweener on each call, so the newest is at the
        // back. The field of view keeps to the one tweener the scene supplied. This reading
        // depends on the manager having run first.
        const PositionTweener* p = camera->getAll<PositionTweener>().back();
        const RotationTweener* r = camera->getAll<RotationTweener>().back();
        const FovTweener* f = camera->get<FovTweener>();
        moves.push_back(Move{camera->transform().localPosition(), p->from(), p->to(), r->from(), r->to(), f->from(),
                             f->to(), p->duration, r->duration, f->duration});
    }
    void EnemyEntry() { note("EnemyEntry"); }
    void Fade() { note("Fade"); }

private:
    // Fills calls and fadeShown together, so an index means the same call in both. The fade is
    // read after the manager has acted, so a "Fade" entry already shows it raised.
    void note(const char* call)
    {
        calls.emplace_back(call);
        fadeShown.push_back(fade->activeInHierarchy());
    }
};

// seconds is the time taken to reach this point from the one before it, which is why the path's
// first point is given 0.
PathPoint point(float x, float seconds)
{
    PathPoint p;
    p.position = {x, 0.0f, 0.0f};
    p.seconds = seconds;
    return p;
}

// A scene with both entries over one set of display figures ("P0".."P3", "E1".."E3") and
// places: the car entry (director, camera with its scene tweeners, car on its path) and the
// captioned entry (caption, carriers at EP1 and EP2), each under its own hidden root, with
// the dispatcher, the start-up switch and the fight's root beside them.
class EntryFixture : public WorldFixture {
protected:
    // Plain pointers to objects made in the world; the fixture does not delete them. players[0] is
    // "P0" but enemies[0] is "E1", so enemies[1] is "E2".
    std::vector<Object*> players;
    std::vector<Object*> enemies;
    Object* pp1 = nullptr;
    Object* pp2 = nullptr;
    Object* ep1 = nullptr;
    Object* ep2 = nullptr;
    Object* fade = nullptr;
    Object* gameplay = nullptr;
    Object* carRoot = nullptr;
    Object* director = nullptr;
    Object* camera = nullptr;
    Object* car = nullptr;
    CutSceneManager* carEntry = nullptr;
    Witness* witness = nullptr;
    Object* captionRoot = nullptr;
    Object* captions = nullptr;
    SecondCutManager* captioned = nullptr;
    Text* caption = nullptr;
    Object* dispatcherObject = nullptr;

    void SetUp() override
    {
        // The instance references are static and outlive a test, so they are cleared here as well
        // as in TearDown.
        resetInstances();
        settings(2, 1, 3, "E2", "E3");

        for (int i = 0; i < 4; ++i)
            players.push_back(&make("P" + std::to_string(i)));
        for (int j = 1; j <= 3; ++j)
            enemies.push_back(&make("E" + std::to_string(j)));
        // Each place has its own yaw as well as its own position, so samePlace also notices a
        // figure that was moved but not turned.
        pp1 = &spot("PP1", {-2, 0, 1}, 20);
        pp2 = &spot("PP2", {-1, 0, 0}, 40);
        ep1 = &spot("EP1", {2, 0, 1}, -160);
        ep2 = &spot("EP2", {1, 0, 0}, -140);
        fade = &make("Fade");
        gameplay = &make("Gameplay");
        gameplay->setActive(false);

        carRoot = &make("CarEntry");
        carRoot->add<AudioSource>();
        // Hidden before its children are made, so nothing under it is active while the fields
        // below are still being filled in.
        carRoot->setActive(false);
        director = &make("Director", carRoot);
        carEntry = &director->add<CutSceneManager>();
        lineUp(*carEntry);
        // Must be added after the manager: it reads the tweeners and the fade as the manager has
        // just left them.
        witness = &director->add<Witness>();
        camera = &make("CarCamera", carRoot);
        // Differs from kSeed, so the camera reaches the seed view only if the scene's own tweeners
        // run. They take 0.5 s, well before the first view is called about 3 s in.
        camera->transform().setLocalPosition({0, 6, 15});
        camera->add<Camera>().fieldOfView = 60.0f;
        auto& seedPosition = camera->add<PositionTweener>();
        seedPosition.setTo(kSeed.position);
        seedPosition.duration = 0.5f;
        auto& seedRotation = camera->add<RotationTweener>();
        seedRotation.setTo(kSeed.rotation);
        seedRotation.duration = 0.5f;
        auto& seedFov = camera->add<FovTweener>();
        seedFov.setTo(kSeed.fieldOfView);
        seedFov.duration = 0.5f;
        carEntry->_Camera = *camera;
        witness->camera = *camera;
        witness->fade = *fade;

        // Per half: six views, then a fade; the opponents come on between the halves.
        car = &make("Car", carRoot);
        PathFollower& road = car->add<PathFollower>();
        // Point 0 is the start and has no event. Script entry i goes on point i + 1 and, with the
        // car leaving at 0.5 s, is called at 0.5 + 2.5 * (i + 1) seconds: the first view at 3 s,
        // the first fade at 18 s, the opponents at 20.5 s and the closing fade at 38 s.
        road.points.push_back(point(0, 0));
        const std::vector<std::string> script = {
            "CameraMovementManager", "CameraMovementManager", "CameraMovementManager", "CameraMovementManager",
            "CameraMovementManager", "CameraMovementManager", "Fade",
            "EnemyEntry",
            "CameraMovementManager", "CameraMovementManager", "CameraMovementManager", "CameraMovementManager",
            "CameraMovementManager", "CameraMovementManager", "Fade"};
        for (std::size_t i = 0; i < script.size(); ++i) {
            road.points.push_back(point(static_cast<float>(i + 1), kLegSeconds));
            road.addEventAtPoint(static_cast<int>(i + 1), script[i], {}, director);
        }
        carEntry->car = *car;

        captionRoot = &make("CaptionedEntry");
        captionRoot->setActive(false);
        captions = &make("Captions", captionRoot);
        captioned = &captions->add<SecondCutManager>();
        lineUp(*captioned);
        caption = &make("Caption", captionRoot).add<Text>();
        captioned->text = *caption;
        // Both carriers get a path, so a test can check that both set off, but only the one at EP2
        // is given events.
        for (Object* carrier : {ep1, ep2}) {
            PathFollower& path = carrier->add<PathFollower>();
            path.points = {PathPoint{carrier->transform().position(), {}, 0.0f},
                           PathPoint{carrier->transform().position() + glm::vec3(0, 0, 3), {}, 6.0f}};
        }
        // The captioned entry's script rides on the carrier at EP2.
        PathFollower& script2 = *ep2->get<PathFollower>();
        // The carriers leave at 0.5 s, so point 1 is reached at 6.5 s and this third point at 8.5
        // s.
        script2.points.push_back(PathPoint{ep2->transform().position() + glm::vec3(0, 0, 4), {}, 2.0f});
        // Two events share point 1, so the fade goes up and the opponents come on at the same
        // moment.
        script2.addEventAtPoint(1, "Fade", {}, captions);
        script2.addEventAtPoint(1, "EnemyEntry", {}, captions);
        script2.addEventAtPoint(2, "Fade", {}, captions);

        dispatcherObject = &make("Dispatcher");
        // Kept inactive until beginCarEntry shows it, so tests that activate an entry's root
        // themselves run without the dispatcher.
        dispatcherObject->setActive(false);
        auto& dispatcher = dispatcherObject->add<AllCutSceneManager>();
        dispatcher.car_PlayerEntry = *carRoot;
        dispatcher.dance_Entry = make("DanceEntry");
        dispatcher.run_Entry = make("RunEntry");
        dispatcher.gameplay = *gameplay;
        Object& sound = make("EntrySound");
        sound.add<AudioSource>();
        dispatcher.sound = sound;
        for (const char* root : {"DanceEntry", "RunEntry"}) {
            scene().find(root)->add<AudioSource>();
            scene().find(root)->setActive(false);
        }
    }
    void TearDown() override
    {
        // The base teardown goes first, so the static references are cleared after whatever it
        // does and the next test starts without them.
        WorldFixture::TearDown();
        resetInstances();
    }

    static void resetInstances()
    {
        AllCutSceneManager::all_Instance.reset();
        OnStart::_Start.reset();
    }

    // players is 1 for a single match and 2 for a tag match. playerId and partner are indices from
    // 0 into the line-up, while opponents are stored by figure name.
    void settings(int players, int playerId, int partner, const char* enemy1, const char* enemy2)
    {
        Preferences& p = world.prefs();
        p.setInt(keys::Players, players);
        p.setInt(keys::PlayerID, playerId);
        p.setInt(keys::S_Player, partner);
        p.setString(keys::Enemy1, enemy1);
        p.setString(keys::Enemy2, enemy2);
        p.setString(keys::Music, keys::On);
    }

    // A template because the two managers are separate types that merely have fields of the same
    // names; a manager lacking one of them would not compile here.
    template <class Manager>
    void lineUp(Manager& m)
    {
        // Order matters: a stored player index picks from this list, so index i has to be the
        // figure "P" followed by i.
        for (Object* f : players)
            m.Player.emplace_back(*f);
        for (Object* f : enemies)
            m.Enemy.emplace_back(*f);
        m.PP1 = *pp1;
        m.PP2 = *pp2;
        m.EP1 = *ep1;
        m.EP2 = *ep2;
        m.fade = *fade;
    }

    Object& spot(const std::string& name, const glm::vec3& at, float yawDegrees)
    {
        Object& o = make(name);
        o.transform().setPositionAndRotation(at, rotation::fromEuler({0, yawDegrees, 0}));
        return o;
    }

    // Counts a figure as shown only if its parents are active too. Returning a set keeps the order
    // of the line-up out of the comparisons.
    std::set<std::string> shownFigures() const
    {
        std::set<std::string> out;
        for (const auto* side : {&players, &enemies})
            for (Object* f : *side)
                if (f->activeInHierarchy())
                    out.insert(f->name());
        return out;
    }
    // The car entry begins as the line-up's confirmation leaves it: the dispatcher is shown.
    void beginCarEntry()
    {
        // The choice of entry has to be stored before the dispatcher is shown, and the frame after
        // that lets it act.
        world.prefs().setInt(keys::Entry, keys::EntryCar);
        dispatcherObject->setActive(true);
        frames(1);
    }
};

TEST_F(EntryFixture, CarEntryRunsSixViewsPerHalfAndHandsOverAfterTheSecondFade)
{
    beginCarEntry();
    ASSERT_TRUE(carRoot->activeInHierarchy());
    EXPECT_FALSE(fade->activeInHierarchy());
    EXPECT_EQ(shownFigures(), (std::set<std::string>{"P1", "P3"}));
    // The player, index 1, stands at PP2 and the partner, index 3, at PP1.
    EXPECT_TRUE(samePlace(*players[1], *pp2));
    EXPECT_TRUE(samePlace(*players[3], *pp1));

    advance(0.4);
    EXPECT_FALSE(car->get<PathFollower>()->enabled()) << "the car sets off half a second after the start";
    advance(0.2);
    EXPECT_TRUE(car->get<PathFollower>()->enabled());

    // Brings the clock to about 20.8 s, just after the opponents' event at 20.5 s. The next
    // advance reaches 38.2 s, just after the closing fade at 38 s; the hand-over at 40 s then
    // falls between the checks at 39.8 s and 40.2 s.
    advance(8 * kLegSeconds + 0.2); // past the first fade and the opponents' entry
    EXPECT_EQ(shownFigures(), (std::set<std::string>{"E2", "E3"}));
    EXPECT_TRUE(samePlace(*enemies[1], *ep2));
    EXPECT_TRUE(samePlace(*enemies[2], *ep1));

    advance(7 * kLegSeconds - 0.1); // just past the closing fade
    EXPECT_FALSE(gameplay->activeInHierarchy());
    advance(1.6);
    EXPECT_FALSE(gameplay->activeInHierarchy()) << "the fight comes 2 s after the closing fade";
    advance(0.4);
    EXPECT_TRUE(gameplay->activeInHierarchy());
    EXPECT_FALSE(carRoot->activeInHierarchy());

    const std::vector<std::string> expectedCalls = {
        "CameraMovementManager", "CameraMovementManager", "CameraMovementManager", "CameraMovementManager",
        "CameraMovementManager", "CameraMovementManager", "Fade", "EnemyEntry",
        "CameraMovementManager", "CameraMovementManager", "CameraMovementManager", "CameraMovementManager",
        "CameraMovementManager", "CameraMovementManager", "Fade"};
    ASSERT_EQ(witness->calls, expectedCalls);
    // Six views in each half; the fades and the opponents' entry record no move.
    ASSERT_EQ(witness->moves.size(), 12u);
    for (std::size_t i = 0; i < witness->moves.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "half " << i / 6 + 1 << ", view " << i % 6);
        const Witness::Move& m = witness->moves[i];
        const View& to = kViews[i % 6];
        // Each half starts again from the scene tweeners' ends.
        const View& from = i % 6 == 0 ? kSeed : kViews[i % 6 - 1];
        EXPECT_TRUE(near(m.positionTo, to.position));
        EXPECT_TRUE(near(m.rotationTo, to.rotation));
        EXPECT_FLOAT_EQ(m.fovTo, to.fieldOfView);
        EXPECT_TRUE(near(m.positionFrom, from.position));
        EXPECT_TRUE(near(m.rotationFrom, from.rotation));
        // The field of view reuses the scene's own tweener, so its re-seed is the last view's.
        EXPECT_FLOAT_EQ(m.fovFrom, i == 6 ? kViews[5].fieldOfView : from.fieldOfView);
        for (float seconds : {m.positionSeconds, m.rotationSeconds, m.fovSeconds})
            EXPECT_FLOAT_EQ(seconds, 2.0f);
        // Where the camera stood when the view was called: the last move had landed.
        const glm::vec3 landed = i == 0 ? kSeed.position : kViews[(i + 5) % 6].position;
        // At i = 6 this is the last view, (6 + 5) % 6 = 5, although that move starts from the
        // seed: the camera jumps back between the halves.
        EXPECT_TRUE(near(m.landedAt, landed));
    }
    // The fade stays up for 3 s: still there when the opponents come on 2.5 s later.
    EXPECT_TRUE(witness->fadeShown[6]);
    EXPECT_TRUE(witness->fadeShown[7]);
    // The fade raised at 18 s is gone by 21 s, and this next call comes at 23 s.
    EXPECT_FALSE(witness->fadeShown[8]);
    EXPECT_EQ(world.log().contentErrors(), 0u);
}

TEST_F(EntryFixture, OnlyTheSecondFadeHandsOver)
{
    // With its events gone the car still drives but calls nothing, so the fades come only from the
    // calls made below.
    car->get<PathFollower>()->events.clear();
    beginCarEntry();
    carEntry->Fade();
    EXPECT_TRUE(fade->activeInHierarchy());
    // 2.9 s and then 3.1 s bracket the 3 s for which a fade stays up.
    advance(2.9);
    EXPECT_TRUE(fade->activeInHierarchy());
    advance(0.2);
    EXPECT_FALSE(fade->activeInHierarchy());
    advance(5.0);
    EXPECT_FALSE(gameplay->activeInHierarchy()) << "a single fade never ends the sequence";

    carEntry->Fade();
    advance(2.1);
    EXPECT_TRUE(gameplay->activeInHierarchy());
    EXPECT_FALSE(carRoot->activeInHierarchy());

    // Put the entry back on screen: a third fade must not hand over again.
    carRoot->setActive(true);
    gameplay->setActive(false);
    carEntry->Fade();
    EXPECT_TRUE(fade->activeInHierarchy());
    // Long enough for both the 2 s hand-over delay and the 3 s fade to have run out.
    advance(5.0);
    EXPECT_TRUE(carRoot->activeInHierarchy());
    EXPECT_FALSE(gameplay->activeInHierarchy());
    EXPECT_FALSE(fade->activeInHierarchy());
}

TEST_F(EntryFixture, WithoutTheDispatcherTheCarEntryStaysUntilSkipped)
{
    // Shows the entry's root directly and leaves the dispatcher inactive. Two fades and 3 s would
    // be enough for a hand-over if it were running, as the test before shows.
    carRoot->setActive(true);
    frames(1);
    carEntry->Fade();
    carEntry->Fade();
    advance(3.0);
    EXPECT_TRUE(carRoot->activeInHierarchy());
    EXPECT_FALSE(gameplay->activeInHierarchy());
}

TEST_F(EntryFixture, CameraCallsBeyondTheSixthAddTweenersButSetNoView)
{
    car->get<PathFollower>()->events.clear();
    beginCarEntry();
    // Lets the scene's half-second tweeners finish, so the field of view noted next is settled and
    // a later change could only come from the calls.
    advance(1.0);
    const float fovBefore = camera->get<Camera>()->fieldOfView;
    // Two calls more than there are views. The 2.1 s after each lets its 2 s move land before the
    // next is set up.
    for (int call = 0; call < 8; ++call) {
        carEntry->CameraMovementManager();
        advance(2.1);
    }
    // One tweener from the scene and one for each of the eight calls: those beyond the sixth still
    // add theirs, and finished ones are not removed.
    EXPECT_EQ(camera->getAll<PositionTweener>().size(), 1u + 8u);
    EXPECT_EQ(camera->getAll<RotationTweener>().size(), 1u + 8u);
    EXPECT_TRUE(near(camera->transform().localPosition(), kViews[5].position)) << "the camera holds the last view";
    const PositionTweener* last = camera->getAll<PositionTweener>().back();
    EXPECT_TRUE(near(last->from(), last->to())) << "no ends were given to the seventh and later moves";
    const FovTweener* fov = camera->get<FovTweener>();
    EXPECT_FLOAT_EQ(fov->to(), kViews[5].fieldOfView);
    // The scene's field-of-view tweener gets new ends but is never restarted.
    EXPECT_TRUE(fov->finished());
    EXPECT_FLOAT_EQ(camera->get<Camera>()->fieldOfView, fovBefore);
}

TEST_F(EntryFixture, OpponentsHalfPlacesByTheKindOfMatch)
{
    struct Case {
        const char* name;
        bool captionedEntry;
        int players;
        const char* enemy1;
        const char* enemy2;
        std::set<std::string> shown;
        const char* firstAt;  // place of the "Enemy1" figure
        const char* secondAt; // of the "Enemy2" figure, if shown apart
    };
    // The managers differ when one opponent is named twice: the car entry leaves the figure at
    // EP1, the captioned one at EP2. In a single match the second name is ignored, so an unknown
    // first opponent leaves nobody on show. The captioned entry treats a player count of 0 like a
    // tag match.
    const Case cases[] = {
        {"car, one against one", false, 1, "E2", "E3", {"E2"}, "EP2", nullptr},
        {"car, tag match", false, 2, "E3", "E1", {"E3", "E1"}, "EP2", "EP1"},
        {"car, one opponent named twice", false, 2, "E2", "E2", {"E2"}, "EP1", nullptr},
        {"car, unknown opponent", false, 1, "E9", "E1", {}, nullptr, nullptr},
        {"captioned, one against one", true, 1, "E1", "E3", {"E1"}, "EP2", nullptr},
        {"captioned, tag match", true, 2, "E1", "E3", {"E1", "E3"}, "EP2", "EP1"},
        {"captioned, one opponent named twice", true, 2, "E2", "E2", {"E2"}, "EP2", nullptr},
        {"captioned, tag match with an unknown kind", true, 0, "E3", "E2", {"E3", "E2"}, "EP2", "EP1"},
    };
    carRoot->setActive(true);
    captionRoot->setActive(true);
    // A single frame is too short for the paths to set off, so no scripted event disturbs the
    // direct calls below.
    frames(1);
    const std::map<std::string, Object*> places = {{"EP1", ep1}, {"EP2", ep2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.players, 0, 1, c.enemy1, c.enemy2);
        // Brings the players back so that there is something to hide. Opponents are left as the
        // last case had them, so EnemyEntry must also hide those: after E3 and E1, the third case
        // expects E2 alone.
        for (Object* f : players)
            f->setActive(true);
        if (c.captionedEntry)
            captioned->EnemyEntry();
        else
            carEntry->EnemyEntry();
        EXPECT_EQ(shownFigures(), c.shown) << "every player figure is hidden";
        if (c.firstAt) {
            EXPECT_TRUE(samePlace(*scene().find(c.enemy1), *places.at(c.firstAt)));
        }
        if (c.secondAt) {
            EXPECT_TRUE(samePlace(*scene().find(c.enemy2), *places.at(c.secondAt)));
        }
        if (c.captionedEntry) {
            EXPECT_EQ(caption->text, "Opponent");
        }
    }
}

TEST_F(EntryFixture, StoredIndicesOutsideTheLineUpAreResolvedSafely)
{
    struct Case {
        const char* name;
        int players;
        int playerId;
        int partner;
        std::set<std::string> shown;
        const char* atPP2;
        const char* logLine;
    };
    // Stored indices count from 0 but the log counts wrestlers from 1, so falling back to
    // "wrestler 1" shows P0. The first case is a single match, so its partner is neither shown nor
    // reported.
    const Case cases[] = {
        {"player beyond the line-up", 1, 42, 0, {"P0"}, "P0",
         "Stored \"PlayerID\" 42 is outside the line-up of 4; using wrestler 1"},
        {"partner beyond the line-up", 2, 2, 9, {"P2"}, "P2",
         "Stored \"S_Player\" 9 is outside the line-up of 4; no partner shown"},
        {"partner is the player", 2, 2, 2, {"P2"}, "P2",
         "Stored \"S_Player\" 2 is the player's own wrestler; no partner shown"},
        {"both fine", 2, 2, 0, {"P2", "P0"}, "P2", nullptr},
    };
    carRoot->setActive(true);
    captionRoot->setActive(true);
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.players, c.playerId, c.partner, "E1", "E2");
        for (auto* manager : {static_cast<Behaviour*>(carEntry), static_cast<Behaviour*>(captioned)}) {
            // The log keeps lines from earlier calls and both managers write the same text, so the
            // check is for one more than before, not for a total.
            const std::size_t said = c.logLine ? world.log().count(c.logLine) : 0;
            ASSERT_TRUE(manager->call("YouEntry"));
            EXPECT_EQ(shownFigures(), c.shown);
            EXPECT_TRUE(samePlace(*scene().find(c.atPP2), *pp2));
            if (c.logLine) {
                EXPECT_EQ(world.log().count(c.logLine), said + 1);
            }
        }
    }
    EXPECT_EQ(caption->text, "You");
}

TEST_F(EntryFixture, CaptionedEntryReadsYouThenOpponentAndHandsOverThroughTheSwitch)
{
    settings(1, 2, 0, "E3", "No_Enemy");
    Object& switchObject = make("Switch");
    // Inactive while its fields are filled in; activating it afterwards is what makes it the
    // current instance, as checked below.
    switchObject.setActive(false);
    OnStart& onStart = switchObject.add<OnStart>();
    onStart.cutScene = *captionRoot;
    onStart.gameplay = *gameplay;
    onStart.camera = make("CutCamera");
    switchObject.setActive(true);
    frames(1);
    ASSERT_EQ(OnStart::_Start.get(), &onStart);

    captionRoot->setActive(true);
    frames(1);
    EXPECT_EQ(caption->text, "You");
    EXPECT_EQ(shownFigures(), (std::set<std::string>{"P2"}));
    EXPECT_FALSE(fade->activeInHierarchy());
    advance(0.4);
    EXPECT_FALSE(ep1->get<PathFollower>()->enabled());
    EXPECT_FALSE(ep2->get<PathFollower>()->enabled());
    advance(0.2);
    EXPECT_TRUE(ep1->get<PathFollower>()->enabled());
    EXPECT_TRUE(ep2->get<PathFollower>()->enabled());

    // Brings the clock to 6.7 s, past point 1 of the carrier's path at 6.5 s but short of its last
    // point at 8.5 s.
    advance(6.1); // the first fade and the opponents at 6.5 s
    EXPECT_EQ(caption->text, "Opponent");
    EXPECT_EQ(shownFigures(), (std::set<std::string>{"E3"}));
    EXPECT_TRUE(fade->activeInHierarchy());
    EXPECT_TRUE(captionRoot->activeInHierarchy());
    gameplay->setActive(false); // to see the hand-over show it

    // Ends at 8.7 s, 0.2 s after the closing fade: this entry hands over without the 2 s wait of
    // the car entry.
    advance(2.0); // the closing fade at 8.5 s
    EXPECT_FALSE(captionRoot->activeInHierarchy());
    EXPECT_FALSE(fade->activeInHierarchy()) << "the hand-over takes the fade off at once";
    EXPECT_TRUE(gameplay->activeInHierarchy());
}

} // namespace
} // namespace tb::test
