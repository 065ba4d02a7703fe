/*
 * Moves a car along a path in fixed frame steps and checks where it stands, how far it has gone
 * and which events it has raised. The fixture builds the road, and a case sets speed, points or
 * events before it enables the follower, because enabling starts the journey. Probes on the car
 * and the director write to one shared journal; raised() empties it, so a second call returns only
 * what came since. Expected frames come from distance over speed and step: 10 m at 5 m/s in steps
 * of 0.02 s is frame 100.
 */
#include "platform/tween/PathFollower.hpp"

#include "support/Probe.hpp"
#include "support/WorldFixture.hpp"

#include <functional>
#include <map>

namespace tb::test {
namespace {

using Journal = Probe::Journal;

// Fifty such frames make one second, so 2.5 s is 125 frames.
constexpr double kStep = 0.02; // real seconds per frame in these cases

// Zero seconds leaves the leg that ends at this point to the follower's speed; a positive value
// fixes how long that leg takes. The rotation stays unset, so the point asks for no turn.
PathPoint at(float x, float y, float z, float seconds = 0.0f)
{
    PathPoint p;
    p.position = {x, y, z};
    p.seconds = seconds;
    return p;
}

// A car on an L-shaped road: 10 m east, then 10 m north, at 5 m/s (0.1 m a frame).
class PathFollowerTest : public WorldFixture {
protected:
    // Both probes write here, so lines from the two objects land in one list and their relative
    // order can be checked.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    Object& car = make("car");
    Object& director = make("director");
    // Must stay below car: members are initialised in declaration order and this one is made from
    // it.
    PathFollower& path = car.add<PathFollower>();

    // Two legs of 10 m make a 20 m road, which takes 4 s or 200 frames at 5 m/s. The follower is
    // left disabled so that a case can still change it before the journey starts.
    void SetUp() override
    {
        car.add<Probe>(journal, "car");
        director.add<Probe>(journal, "director");
        path.points = {at(0.0f, 0.0f, 0.0f), at(10.0f, 0.0f, 0.0f), at(10.0f, 0.0f, 10.0f)};
        path.speed = 5.0f;
    }

