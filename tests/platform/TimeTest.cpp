/*
 * Drives a world through fixed amounts of time and checks when steps, delayed calls and routines
 * run. Clockwork is the instrument: its operations and routines note a label and the game time,
 * and the tests compare those notes with hand-worked schedules. Delayed calls and second-based
 * waits follow scaled game time, while updates and next-frame waits follow frames. The tests also
 * cover what ends pending work: cancelling, deactivation and removal.
 */
#include "support/Probe.hpp"
#include "support/WorldFixture.hpp"

#include <algorithm>

namespace tb::test {
namespace {

using Journal = Probe::Journal;

// Counts its steps and runs a routine that notes each wait it finishes.
class Clockwork : public Behaviour {
public:
    int fixedSteps = 0;
    int updates = 0;
    std::vector<std::string> calls;
    // Grows in step with calls: the same index in both gives one entry and the game time it ran
    // at.
    std::vector<double> callTimes;

    // invoke and send look operations up by name, so one that is left out here cannot be reached
    // and is reported as a content error.
    static void declare(Operations& ops)
    {
        ops.on("Tock", &Clockwork::Tock);
        ops.on("Mark", &Clockwork::Mark);
        ops.on("StopTocking", &Clockwork::StopTocking);
    }
    void Tock() { record("Tock"); }
    void Mark(const std::string& s) { record(s); }
    void StopTocking()
    {
        // Recorded before the cancel, so the run that stops the repeat is itself counted.
        record("StopTocking");
        cancelInvoke("StopTocking");
    }

    Routine waits(float first, float second)
    {
        co_await seconds(first);
        record("first wait");
        co_await seconds(second);
        record("second wait");
    }
    Routine everyFrame(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Noted before the wait, so the first entry appears as soon as the routine starts, and
            // one more resume is needed after the last entry for it to finish.
            record("frame " + std::to_string(world().time().frameCount()));
            co_await nextFrame();
        }
    }

    void record(std::string what)
    {
        calls.push_back(std::move(what));
        callTimes.push_back(world().time().time());
    }

protected:
    void fixedUpdate() override { ++fixedSteps; }
    void update() override { ++updates; }
};

class TimeTest : public WorldFixture {
protected:
    Object& o = make("clock");
    // Built from o, so it has to be declared after it: members are initialised in order of
    // declaration.
    Clockwork& c = o.add<Clockwork>();
};

TEST_F(TimeTest, TimeScaleTable)
{
    struct Case {
        float scale;
        int fixedSteps;   // over one second of real time
        bool delayedCallFired;
        bool routineFinished;
    };
    const Case cases[] = {
        {1.0f, 50, true, true},
        {0.5f, 25, false, false}, // the 0.8 s call waits 1.6 s of real time at half pace
        {0.0f, 0, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scale);
        // Each row gets its own world, apart from the fixture's, so clock and time scale start
        // afresh.
        World w;
        Object& obj = w.scene().create("o");
        Clockwork& cw = obj.add<Clockwork>();
        w.time().setTimeScale(k.scale);
        cw.invoke("Tock", 0.8f);
        cw.startRoutine(cw.waits(0.3f, 0.5f));
        // 50 ticks of 0.02 s make one real second. At scale 0.5 that is 0.5 s of game time, hence
        // 25 fixed steps, and neither the 0.8 s call nor the routine's 0.3 + 0.5 s is due.
        for (int i = 0; i < 50; ++i)
            w.tick(0.02);
        EXPECT_EQ(cw.fixedSteps, k.fixedSteps);
        EXPECT_EQ(cw.updates, 50) << "per-frame steps run whatever the time scale";
        EXPECT_EQ(std::count(cw.calls.begin(), cw.calls.end(), "Tock") == 1, k.delayedCallFired);
        EXPECT_EQ(std::count(cw.calls.begin(), cw.calls.end(), "second wait") == 1, k.routineFinished);
    }
}

TEST_F(TimeTest, HalfScaleHalvesThePace)
{
    world.time().setTimeScale(0.5f);
    c.invoke("Tock", 1.0f);
    // 1.9 s at half pace is 0.95 s of game time, just short of the 1 s delay; the next 0.2 s
    // brings it to 1.05 s.
    advance(1.9, 0.02);
    EXPECT_TRUE(c.calls.empty());
    advance(0.2, 0.02);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"Tock"}));
}

