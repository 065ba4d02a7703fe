/*
 * Builds animation graphs with AnimGraphBuilder and checks what the built graph reports, plays and
 * finds by name. A mistake in authoring does not stop build(): it is kept in the graph's
 * problems(), and setGraph() on the Animator writes it to the world's log as a content error while
 * the rest of the graph plays on. The playing tests then count frames of 1/16 s against clip
 * lengths and exit times. The name test needs no world and asks the graph alone.
 */
#include "AnimKit.hpp"

#include <functional>

namespace tb::test {
namespace {

class AnimGraphTest : public AnimFixture {
protected:
    // The base class is constructed first, so figure already exists here and already carries its
    // Animator when the Listener joins it.
    Listener& listener = figure.add<Listener>();
};

TEST_F(AnimGraphTest, AuthoringMistakesAreReportedWhenTheGraphIsAssigned)
{
    struct Case {
        const char* name;
        // Runs after the valid part is declared, so a case adds just its own mistake.
        std::function<void(AnimGraphBuilder&)> author; // on top of states "A" and "B" and float "Amount"
        // Expected twice, word for word: as the graph's only problem and as the only content error
        // in the log.
        std::string error;
    };
    const std::vector<Case> cases = {
        {"unknown target state", [](auto& b) { b.transition("A", "JPBOM_Y").whenGreater("Amount", 0.0f); },
         "Animator graph 'g' has no state 'JPBOM_Y' (transition 'A' -> 'JPBOM_Y')"},
        {"unknown source state", [](auto& b) { b.transition("Z", "B").exitTime(1.0f); },
         "Animator graph 'g' has no state 'Z' (transition 'Z' -> 'B')"},
        {"unknown parameter", [](auto& b) { b.fromAnyState("B").whenTrigger("Hitt"); },
         "Animator graph 'g' has no parameter 'Hitt' (transition 'any state' -> 'B')"},
        {"condition of the wrong kind", [](auto& b) { b.transition("A", "B").whenTrue("Amount"); },
         "Animator graph 'g' transition 'A' -> 'B' tests 'Amount' as a bool, but it is a float parameter"},
        {"no condition and no exit time", [](auto& b) { b.transition("A", "B"); },
         "Animator graph 'g' transition 'A' -> 'B' has neither a condition nor an exit time; give it one"},
        {"condition before any transition", [](auto& b) { b.whenTrigger("Go"); },
         "Animator graph 'g' sets a condition before any transition; add transition() or fromAnyState() first"},
        {"unknown entry", [](auto& b) { b.entry("Start"); }, "Animator graph 'g' has no state 'Start' for its entry"},
        {"state twice", [](auto& b) { b.state("A", nullptr); }, "Animator graph 'g' declares state 'A' twice; rename one"},
        {"parameter twice", [](auto& b) { b.intParam("Amount"); },
         "Animator graph 'g' declares parameter 'Amount' twice; keep one"},
        {"curve without its parameter",
         [](auto& b) { b.state("C", AnimClipBuilder("jab", 1.0f).curve("Attacking", {{0.0f, 1.0f}}).build()); },
         "Animator graph 'g' has no float parameter 'Attacking' for the curve of clip 'jab'; add floatParam(\"Attacking\")"},
        {"clip of no length", [](auto& b) { b.state("C", AnimClipBuilder("flat", 0.0f).build()); },
         "Animator graph 'g': Clip 'flat' has a length of 0.0 s; give it a length above 0"},
        {"event past the clip's end", [](auto& b) { b.state("C", AnimClipBuilder("jab", 0.5f).event(0.75f, "Swing").build()); },
         "Animator graph 'g': Clip 'jab' has event 'Swing' at 0.75 s, outside its length of 0.5 s; move it into the clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimGraphBuilder b("g");
        b.floatParam("Amount").state("A", clip("a", 1.0f, true)).state("B", clip("b", 1.0f, true));
        c.author(b);
        const auto graph = b.build();
        // Comparing whole lists also rules out follow-on reports: one mistake must give exactly
        // one message.
        EXPECT_EQ(graph->problems(), (std::vector<std::string>{c.error}));
        anim.setGraph(graph);
        // Counts the errors as well as looking for the text, then clears the log so that the next
        // case starts from zero.
        expectContentErrors({c.error});
        EXPECT_EQ(stateName(), "A") << "the rest of the graph still plays";
        step();
    }
}

TEST_F(AnimGraphTest, ABrokenTransitionNeverFires)
{
    // The first transition tests a float as a bool. If it were reduced to its exit time, it would
    // fire at half of clip "a"; the second, sound one waits for the whole clip.
    anim.setGraph(AnimGraphBuilder("broken")
                      .floatParam("Amount")
                      .state("A", clip("a", 0.25f))
                      .state("B", clip("b", 1.0f))
                      .transition("A", "B").exitTime(0.5f).whenTrue("Amount")
                      .transition("A", "B").exitTime(1.0f)
                      .build());
    // Drops the error that assigning the graph has just logged for the float tested as a bool.
    world.log().clear();
    // Three frames cover 3/16 s, which is 0.75 of the 0.25 s clip: past the exit time of 0.5 but
    // short of 1.0. Two more frames make 5/16 s, so the second transition is due.
    step(3);
    EXPECT_EQ(stateName(), "A");
    step(2);
    EXPECT_EQ(stateName(), "B");
}

TEST_F(AnimGraphTest, EmptyStatesAndStateLoopOverrides)
{
    // The clip itself does not loop; the state below asks for looping through its last argument.
    const auto once = clip("once", 0.5f, false);
    anim.setGraph(AnimGraphBuilder("flags")
                      .trigger("Go")
                      .state("Wait", nullptr)
                      .state("Looped", once, 1.0f, true)
                      .transition("Wait", "Looped").exitTime(1.0f)
                      .build());
    EXPECT_FLOAT_EQ(anim.currentState().length, 1.0f) << "an empty state counts one second";
    EXPECT_EQ(anim.currentClip().clip, nullptr);
    // Sixteen frames of 1/16 s make the one second that an empty state counts, so the exit time of
    // 1.0 is reached.
    step(16);
    EXPECT_EQ(stateName(), "Looped");
    EXPECT_TRUE(anim.currentState().loop);
    // The override belongs to the state: the clip, which other states may share, is left as it was
    // built.
    EXPECT_FALSE(once->loop());
}

} // namespace
} // namespace tb::test

namespace tb::test {
namespace {

// Names alike in length and in their first and last letters are still told apart, and a name
// the graph lacks is found nowhere, whatever it shares with the graph's names.
TEST(AnimGraphNames, LookUpTellsApartNamesOfTheSameShape)
{
    // "Hit", "Hat" and "Hot" share length and outer letters, as do "Punch" and "Pinch", and
    // "Style" and "Sta_e". A lookup that compared only those would return the wrong index.
    const std::vector<std::string> names = {"Hit", "Hat", "HitID", "Hot", "X", "Y", "Punch", "Pinch", "Style", "Sta_e"};
    AnimGraphBuilder b("names");
    for (const std::string& n : names)
        b.floatParam(n);
    const std::shared_ptr<const AnimGraph> g = b.build();
    // A parameter's index is its place in the order of declaration, so "Hit" is 0 and "Hot" is 3.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(g->findParameter(names[i]), static_cast<int>(i)) << names[i];
    // Near misses: "Hut" and "Stale" have the shape of declared names, "Punc" is the start of one,
    // and "HitId" differs from "HitID" only in case.
    for (std::string_view missing : {"Hut", "Z", "", "Paunch", "Punc", "HitId", "Stale"})
        EXPECT_EQ(g->findParameter(missing), -1) << missing;
}

} // namespace
} // namespace tb::test