    // Journal lines of operations (not lifecycle callbacks) raised since the last call.
    std::vector<std::string> raised()
    {
        // Lines read like 'car:Count 5'; searching with the colon keeps an object's own name from
        // matching.
        std::vector<std::string> out;
        for (const std::string& line : *journal)
            if (line.find(":Count") != std::string::npos || line.find(":Say") != std::string::npos ||
                line.find(":Ping") != std::string::npos)
                out.push_back(line);
        // Drops the lifecycle lines as well, so the next call starts from an empty journal.
        journal->clear();
        return out;
    }
};

TEST_F(PathFollowerTest, WaitsUntilEnabledThenReachesTheEndAndStops)
{
    // Placed off the path, because at the first point, the origin, standing still and being put on
    // the path would look the same.
    car.transform().setPosition({-3.0f, 0.0f, 0.0f});
    advance(1.0, kStep);
    EXPECT_EQ(car.transform().position(), glm::vec3(-3.0f, 0.0f, 0.0f)) << "a path follower starts disabled";
    EXPECT_FALSE(path.enabled());

    path.setEnabled(true);
    // 100 frames of 0.1 m end on the corner. The comparison is exact, so the steps may leave no
    // rounding error in the position there.
    frames(100, kStep);
    EXPECT_EQ(car.transform().position(), glm::vec3(10.0f, 0.0f, 0.0f));
    // 199 frames make 19.9 m, so the journey must not end early through rounding; the 200th frame
    // completes the 20 m.
    frames(99, kStep);
    EXPECT_FALSE(path.finished()) << "one frame short of the end";
    EXPECT_NEAR(path.travelled(), 19.9f, 1e-3f);
    frames(1, kStep);
    EXPECT_TRUE(path.finished());
    EXPECT_FALSE(path.enabled());
    EXPECT_EQ(car.transform().position(), glm::vec3(10.0f, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(path.length(), 20.0f);
}

TEST_F(PathFollowerTest, RaisesEachEventOnceInOrderWhenItGetsThere)
{
    // Added out of order on purpose; each fires in the frame the car reaches its place.
    path.addEventAtPoint(2, "Say", OpArg::ofString("end"), &director);
    // Without a target the event goes to the follower's own object, which is why the journal shows
    // it under 'car'.
    path.addEventAtDistance(15.0f, "Count", OpArg::ofInt(15));
    path.addEventAtPoint(1, "Count", OpArg::ofInt(10), &director);
    path.addEventAtDistance(5.0f, "Count", OpArg::ofInt(5));
    path.addEventAtPoint(0, "Ping");
    // Frame numbers are distance divided by 0.1 m: 5 m is frame 50, 15 m is frame 150. The event
    // on point 0 comes in frame 1, the first step after enabling.
    const std::map<std::string, int> expectedFrame = {
        {"car:Ping", 1},
        {"car:Count 5", 50},
        {"director:Count 10", 100},
        {"car:Count 15", 150},
        {"director:Say end", 200},
    };
    path.setEnabled(true);
    std::map<std::string, int> seenAt;
    std::vector<std::string> order;
    // Runs 60 frames past the end at frame 200, so an event raised again after the finish would be
    // caught.
    for (int frame = 1; frame <= 260; ++frame) {
        world.tick(kStep);
        for (const std::string& line : raised()) {
            // Checked before the line is stored, since storing it would make the count 1 each
            // time.
            EXPECT_EQ(seenAt.count(line), 0u) << line << " raised twice";
            seenAt[line] = frame;
            order.push_back(line);
        }
    }
    EXPECT_EQ(seenAt, expectedFrame);
    // The map is sorted by its text keys and says nothing about sequence, so the order is compared
    // separately.
    EXPECT_EQ(order, (std::vector<std::string>{"car:Ping", "car:Count 5", "director:Count 10", "car:Count 15",
                                               "director:Say end"}));
}

TEST_F(PathFollowerTest, EnabledAgainDuringAFrameSetsOffInTheNextFrame)
{
    // A manager earlier in the step order sends the car round again; the car steps after it.
    struct Cue : Behaviour {
        PathFollower* follower = nullptr;
        // A lower order steps first, so the follower's own step comes after the enabling within
        // the same frame.
        int executionOrder() const override { return -1; }
        void update() override
        {
            // The journey ends in frame 10, so by frame 12 the follower has finished and switched
            // itself off.
            if (world().time().frameCount() == 12)
                follower->setEnabled(true);
        }
    };
    make("manager").add<Cue>().follower = &path;
    path.speed = 100.0f; // the road in 0.2 s, 10 frames
    path.addEventAtPoint(1, "Ping");
    path.setEnabled(true);
    frames(11, kStep);
    ASSERT_TRUE(path.finished());
    EXPECT_EQ(raised(), (std::vector<std::string>{"car:Ping"}));
    // This is frame 12, in which the manager enables the follower; the car goes back to the first
    // point but covers no distance yet.
    frames(1, kStep);
    EXPECT_EQ(car.transform().position(), glm::vec3(0.0f)) << "the frame it was enabled in stays on the first point";
    // Frames 13 to 16 cover 8 m. Had frame 12 counted as well, the car would already be at 10 m
    // and the event would have come here.
    frames(4, kStep);
    EXPECT_TRUE(raised().empty());
    frames(1, kStep);
    EXPECT_EQ(raised(), (std::vector<std::string>{"car:Ping"}));
}

TEST_F(PathFollowerTest, ItsLastEventCanSendItRoundAgain)
{
    struct Lap : Behaviour {
        static void declare(Operations& ops) { ops.on("Again", &Lap::Again); }
        void Again()
        {
            PathFollower& p = *object().get<PathFollower>();
            // Read before setEnabled() below, so it records the state in which the event was
            // raised and not that of the new lap.
            finishedWhenRaised = p.finished();
            // The first call sees 0 and starts another lap; the second sees 1 and lets the
            // follower stop. Without this limit the car would go round for as long as the world
            // ticks.
            if (laps++ == 0)
                p.setEnabled(true);
        }
        int laps = 0;
        bool finishedWhenRaised = false;
    };
    Lap& lap = car.add<Lap>();
    path.speed = 100.0f;
    path.addEventAtPoint(2, "Again");
    path.addEventAtPoint(2, "Ping"); // after Again started the next lap: not raised for this one
    path.setEnabled(true);
    frames(10, kStep);
    EXPECT_TRUE(lap.finishedWhenRaised);
    // The handler's enabling must outlast the finish that raised the event: the follower may not
    // switch itself off after the handler has run.
    EXPECT_TRUE(path.enabled());
    EXPECT_TRUE(raised().empty());
    // Lap two takes the same 10 frames. Again only counts this time, so the Ping behind it at the
    // same point is raised too.
    frames(10, kStep);
    EXPECT_EQ(lap.laps, 2);
    EXPECT_EQ(raised(), (std::vector<std::string>{"car:Ping"}));
    EXPECT_FALSE(path.enabled());
}

TEST_F(PathFollowerTest, EventsPassedInOneFrameAllFireInPathOrder)
{
    path.speed = 200.0f; // the whole road in one 0.1 s frame
    // The arguments number the expected order, 10 m, 10 m and 20 m, while the calls come as 3, 1,
    // 2. Events at the same distance keep the order in which they were added.
    path.addEventAtPoint(2, "Count", OpArg::ofInt(3));
    path.addEventAtPoint(1, "Count", OpArg::ofInt(1));
    path.addEventAtDistance(10.0f, "Count", OpArg::ofInt(2)); // the same place as point 1: given later
    path.setEnabled(true);
    frames(1, 0.1);
    EXPECT_EQ(raised(), (std::vector<std::string>{"car:Count 1", "car:Count 2", "car:Count 3"}));
    EXPECT_TRUE(path.finished());
}

TEST_F(PathFollowerTest, EnablingAgainRunsTheJourneyAndItsEventsAgain)
{
    path.addEventAtPoint(1, "Ping");
    path.setEnabled(true);
    // 2.5 s is 12.5 m, past the event at 10 m and on the second leg, so a resumed journey could be
    // told from a restarted one.
    advance(2.5, kStep);
    EXPECT_EQ(raised().size(), 1u);
    path.setEnabled(false);
    const glm::vec3 stopped = car.transform().position();
    advance(1.0, kStep);
    EXPECT_EQ(car.transform().position(), stopped) << "disabled, it stays put";

    path.setEnabled(true);
    // A restart puts the car 0.1 m from the first point; resuming would have left x at 10.
    frames(1, kStep);
    EXPECT_NEAR(car.transform().position().x, 0.1f, 1e-5f) << "back on the first leg";
    advance(5.0, kStep);
    // raised() emptied the journal after the first run, so this one line belongs to the second:
    // enabling arms the event again.
    EXPECT_EQ(raised().size(), 1u);
    EXPECT_TRUE(path.finished());
}

TEST_F(PathFollowerTest, TimeScaleSetsThePace)
{
    struct Case {
        float scale;
        float metresAfterOneSecond;
    };
    const Case cases[] = {{1.0f, 5.0f}, {0.5f, 2.5f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        world.time().setTimeScale(c.scale);
        // Switching off and on starts the journey over, so each case measures its distance from
        // zero. At scale 0.5, 50 frames give 0.5 s of scaled time and 2.5 m.
        path.setEnabled(false);
        path.setEnabled(true);
        advance(1.0, kStep);
        EXPECT_NEAR(path.travelled(), c.metresAfterOneSecond, 1e-3f);
    }
}

TEST_F(PathFollowerTest, LegsWithSecondsTakeThatLongAndCanWaitInPlace)
{
    // The legs take 1 s, 0.5 s and 2 m / 5 m/s = 0.4 s, 1.9 s in all. The second leg has no
    // length, so only its seconds can carry the car through it.
    path.points = {
        at(0.0f, 0.0f, 0.0f),
        at(4.0f, 0.0f, 0.0f, 1.0f),
        at(4.0f, 0.0f, 0.0f, 0.5f), // a pause on the spot
        at(4.0f, 0.0f, 2.0f),       // 2 m at the follower's 5 m/s
    };
    // Points 1 and 2 share one place, so this event has to wait for the end of the pause at 1.5 s
    // and not just for the position.
    path.addEventAtPoint(2, "Ping");
    path.setEnabled(true);
    advance(1.0, kStep);
    EXPECT_EQ(car.transform().position(), glm::vec3(4.0f, 0.0f, 0.0f));
    advance(0.48, kStep);
    EXPECT_TRUE(raised().empty()) << "still waiting at the spot";
    advance(0.02, kStep);
    EXPECT_EQ(raised(), (std::vector<std::string>{"car:Ping"}));
    advance(0.4, kStep);
    EXPECT_TRUE(path.finished());
}

TEST_F(PathFollowerTest, TurnsToThePointsRotationsOrFacesAlongThePath)
{
    // Only the corner has a rotation. The first leg turns from the car's own angles to it, so
    // halfway along the yaw is 45.
    path.points[1].rotation = glm::vec3(0.0f, 90.0f, 0.0f);
    car.transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    path.setEnabled(true);
    advance(1.0, kStep); // half of the first leg
    EXPECT_NEAR(car.transform().eulerAngles().y, 45.0f, 1e-3f);
    advance(1.0, kStep);
    EXPECT_NEAR(car.transform().eulerAngles().y, 90.0f, 1e-3f);
    advance(1.0, kStep);
    EXPECT_NEAR(car.transform().eulerAngles().y, 90.0f, 1e-3f) << "on to a point without one it holds the last";

    // Point 1 keeps its rotation, yet the second leg must now show the direction of travel, north,
    // instead of the held 90 degrees.
    path.faceAlongPath = true;
    path.setEnabled(false);
    path.setEnabled(true);
    advance(1.0, kStep);
    EXPECT_NEAR(glm::distance(car.transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    advance(2.0, kStep);
    EXPECT_NEAR(glm::distance(car.transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);
}

TEST_F(PathFollowerTest, LocalSpaceFollowsThePathUnderItsParent)
{
    Object& trailer = make("trailer");
    trailer.transform().setPosition({0.0f, 0.0f, 100.0f});
    car.transform().setParent(&trailer);
    path.space = Space::Local;
    path.setEnabled(true);
    // The end point (10, 0, 10) is read relative to the trailer at z = 100, which gives z = 110 in
    // the world.
    advance(4.0, kStep);
    EXPECT_EQ(car.transform().position(), glm::vec3(10.0f, 0.0f, 110.0f));
}

TEST_F(PathFollowerTest, AnEventThatSwitchesTheFollowerOffEndsItsStep)
{
    struct Brake : Behaviour {
        static void declare(Operations& ops) { ops.on("Brake", &Brake::stopCar); }
        void stopCar() { object().get<PathFollower>()->setEnabled(false); }
    };
    car.add<Brake>();
    path.speed = 150.0f; // 15 m in one 0.1 s frame: past both events, short of the end
    // The car passes 10 m and 12 m in the same step. The first event disables the follower, so the
    // second must be dropped even though the step reached its place.
    path.addEventAtPoint(1, "Brake");
    path.addEventAtDistance(12.0f, "Ping");
    path.setEnabled(true);
    frames(1, 0.1);
    EXPECT_TRUE(raised().empty());
    EXPECT_FALSE(path.finished());
    const glm::vec3 braked = car.transform().position();
    frames(5, 0.1);
    EXPECT_EQ(car.transform().position(), braked);
}

TEST_F(PathFollowerTest, AnEventForAMissingTargetIsSkipped)
{
    Object& gone = make("gone");
    gone.add<Probe>(journal, "gone");
    // The target is destroyed after the event is added and before the journey starts. The follower
    // must pass over this entry and still raise the next one at the same point.
    path.addEventAtPoint(1, "Ping", {}, &gone);
    path.addEventAtPoint(1, "Count", OpArg::ofInt(1));
    gone.destroy();
    path.setEnabled(true);
    advance(4.0, kStep);
    EXPECT_EQ(raised(), (std::vector<std::string>{"car:Count 1"}));
}

TEST_F(PathFollowerTest, BadPathsAreContentErrorsThatSayTheFix)
{
    struct Case {
        const char* name;
        // Applied to an otherwise valid follower, so each case has a single fault to report.
        std::function<void(PathFollower&)> spoil;
        const char* error;
    };
    const Case cases[] = {
        {"no points", [](PathFollower& p) { p.points.clear(); },
         "PathFollower on 'car' has no points; give its path at least one point"},
        {"event past the last point", [](PathFollower& p) { p.addEventAtPoint(3, "Ping"); },
         "PathFollower on 'car' has event 'Ping' at point 3 but only 3 points; place it on one of them"},
        {"no way to travel", [](PathFollower& p) { p.speed = 0.0f; },
         "PathFollower on 'car' cannot travel leg 0 at speed 0; give it a speed or seconds for each point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps one case's log entry from satisfying the check of
        // another.
        World w;
        Object& o = w.scene().create("car");
        auto& p = o.add<PathFollower>();
        p.points = path.points;
        p.speed = 5.0f;
        c.spoil(p);
        p.setEnabled(true);
        w.tick(kStep);
        EXPECT_TRUE(w.log().contains(c.error));
        EXPECT_EQ(o.transform().position(), glm::vec3(0.0f)) << "a bad path does not move the object";
    }
}

} // namespace
} // namespace tb::test