TEST_F(TimeTest, DelayedCallFiresOnADeactivatedObjectButRoutineStops)
{
    c.invoke("Tock", 0.5f);
    c.startRoutine(c.waits(0.2f, 0.2f));
    // Routines are dropped by the deactivation itself, before any frame runs, but the delayed call
    // stays queued and fires at 0.5 s.
    o.setActive(false);
    EXPECT_EQ(c.runningRoutines(), 0u);
    advance(1.0);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"Tock"}));
}

TEST_F(TimeTest, DelayedCallEndsWithItsObject)
{
    c.invoke("Tock", 0.5f);
    o.destroy();
    advance(1.0);
    // An empty queue shows the call was discarded with its object and not merely skipped when due.
    EXPECT_EQ(world.scheduler().pendingEntries(), 0u);
}

TEST_F(TimeTest, CancelByName)
{
    c.invoke("Tock", 0.2f);
    c.invoke("Mark", 0.3f, OpArg::ofString("kept"));
    EXPECT_TRUE(c.isInvoking("Tock"));
    // Cancelling by name leaves calls under other names alone; the form without a name, used
    // further down, drops them all.
    c.cancelInvoke("Tock");
    EXPECT_FALSE(c.isInvoking("Tock"));
    advance(0.5);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"kept"}));
    c.invoke("Tock", 0.1f);
    c.invoke("Mark", 0.1f, OpArg::ofString("gone"));
    c.cancelInvoke();
    advance(0.5);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"kept"}));
}

TEST_F(TimeTest, CallsDueTogetherRunInRequestOrder)
{
    c.invoke("Mark", 0.5f, OpArg::ofString("first"));
    c.invoke("Mark", 0.5f, OpArg::ofString("second"));
    c.invoke("Mark", 0.25f, OpArg::ofString("earlier"));
    c.invoke("Mark", 0.5f, OpArg::ofString("third"));
    advance(1.0);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"earlier", "first", "second", "third"}));
}

TEST_F(TimeTest, DelayedCallFiresInTheFrameItFallsDue)
{
    c.invoke("Tock", 0.1f);
    frames(5, 0.02); // 0.1 s of game time
    ASSERT_EQ(c.calls.size(), 1u);
    // 0.1f is slightly above 0.1 once widened to double, so a strict comparison with five steps of
    // 0.02 could push the call into a sixth frame.
    EXPECT_NEAR(c.callTimes[0], 0.1, 1e-6);
}

TEST_F(TimeTest, RepeatingCallsAndSelfCancel)
{
    c.invokeRepeating("Tock", 0.1f, 0.2f);
    advance(0.95, 0.01);
    EXPECT_EQ(std::count(c.calls.begin(), c.calls.end(), "Tock"), 5); // 0.1 0.3 0.5 0.7 0.9
    c.cancelInvoke("Tock");
    // Left alone, this would run about ten times in the second that follows; cancelling its own
    // name from inside the first run must stop the rest.
    c.invokeRepeating("StopTocking", 0.1f, 0.1f);
    advance(1.0, 0.01);
    EXPECT_EQ(std::count(c.calls.begin(), c.calls.end(), "StopTocking"), 1) << "a call can cancel its own repeat";
}

TEST_F(TimeTest, RoutineRunsToItsFirstWaitAtOnce)
{
    c.startRoutine(c.everyFrame(3));
    // No frame has run yet, so the first entry comes from startRoutine itself.
    EXPECT_EQ(c.calls.size(), 1u);
    frames(1);
    frames(1);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));
    // After "frame 2" the routine is still waiting; it has to be resumed once more to leave its
    // loop and be removed.
    frames(2);
    EXPECT_EQ(c.runningRoutines(), 0u);
}

