/*
 * Checks when and to whom an animator raises the events placed in its clips. A test assigns a
 * graph to the fixture's figure, advances frames of fixed length and compares what listeners wrote
 * to a journal with the expected lines in order. The listeners on that figure share one journal,
 * so the order between receivers shows as well as the order in time. Later tests change the
 * receivers or the playing state while a clip runs, or copy a whole object, and look at who hears
 * the next events.
 */
#include "AnimKit.hpp"

#include "platform/Scene.hpp"

#include <algorithm>

namespace tb::test {
namespace {

class AnimEventTest : public AnimFixture {
protected:
    // Must be declared before the listener, whose initializer takes this pointer.
    std::shared_ptr<Listener::Journal> heard = std::make_shared<Listener::Journal>();
    Listener& listener = figure.add<Listener>(heard, "l");

    // Replaces the graph with a single state "S" and no transitions, so nothing but the clip's own
    // length and loop flag affects the timing. Assigning it starts the clip from 0, which lets a
    // table loop call it again for each case.
    void playOnly(std::shared_ptr<const AnimClip> c)
    {
        anim.setGraph(AnimGraphBuilder("events").state("S", std::move(c)).build());
    }
    long heardCount(const std::string& line) const { return std::count(heard->begin(), heard->end(), line); }
};

TEST_F(AnimEventTest, EventsFireInTheFrameThatReachesTheirTime)
{
    struct Case {
        double dt;
        float eventTime;
        // With 1/16 s frames, 8 frames sum to 0.5 and 9 to 0.5625, so an event at 0.53 waits for
        // frame 9.
        int frame; // 1-based frame in which it is heard
    };
    const Case cases[] = {
        {1.0 / 16, 0.0f, 1},  // the first frame of a state includes its start
        {1.0 / 16, 0.5f, 8},  // reached exactly at the end of frame 8
        {1.0 / 16, 0.53f, 9},
        {1.0 / 16, 1.0f, 16}, // the last instant of a one-shot clip
        {1.0 / 60, 0.5f, 30}, // frame sums that miss 0.5 by a rounding hair still count
        {0.1, 0.3f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << ", event at " << c.eventTime);
        // The journal outlives the case, so the previous case's line has to go or the search below
        // would stop before its first frame.
        heard->clear();
        playOnly(AnimClipBuilder("clip", 1.0f).event(c.eventTime, "Swing").build());
        // Stays 0 when nothing is heard, which no case expects, so a missing event fails the
        // comparison.
        int firstHeard = 0;
        // 80 frames outlast the 1 s clip even at 1/60 s, where they cover 1.33 s.
        for (int frame = 1; frame <= 80 && heard->empty(); ++frame) {
            step(1, c.dt);
            if (!heard->empty())
                firstHeard = frame;
        }
        EXPECT_EQ(firstHeard, c.frame);
        // Runs well past the clip's end: a clip holding its last instant must not raise an event
        // at 1.0 again.
        step(80, c.dt);
        EXPECT_EQ(heard->size(), 1u) << "a one-shot clip raises each event once";
    }
}

TEST_F(AnimEventTest, LoopingClipRaisesEachEventOncePerPass)
{
    // 0.5 s loop; 3/32 s frames cross the wrap inside a frame.
    playOnly(AnimClipBuilder("loop", 0.5f).loop().event(0.4f, "Note", OpArg::ofString("late"))
                 .event(0.1f, "Note", OpArg::ofString("early")).event(0.5f, "Note", OpArg::ofString("end"))
                 .build());
    // The events were added out of order and are expected by time. The one at 0.5 sits on the
    // loop's end and belongs to the pass that finishes there, so it comes before the next "early".
    // The sixth "end" falls on exactly 3 s and is still heard in the last frame.
    step(32, 3.0 / 32.0); // 3 s: six passes
    std::vector<std::string> expected;
    for (int pass = 0; pass < 6; ++pass)
        for (const char* name : {"l:Note early", "l:Note late", "l:Note end"})
            expected.push_back(name);
    EXPECT_EQ(*heard, expected);
}

TEST_F(AnimEventTest, OneBigStepRaisesEventsOncePerLoopPassed)
{
    playOnly(AnimClipBuilder("quick", 0.25f).loop().event(0.05f, "Hit", OpArg::ofInt(1)).event(0.2f, "Hit", OpArg::ofInt(2)).build());
    // Speed scales the frame: 0.1 s at speed 10 is 1 s of clip, and 1 / 0.25 gives four passes
    // with two events each.
    anim.setSpeed(10.0f);
    step(1, 0.1); // one second of clip time: four loops
    EXPECT_EQ(*heard, (std::vector<std::string>{"l:Hit 1", "l:Hit 2", "l:Hit 1", "l:Hit 2", "l:Hit 1", "l:Hit 2",
                                                "l:Hit 1", "l:Hit 2"}));
}

TEST_F(AnimEventTest, EveryBehaviourDeclaringTheOperationHearsItWithItsArgument)
{
    // Declares no operations of its own, so it must be passed over without an error while its
    // neighbours are served.
    struct Deaf : Behaviour {};
    figure.add<Deaf>();
    figure.add<Listener>(heard, "m");
    playOnly(AnimClipBuilder("args", 1.0f)
                 .event(0.1f, "Hit", OpArg::ofInt(3))
                 .event(0.2f, "Power", OpArg::ofFloat(4.5f))
                 .event(0.3f, "Note", OpArg::ofString("LeftHand"))
                 .event(0.4f, "Swing")
                 .build());
    // 0.5 s, enough to pass the last event at 0.4. Each event goes to its receivers in the order
    // they were added, "l" before "m", before the next event is raised.
    step(8);
    EXPECT_EQ(*heard, (std::vector<std::string>{"l:Hit 3", "m:Hit 3", "l:Power 4.500000", "m:Power 4.500000",
                                                "l:Note LeftHand", "m:Note LeftHand", "l:Swing", "m:Swing"}));
}

TEST_F(AnimEventTest, EventsOfBothClipsInABlendComeInTimeOrder)
{
    // A hands over at 0.8 and keeps playing while it blends out; B starts at the hand-over.
    anim.setGraph(AnimGraphBuilder("order")
                      .state("A", AnimClipBuilder("a", 1.0f).event(0.85f, "Note", OpArg::ofString("a late")).build())
                      .state("B", AnimClipBuilder("b", 1.0f).event(0.02f, "Note", OpArg::ofString("b early")).build())
                      .transition("A", "B").exitTime(0.8f).blend(0.3f)
                      .build());
    anim.play("A", 0.78f);
    // Both events fall in this one frame. Going through the clips one after the other, A first,
    // would journal them the wrong way round.
    step(1, 0.1); // A reaches 0.8 after 0.02 s, then both play: b early at +0.04, a late at +0.07
    EXPECT_EQ(*heard, (std::vector<std::string>{"l:Note b early", "l:Note a late"}));
}

TEST_F(AnimEventTest, AnEventNoBehaviourDeclaresIsAContentError)
{
    playOnly(AnimClipBuilder("typo", 1.0f).event(0.1f, "HitReakt", OpArg::ofInt(1)).event(0.2f, "Swing").build());
    // 0.25 s passes both events, and the one-shot clip raises the unknown one a single time, so
    // exactly one error is expected.
    step(4);
    expectContentErrors({"Animator graph 'events' clip 'typo' raises 'HitReakt', but no behaviour on 'figure' "
                         "declares it; add it to an operations table or drop the event"});
    EXPECT_EQ(*heard, (std::vector<std::string>{"l:Swing"})) << "the other events still reach their receivers";
}

TEST_F(AnimEventTest, ReceiversFollowTheObjectsBehaviours)
{
    playOnly(AnimClipBuilder("loop", 0.25f).loop().event(0.1f, "Swing").build());
    // Four frames of 1/16 s make one 0.25 s pass, so each block of four adds one "Swing" per
    // current receiver.
    step(4); // one pass
    Listener& late = figure.add<Listener>(heard, "late");
    step(4);
    // The journal is shared, so the lines "l" already wrote survive it. The receivers must be
    // looked up anew here, not kept from the first pass.
    scene().destroy(listener);
    step(4);
    EXPECT_EQ(*heard, (std::vector<std::string>{"l:Swing", "l:Swing", "late:Swing", "late:Swing"}));
    (void)late;
}

TEST_F(AnimEventTest, AHandlerThatJumpsDropsTheRestOfTheStep)
{
    struct Jumper : Behaviour {
        static void declare(Operations& ops) { ops.on("Jump", &Jumper::Jump); }
        void Jump() { object().get<Animator>()->play("B"); }
    };
    figure.add<Jumper>();
    anim.setGraph(AnimGraphBuilder("jump")
                      .state("A", AnimClipBuilder("a", 1.0f).event(0.03f, "Jump").event(0.05f, "Note", OpArg::ofString("a")).build())
                      .state("B", AnimClipBuilder("b", 1.0f).event(0.05f, "Note", OpArg::ofString("b")).build())
                      .build());
    // One frame of 0.0625 s would reach both of A's events. The jump at 0.03 replaces the state,
    // so the note at 0.05 is dropped and B has not reached its own note yet.
    step();
    EXPECT_TRUE(heard->empty());
    EXPECT_EQ(stateName(), "B");
    step(1);
    EXPECT_EQ(*heard, (std::vector<std::string>{"l:Note b"}));
}

TEST_F(AnimEventTest, ACopyOfATemplateRaisesEventsOnItsOwnBehaviours)
{
    Object& templ = make("template");
    // Uses the default constructor, so this listener has a journal of its own and the test counts
    // with its heard member instead.
    Listener& original = templ.add<Listener>();
    templ.add<Animator>().setGraph(
        AnimGraphBuilder("copy").state("S", AnimClipBuilder("s", 0.25f).loop().event(0.1f, "Swing").build()).build());
    step(4); // the template's controller has found its receivers
    ASSERT_EQ(original.heard, 1);
    templ.setActive(false);
    // Taken after the template is switched off, so the difference below comes from the copy alone.
    const std::size_t before = world.animation().controllerCount();

    Object& copy = scene().instantiate(templ);
    copy.setActive(true);
    EXPECT_EQ(world.animation().controllerCount(), before + 1);
    step(4);
    EXPECT_EQ(original.heard, 1);
    // The copy carries over the template's count of 1 and adds one event of its own, while the
    // template's count stays at 1.
    EXPECT_EQ(copy.get<Listener>()->heard, 2);

    copy.destroy();
    // Destruction is completed by a frame, so the count is compared only after one has run.
    step();
    EXPECT_EQ(world.animation().controllerCount(), before);
}

} // namespace
} // namespace tb::test
