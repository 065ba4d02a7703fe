/*
 * Drives an animation controller through small graphs built in place and checks when it changes
 * state, what a change consumes and how far the clips have played. A test builds a graph, hands it
 * over with setGraph, sets parameters, then steps time and reads the state back, so a parameter
 * must be set before the step that is to judge it. The default step is 1/16 s: four steps of a 1 s
 * clip give a normalized time of 0.25. Several tests run a table of cases on one controller and
 * rely on setGraph to clear what the previous case left behind.
 */
#include "AnimKit.hpp"

#include <functional>

namespace tb::test {
namespace {

class AnimTransitionTest : public AnimFixture {};

// Follows two triggers through one graph. Punch can be used at once from the entry state, Taunt
// has to wait until Jab is reached, and the difference shows that a trigger is cleared by the
// transition that uses it and not by the passing of a step.
TEST_F(AnimTransitionTest, TriggerFiresOnceAndIsConsumed)
{
    // "Taunt" only leads anywhere from "Jab": set in "Idle" it waits there until used.
    anim.setGraph(AnimGraphBuilder("fighter")
                      .trigger("Punch")
                      .trigger("Taunt")
                      .state("Idle", clip("idle", 1.0f, true))
                      .state("Jab", clip("jab", 0.25f))
                      .state("Taunt", clip("taunt", 1.0f, true))
                      .transition("Idle", "Jab").whenTrigger("Punch")
                      .transition("Jab", "Idle").exitTime(1.0f)
                      .transition("Jab", "Taunt").whenTrigger("Taunt")
                      .build());
    anim.setTrigger("Taunt");
    step(3);
    EXPECT_EQ(stateName(), "Idle");
    EXPECT_TRUE(anim.getBool("Taunt")) << "a trigger no transition uses stays set";

    // Setting a trigger twice before a step leaves one pending use, not two: it acts as a flag,
    // not a counter. The step takes Idle to Jab and clears Punch, while Taunt, which that
    // transition does not test, stays set.
    anim.setTrigger("Punch");
    anim.setTrigger("Punch");
    step();
    EXPECT_EQ(stateName(), "Jab");
    EXPECT_FALSE(anim.getBool("Punch"));
    EXPECT_TRUE(anim.getBool("Taunt"));
    // Nothing is set before this step. Jab is at most two of its four frames in, so its exit time
    // cannot be what ends it; the waiting Taunt is.
    step();
    EXPECT_EQ(stateName(), "Taunt") << "one transition a step: the waiting trigger fires next";
    EXPECT_FALSE(anim.getBool("Taunt"));

    // With both triggers used up, the exit time is the one way out of Jab. Its 0.25 s at 1/16 s a
    // step are the four frames.
    anim.play("Jab");
    step(8); // Jab ends after 4 frames; a second Punch would have taken it again
    EXPECT_EQ(stateName(), "Idle");

    // A trigger withdrawn before a step has seen it leaves no trace, although the transition from
    // Idle to Jab would have fired on it.
    anim.setTrigger("Punch");
    anim.resetTrigger("Punch");
    step();
    EXPECT_EQ(stateName(), "Idle");
}

// Runs one transition from A to B under a different condition per case and takes a single step, so
// the state name alone tells whether the condition held. The comparisons are also tried at the
// exact limit, where greater and less must both refuse.
TEST_F(AnimTransitionTest, EachConditionKind)
{
    // One row: condition is applied to the builder before the graph exists, set is applied to the
    // controller after the graph is assigned, and fires is whether one step must reach B.
    struct Case {
        const char* name;
        std::function<void(AnimGraphBuilder&)> condition;
        std::function<void(Animator&)> set;
        bool fires;
    };
    // Rows with an empty setter rest on the declared defaults. Flag starts false, so "bool not
    // true" stays in A and "bool false" fires without anyone setting it. The last two rows use the
    // same pair of conditions and differ in Flag alone, which shows that conditions on one
    // transition are joined by "and".
    const std::vector<Case> cases = {
        {"trigger set", [](auto& b) { b.whenTrigger("Go"); }, [](Animator& a) { a.setTrigger("Go"); }, true},
        {"trigger unset", [](auto& b) { b.whenTrigger("Go"); }, [](Animator&) {}, false},
        {"bool true", [](auto& b) { b.whenTrue("Flag"); }, [](Animator& a) { a.setBool("Flag", true); }, true},
        {"bool not true", [](auto& b) { b.whenTrue("Flag"); }, [](Animator&) {}, false},
        {"bool false", [](auto& b) { b.whenFalse("Flag"); }, [](Animator&) {}, true},
        {"bool not false", [](auto& b) { b.whenFalse("Flag"); }, [](Animator& a) { a.setBool("Flag", true); }, false},
        {"int equals", [](auto& b) { b.whenEquals("Count", 2); }, [](Animator& a) { a.setInteger("Count", 2); }, true},
        {"int differs", [](auto& b) { b.whenEquals("Count", 2); }, [](Animator& a) { a.setInteger("Count", 3); }, false},
        {"int greater", [](auto& b) { b.whenGreater("Count", 1); }, [](Animator& a) { a.setInteger("Count", 2); }, true},
        {"int greater is strict", [](auto& b) { b.whenGreater("Count", 1); }, [](Animator& a) { a.setInteger("Count", 1); }, false},
        {"int less", [](auto& b) { b.whenLess("Count", 1); }, [](Animator& a) { a.setInteger("Count", 0); }, true},
        {"int less is strict", [](auto& b) { b.whenLess("Count", 1); }, [](Animator& a) { a.setInteger("Count", 1); }, false},
        {"float greater", [](auto& b) { b.whenGreater("Amount", 0.5f); }, [](Animator& a) { a.setFloat("Amount", 0.6f); }, true},
        {"float greater is strict", [](auto& b) { b.whenGreater("Amount", 0.5f); }, [](Animator& a) { a.setFloat("Amount", 0.5f); }, false},
        {"float less", [](auto& b) { b.whenLess("Amount", 0.5f); }, [](Animator& a) { a.setFloat("Amount", 0.4f); }, true},
        {"float less is strict", [](auto& b) { b.whenLess("Amount", 0.5f); }, [](Animator& a) { a.setFloat("Amount", 0.5f); }, false},
        {"all conditions hold", [](auto& b) { b.whenTrigger("Go").whenTrue("Flag"); },
         [](Animator& a) { a.setTrigger("Go"); a.setBool("Flag", true); }, true},
        {"one condition fails", [](auto& b) { b.whenTrigger("Go").whenTrue("Flag"); },
         [](Animator& a) { a.setTrigger("Go"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimGraphBuilder b("conditions");
        // The four parameters are declared in every graph, whichever one the row tests, so that a
        // setter or the read of Go below does not meet an unknown name.
        b.trigger("Go").boolParam("Flag").intParam("Count").floatParam("Amount");
        b.state("A", clip("a", 1.0f, true)).state("B", clip("b", 1.0f, true)).transition("A", "B");
        // Conditions attach to the transition declared last, so this has to come after
        // transition("A", "B") and before build.
        c.condition(b);
        anim.setGraph(b.build());
        c.set(anim);
        // Read before the step, because the step may clear it. In "one condition fails" Go is set
        // and the transition does not fire, so true && !false expects it still set; in "all
        // conditions hold" true && !true expects it cleared.
        const bool triggerWasSet = anim.getBool("Go");
        step();
        EXPECT_EQ(stateName(), c.fires ? "B" : "A");
        EXPECT_EQ(anim.getBool("Go"), triggerWasSet && !c.fires) << "only a transition that fires consumes its trigger";
    }
}

// Checks the moment of leaving to a fraction of a frame. The time played in A is not read directly
// but worked out as the total time stepped minus the time B has already played.
TEST_F(AnimTransitionTest, ExitTimeFiresAtItsPassAndThePlayGoesOnInTheNextState)
{
    // Exit times are in passes of the clip. As A lasts 1 s, they are seconds here too, and a value
    // above 1 counts from entering the state: 1.5 leaves halfway through the second pass, not at
    // the first 0.5.
    struct Case {
        const char* name;
        float exitTime;
        bool ready;          // the condition "Ready" holds from the start
        double readyAfter;   // otherwise it turns true after this many seconds
        double leavesAt;     // seconds of play in "A" (1 s looping) when it hands over
    };
    // In the last row the pass at 0.25 goes by while Ready is still false. Ready turns true at the
    // first frame boundary from 0.5 s on, which is 0.5625, and the transition then waits for 1.25
    // instead of firing late.
    const Case cases[] = {
        {"mid clip", 0.5f, true, 0.0, 0.5},
        {"past one pass, once", 1.5f, true, 0.0, 1.5},
        {"at the start", 0.0f, true, 0.0, 0.0},
        {"condition late: waits for the next pass", 0.25f, false, 0.5, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anim.setGraph(AnimGraphBuilder("exit")
                          .boolParam("Ready", c.ready)
                          .state("A", clip("a", 1.0f, true))
                          .state("B", clip("b", 10.0f, true))
                          .transition("A", "B").exitTime(c.exitTime).whenTrue("Ready")
                          .build());
        // 3/32 is exact in binary, so adding it up brings no rounding error into elapsed.
        const double dt = 3.0 / 32.0; // crossings fall inside frames
        double elapsed = 0.0;
        // The limit of 3 s ends the loop when the transition fails to fire; the assertion after it
        // then reports the state instead of the test hanging.
        while (stateName() == "A" && elapsed < 3.0) {
            if (!c.ready && elapsed >= c.readyAfter)
                anim.setBool("Ready", true);
            step(1, dt);
            elapsed += dt;
        }
        // B's clip lasts 10 s, so its normalized time times 10 is the seconds spent in B. For "mid
        // clip" the sixth frame ends at 0.5625, B has played 0.0625 of it, and the difference is
        // 0.5. For "at the start" the whole first frame belongs to B and the difference is 0.
        ASSERT_EQ(stateName(), "B");
        // The rest of the frame after the crossing played in B.
        EXPECT_NEAR(elapsed - normalized() * 10.0, c.leavesAt, 1e-4);
    }
}

// Both halves use the same graph apart from the self-transition flag. The graph offers two rivals
// for the trigger Go, then holds the condition Down true, so that the any-state transition to Fall
// would be taken again on each step if it were allowed to leave Fall for itself.
TEST_F(AnimTransitionTest, AnyStateGoesFirstAndReentersItselfOnlyWhenAllowed)
{
    for (bool allowSelf : {false, true}) {
        SCOPED_TRACE(allowSelf ? "may re-enter" : "may not re-enter");
        AnimGraphBuilder b("any");
        b.trigger("Go").boolParam("Down");
        b.state("A", clip("a", 1.0f, true)).state("B", clip("b", 1.0f, true)).state("Fall", clip("fall", 1.0f, true));
        // Declared before the any-state transitions on purpose: if declaration order decided, Go
        // would lead to B.
        b.transition("A", "B").whenTrigger("Go");
        b.fromAnyState("Fall").whenTrigger("Go");
        b.fromAnyState("Fall").whenTrue("Down").canTransitionToSelf(allowSelf);
        anim.setGraph(b.build());

        anim.setTrigger("Go");
        step();
        EXPECT_EQ(stateName(), "Fall") << "any-state transitions are checked first";

        // Down is a bool, so unlike a trigger it is not used up and stays true for the four steps.
        anim.setBool("Down", true);
        step(4);
        // Both settings end in Fall, so the name cannot tell them apart; the time can. Entering
        // took one step and four follow: played on, that is 5/16 = 0.3125, restarted on each step
        // it is 1/16 = 0.0625.
        EXPECT_EQ(stateName(), "Fall");
        // Re-entered every frame it restarts and plays one frame; otherwise it plays on.
        EXPECT_NEAR(normalized(), allowSelf ? kStep : 5 * kStep, 1e-6);
    }
}

// Samples a 0.5 s blend at four even points. The two weights add up to 1 at each of them, and at
// the end the outgoing clip is gone, not merely weightless.
TEST_F(AnimTransitionTest, BlendWeightRisesOverTheBlendSeconds)
{
    // Built by hand instead of with the clip helper because the frame rate and the odd length are
    // read back at the end.
    const auto jab = AnimClipBuilder("jab", 0.8f).frameRate(30.0f).loop().build();
    anim.setGraph(AnimGraphBuilder("blend")
                      .trigger("Go")
                      .state("Idle", clip("idle", 1.0f, true))
                      .state("Jab", jab)
                      .transition("Idle", "Jab").whenTrigger("Go").blend(0.5f)
                      .build());
    anim.setTrigger("Go");
    // Two steps are 0.125 s, a quarter of the 0.5 s blend, so the weight grows by 0.25 a round. At
    // 1.0 the transition is over in that same step.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float w : expected) {
        step(2); // 0.125 s
        SCOPED_TRACE(w);
        EXPECT_EQ(stateName(), "Jab") << "the state being entered is current from the start";
        EXPECT_NEAR(anim.currentClip().weight, w, 1e-5);
        EXPECT_EQ(anim.inTransition(), w < 1.0f);
        EXPECT_NEAR(anim.outgoingClip().weight, 1.0f - w, 1e-5);
        EXPECT_EQ(anim.outgoingClip().clip != nullptr, w < 1.0f);
    }
    const AnimClipInfo info = anim.currentClip();
    EXPECT_EQ(info.clip, jab);
    EXPECT_FLOAT_EQ(info.length(), 0.8f);
    EXPECT_FLOAT_EQ(info.frameRate(), 30.0f);
}

// Shows which transitions are open during a blend. Going to Reel cuts the blend from A to B short,
// and the new blend starts from B, the state being entered, not from A.
TEST_F(AnimTransitionTest, AnyStateInterruptsABlendFromTheIncomingState)
{
    anim.setGraph(AnimGraphBuilder("interrupt")
                      .trigger("Go")
                      .trigger("Hit")
                      .state("A", clip("a", 1.0f, true))
                      .state("B", clip("b", 1.0f, true))
                      .state("Reel", clip("reel", 1.0f, true))
                      .transition("A", "B").whenTrigger("Go").blend(1.0f)
                      .transition("B", "A").whenTrigger("Go")
                      .fromAnyState("Reel").whenTrigger("Hit").blend(0.5f)
                      .build());
    anim.setTrigger("Go");
    // 0.125 s into a blend of 1 s, so it is still far from done when both triggers are set.
    step(2);
    anim.setTrigger("Go"); // B's own transitions wait for the blend to end
    anim.setTrigger("Hit");
    step();
    EXPECT_EQ(stateName(), "Reel");
    // Had the blend out of A been kept, this would be "a". The new blend has run for one step of
    // its 0.5 s, which gives a weight of 0.0625 / 0.5 = 0.125.
    EXPECT_EQ(anim.outgoingClip().clip->name(), "b");
    EXPECT_NEAR(anim.currentClip().weight, kStep / 0.5, 1e-5);
    // Go staying set proves that B's transition to A was not taken and did not use it up.
    EXPECT_TRUE(anim.getBool("Go"));
}

// State speed, controller speed and the world's time scale multiply. The state still reports its
// own speed and the clip's plain length, without the other two factors.
TEST_F(AnimTransitionTest, SpeedsScaleTheStateTime)
{
    struct Case {
        float stateSpeed;
        float controllerSpeed;
        float timeScale;
        float normalizedAfterOneSecond; // of a 2 s looping clip
    };
    // After 1 s the normalized time is the product of the three factors divided by the 2 s length.
    // In the last row that is 1.0 x 1.2 x 0.5 = 0.6 s, so 0.3; in the second it is 2 s, and the
    // result is 1.0, not wrapped to 0.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0.5f},
        {2.0f, 1.0f, 1.0f, 1.0f},
        {2.0f, 0.5f, 1.0f, 0.5f},
        {1.0f, 1.2f, 0.5f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stateSpeed << " x " << c.controllerSpeed << " x " << c.timeScale);
        anim.setGraph(AnimGraphBuilder("speeds").state("Walk", clip("walk", 2.0f, true), c.stateSpeed).build());
        // Set in each round, as the controller and the world outlive the case and would carry the
        // previous factors over.
        anim.setSpeed(c.controllerSpeed);
        world.time().setTimeScale(c.timeScale);
        step(16);
        EXPECT_NEAR(normalized(), c.normalizedAfterOneSecond, 1e-5);
        EXPECT_FLOAT_EQ(anim.currentState().speed, c.stateSpeed);
        EXPECT_FLOAT_EQ(anim.currentState().length, 2.0f);
    }
}

// Normalized time counts passes since the state was entered: 2.5 s of a 1 s clip read 2.5, neither
// wrapped to 0.5 when looping nor held at 1 when not. Code that wants the position within the clip
// has to take the fraction itself.
TEST_F(AnimTransitionTest, NormalizedTimeKeepsCountingLoopingOrNot)
{
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        anim.setGraph(AnimGraphBuilder("count").state("S", clip("s", 1.0f, loop)).build());
        step(40); // 2.5 s
        EXPECT_NEAR(normalized(), 2.5f, 1e-5);
        EXPECT_EQ(anim.currentState().loop, loop);
    }
}

// Four ways to stop a controller, of two kinds. Speed or time scale 0 is a pause that resumes
// where it was; disabling the controller or its object also holds the values while stopped, but
// starts the graph afresh when switched back on.
TEST_F(AnimTransitionTest, StoppedControllersDoNotAdvance)
{
    // toggle both stops and resumes, and must undo itself: the time scale belongs to the world
    // that later cases share.
    struct Case {
        const char* name;
        std::function<void(World&, Object&, Animator&, bool stop)> toggle;
        bool restartsOnResume; // like a fresh graph: entry state, default parameters
    };
    const std::vector<Case> cases = {
        {"speed 0", [](World&, Object&, Animator& a, bool stop) { a.setSpeed(stop ? 0.0f : 1.0f); }, false},
        {"time scale 0", [](World& w, Object&, Animator&, bool stop) { w.time().setTimeScale(stop ? 0.0f : 1.0f); }, false},
        {"controller disabled", [](World&, Object&, Animator& a, bool stop) { a.setEnabled(!stop); }, true},
        {"object inactive", [](World&, Object& o, Animator&, bool stop) { o.setActive(!stop); }, true},
    };
    // One graph shared by every case's controller.
    const auto graph = AnimGraphBuilder("stop")
                           .trigger("Go")
                           .floatParam("Amount", 0.25f)
                           .state("A", AnimClipBuilder("a", 1.0f).loop().event(0.5f, "Swing").build())
                           .state("B", clip("b", 1.0f, true))
                           .transition("A", "B").whenTrigger("Go")
                           .build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh journal per case, since the objects of earlier cases stay in the scene and their
        // controllers run on.
        auto heard = std::make_shared<Listener::Journal>();
        Object& f = make(c.name);
        f.add<Listener>(heard, "l");
        Animator& a = f.add<Animator>();
        a.setGraph(graph);
        // 0.25 s in: short of the "Swing" event at 0.5, which the 16 steps below would cross if
        // time still moved.
        step(4);
        a.setFloat("Amount", 0.75f);
        c.toggle(world, f, a, true);
        // Set after stopping, to show that a trigger is accepted while stopped and waits there
        // unused.
        a.setTrigger("Go");
        step(16);
        EXPECT_EQ(a.currentState().name, "A");
        EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0.25f);
        EXPECT_TRUE(a.getBool("Go"));
        EXPECT_TRUE(heard->empty()) << "no events while stopped";

        c.toggle(world, f, a, false);
        // Read before a step is taken, so the restart has to happen in the act of switching on.
        // Amount tells the same story: back to its default 0.25, or still the 0.75 set above.
        EXPECT_FLOAT_EQ(a.currentState().normalizedTime, c.restartsOnResume ? 0.0f : 0.25f);
        EXPECT_FLOAT_EQ(a.getFloat("Amount"), c.restartsOnResume ? 0.25f : 0.75f);
        step();
        // A pause keeps the waiting Go, which now fires and leads to B. A restart has dropped it
        // with the other parameters, so the controller stays in A.
        EXPECT_EQ(a.currentState().name, c.restartsOnResume ? "A" : "B");
    }
}

// Moves every parameter away from its default and leaves the entry state, then assigns the very
// same graph again. A setGraph that skipped an unchanged graph would fail here.
TEST_F(AnimTransitionTest, AssigningAGraphRestartsItWithDefaults)
{
    // The entry is named explicitly and is not the first state declared. No transition uses Go, so
    // it would stay set if assigning did not clear it.
    const auto graph = AnimGraphBuilder("reset")
                           .trigger("Go")
                           .boolParam("Flag", true)
                           .intParam("Count", 3)
                           .floatParam("Amount", 0.5f)
                           .state("A", clip("a", 1.0f, true))
                           .state("B", clip("b", 1.0f, true))
                           .entry("B")
                           .transition("B", "A").whenFalse("Flag")
                           .build();
    anim.setGraph(graph);
    EXPECT_EQ(stateName(), "B");
    anim.setBool("Flag", false);
    anim.setInteger("Count", 7);
    anim.setFloat("Amount", 2.0f);
    anim.setTrigger("Go");
    step(5);
    ASSERT_EQ(stateName(), "A");

    anim.setGraph(graph);
    EXPECT_EQ(stateName(), "B");
    EXPECT_FLOAT_EQ(normalized(), 0.0f);
    EXPECT_FALSE(anim.inTransition());
    EXPECT_TRUE(anim.getBool("Flag"));
    EXPECT_EQ(anim.getInteger("Count"), 3);
    EXPECT_FLOAT_EQ(anim.getFloat("Amount"), 0.5f);
    EXPECT_FALSE(anim.getBool("Go"));

    // A different graph replaces the old one at once: its entry state is current before a step is
    // taken.
    anim.setGraph(AnimGraphBuilder("other").state("Solo", clip("solo", 1.0f)).build());
    EXPECT_EQ(stateName(), "Solo");
}

// Calls play in the middle of a blend, which it must drop as well: the state, start position and
// full weight are in place right after the call, with no step between.
TEST_F(AnimTransitionTest, PlayJumpsWithoutABlend)
{
    anim.setGraph(AnimGraphBuilder("play")
                      .trigger("Go")
                      .state("A", clip("a", 1.0f, true))
                      .state("B", clip("b", 2.0f, true))
                      .transition("A", "B").whenTrigger("Go").blend(0.5f)
                      .build());
    anim.setTrigger("Go");
    step();
    ASSERT_TRUE(anim.inTransition());
    // The second argument is the normalized start, here 0.5 of a 1 s clip.
    anim.play("A", 0.5f);
    EXPECT_EQ(stateName(), "A");
    EXPECT_FLOAT_EQ(normalized(), 0.5f);
    EXPECT_FALSE(anim.inTransition());
    EXPECT_FLOAT_EQ(anim.currentClip().weight, 1.0f);
    EXPECT_FALSE(anim.currentState().isName("B"));
    EXPECT_TRUE(anim.currentState().isName("A"));
}

// A mistaken name or parameter kind is reported as a content error that names the graph and the
// culprit, and the controller carries on in its state with its values intact.
TEST_F(AnimTransitionTest, NamesTheGraphLacksAreContentErrors)
{
    struct Case {
        const char* name;
        std::function<void(Animator&)> act;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"set unknown parameter", [](Animator& a) { a.setFloat("Attackin", 1.0f); },
         "Animator graph 'names' has no parameter 'Attackin'"},
        {"read unknown parameter", [](Animator& a) { (void)a.getBool("Dodge"); },
         "Animator graph 'names' has no parameter 'Dodge'"},
        {"wrong kind", [](Animator& a) { a.setBool("Style", true); },
         "Animator graph 'names' parameter 'Style' is a float, not a bool"},
        {"trigger set as bool", [](Animator& a) { a.setBool("Hit", true); },
         "Animator graph 'names' parameter 'Hit' is a trigger, not a bool"},
        {"unknown state", [](Animator& a) { a.play("JPBOM_Y"); }, "Animator graph 'names' has no state 'JPBOM_Y'"},
    };
    // The graph holds one trigger and one float, so the table can miss by name as well as by kind.
    anim.setGraph(AnimGraphBuilder("names")
                      .trigger("Hit")
                      .floatParam("Style", 2.0f)
                      .state("Locomotion", clip("loco", 1.0f, true))
                      .build());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(anim);
        expectContentErrors({c.error});
    }
    EXPECT_FLOAT_EQ(anim.getFloat("Style"), 2.0f) << "a failed call changes nothing";
    EXPECT_EQ(stateName(), "Locomotion");

    // Without a graph there is no graph name to report, so the message names the object and the
    // parameter asked for.
    Animator& bare = make("bare").add<Animator>();
    bare.setTrigger("Hit");
    expectContentErrors({"Animator on 'bare' has no graph; give it one with setGraph before using 'Hit'"});
}

} // namespace
} // namespace tb::test