TEST_F(TimeTest, NextFrameWaitsRunAtTimeScaleZero)
{
    world.time().setTimeScale(0.0f);
    c.startRoutine(c.everyFrame(3));
    frames(3);
    EXPECT_EQ(c.calls.size(), 3u);
}

TEST_F(TimeTest, StopRoutineByIdAndStopAll)
{
    const RoutineId a = c.startRoutine(c.waits(0.1f, 0.1f));
    c.startRoutine(c.waits(0.5f, 0.5f));
    // Only the routine with this id ends. Its first wait is 0.1 s, so if it survived, the advance
    // below would record it.
    c.stopRoutine(a);
    EXPECT_EQ(c.runningRoutines(), 1u);
    c.stopAllRoutines();
    advance(2.0);
    EXPECT_TRUE(c.calls.empty());
}

TEST_F(TimeTest, RoutineThatDeactivatesItsObjectEndsAtItsNextWait)
{
    struct SelfStopper : Behaviour {
        int after = 0;
        Routine run()
        {
            // The routine is running at this point, and a coroutine may only be destroyed while
            // suspended, so its end has to wait for the co_await below.
            object().setActive(false);
            ++after; // code up to the next wait still runs
            co_await seconds(0.1f);
            ++after;
        }
    };
    Object& s = make("stopper");
    SelfStopper& b = s.add<SelfStopper>();
    b.startRoutine(b.run());
    advance(0.5);
    // One increment before the wait and none after it, so the routine was never resumed.
    EXPECT_EQ(b.after, 1);
    EXPECT_EQ(b.runningRoutines(), 0u);
    EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST_F(TimeTest, RoutineOnInactiveObjectDoesNotStart)
{
    o.setActive(false);
    // The returned id tests as false when nothing was started.
    EXPECT_FALSE(c.startRoutine(c.waits(0.1f, 0.1f)));
    EXPECT_TRUE(c.calls.empty());
}

TEST_F(TimeTest, DelayedRemoval)
{
    Ref<Object> ref(o);
    o.destroy(0.5f);
    // 0.45 s is short of the 0.5 s delay, and the next 0.1 s passes it.
    advance(0.45);
    EXPECT_TRUE(ref);
    advance(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(TimeTest, UnknownOperationIsAContentError)
{
    c.invoke("Tick", 1.0f);
    // No time has passed, so the unknown name is reported when the call is requested and not when
    // it would fall due.
    EXPECT_EQ(world.log().contentErrors(), 1u);
    EXPECT_TRUE(world.log().contains("Behaviour on 'clock' has no operation 'Tick'; declare it in its operations table"));
    world.log().clear();
}

TEST_F(TimeTest, SendReachesEveryDeclaringBehaviourWithItsArgument)
{
    auto journal = std::make_shared<Journal>();
    Object& target = make("target");
    target.add<Probe>(journal, "a");
    target.add<Probe>(journal, "b");
    target.add<Clockwork>();
    // Drops whatever was written while the behaviours were being added, so only the sends are
    // compared.
    journal->clear();
    target.send("Count", OpArg::ofInt(3));
    target.send("Amount", OpArg::ofFloat(0.5f));
    // Within one send the behaviours answer in the order they were added. Clockwork declares
    // neither operation and is passed over without an error; an error arises only when no
    // behaviour answers, as with "Nobody" below.
    EXPECT_EQ(*journal, (std::vector<std::string>{"a:Count 3", "b:Count 3", "a:Amount 0.500000", "b:Amount 0.500000"}));
    target.send("Nobody");
    EXPECT_EQ(world.log().contentErrors(), 1u);
    world.log().clear();
}

} // namespace
} // namespace tb::test
