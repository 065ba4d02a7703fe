/*
 * Checks when the frame loop calls a behaviour's callbacks, by having probes write lines such as
 * "p:update" to a shared journal that is then compared with an expected list. A test makes
 * objects, adds probes, advances the world with frames(count, seconds) and reads the lines of one
 * label through of(), or walks the whole journal where the order between labels matters. Lines
 * pile up until cleared, so a test about later events clears the journal first. Frame lengths are
 * picked against the 0.02 s fixed step, so that fixed steps are either counted on purpose or kept
 * out of the comparison.
 */
#include "support/Probe.hpp"
#include "support/WorldFixture.hpp"

#include <algorithm>
#include <functional>
#include <map>

namespace tb::test {
namespace {

using Journal = Probe::Journal;

class FrameTest : public WorldFixture {
protected:
    // Shared ownership, because this member is destroyed before the WorldFixture base; a probe
    // holding its own copy can still write while the world is torn down.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    // Lower orders run first; probes with equal orders run in the order they were made.
    Probe& probe(Object& o, const std::string& label, int order = 0) { return o.add<Probe>(journal, label, order); }

    // The journal lines of one label, with that label stripped; fixed steps (which depend on
    // how frame times add up to 0.02 s) only when asked for.
    std::vector<std::string> of(const std::string& label, bool withFixed = false) const
    {
        std::vector<std::string> out;
        // The colon is part of the match, so label "p" does not pick up lines of a label that
        // merely begins with p. For "p:update" the cut is at 1 + 1 = 2, which leaves "update".
        for (const auto& line : *journal)
            if (line.rfind(label + ":", 0) == 0 && (withFixed || !line.ends_with(":fixed")))
                out.push_back(line.substr(label.size() + 1));
        return out;
    }
};

TEST_F(FrameTest, CallbacksFollowTheFrameOrder)
{
    // One frame of 1/25 s holds two fixed steps (0.04 s of game time).
    Object& o = make("o");
    probe(o, "p");
    frames(1, 0.04);
    // Awake and enable were written when the probe was added to the live object, before the frame
    // began. The frame itself contributes the rest, with start ahead of the first fixed step.
    EXPECT_EQ(of("p", true), (std::vector<std::string>{"awake", "enable", "start", "fixed", "fixed", "update", "late"}));
}

TEST_F(FrameTest, LifecycleCasesTable)
{
    struct Case {
        const char* name;
        std::function<void(Object&, Probe&)> act; // done after one frame has run
        std::vector<std::string> afterwards;      // journal of the next frame plus the act
    };
    // All cases share one scene and the label "p", so an earlier case must leave its probe silent.
    // The first two leave it switched off and the third destroys it; "reactivate" leaves one
    // running and therefore has to stay last.
    const std::vector<Case> cases = {
        {"deactivate", [](Object& o, Probe&) { o.setActive(false); }, {"disable"}},
        {"disable behaviour", [](Object&, Probe& p) { p.setEnabled(false); }, {"disable"}},
        {"destroy removes at end of frame",
         [](Object& o, Probe&) { o.destroy(); },
         {"update", "late", "disable", "destroy"}},
        {"reactivate", [](Object& o, Probe&) { o.setActive(false); o.setActive(true); },
         {"disable", "enable", "update", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal->clear();
        Object& o = make(c.name);
        Probe& p = probe(o, "p");
        frames(1, 0.01); // no fixed step in a 0.01 s frame
        // Drops the lines of waking, starting and the first frame, so that only the act and the
        // frame after it are compared.
        journal->clear();
        c.act(o, p);
        frames(1, 0.01);
        // Two frames of 0.01 s can add up to one fixed step, which of() filters out here.
        EXPECT_EQ(of("p"), c.afterwards);
    }
}

// Objects "a", then one that acts during its own per-frame step, then "b" and "c", each with a
// probe; the actor's step in frame n does the n-th act. The frame walks only the behaviours that
// run, so what an act switches on or off must show in the same pass exactly where it would if
// the frame looked at every behaviour: ahead of the actor at once, behind it from the next frame.
TEST_F(FrameTest, ChangesDuringAPassTable)
{
    // Lets an act reach the probes by label. An unknown label throws from at(), so "d" may be used
    // only after the act that makes it. The pointers are plain ones: an act must not touch a probe
    // whose object was removed in an earlier frame.
    struct Cast {
        std::map<std::string, Probe*> probes;
        Object* extra = nullptr;
        Probe& operator[](const std::string& label) { return *probes.at(label); }
    };
    using Act = std::function<void(Cast&)>;
    struct Actor : Behaviour {
        std::vector<Act> acts;
        Cast* cast = nullptr;
        std::size_t done = 0;
        void update() override
        {
            // With no acts set the step does nothing, so cast may stay null during the settling
            // frames. Each later frame uses up exactly one act.
            if (done < acts.size())
                acts[done++](*cast);
        }
    };
    struct Case {
        const char* name;
        Act before;                           // between the settling frame and the first act
        std::vector<Act> acts;                // one per frame, in the actor's step
        std::vector<std::string> updates;     // per-frame steps of the probes over those frames
    };
    const auto off = [](const char* label) { return [label](Cast& c) { c[label].setEnabled(false); }; };
    const auto on = [](const char* label) { return [label](Cast& c) { c[label].setEnabled(true); }; };
    // Fills a frame in which nothing changes. The number of acts sets the number of frames, and an
    // empty function in the list would throw when called.
    const auto keep = [](Cast&) {};
    // The pass runs a, actor, b, c. In the case that removes a, frame one still gives a, b, c
    // because a goes only at the end of the frame; frame two switches c off before its turn and
    // gives b; frame three switches it on before its turn and gives b, c. Together that is a, b,
    // c, b, b, c.
    const std::vector<Case> cases = {
        {"disable one ahead", {}, {off("b"), keep}, {"a", "c", "a", "c"}},
        {"disable one behind", {}, {off("a"), keep}, {"a", "b", "c", "b", "c"}},
        {"re-enable one ahead", off("b"), {on("b"), keep}, {"a", "b", "c", "a", "b", "c"}},
        {"re-enabled keeps its place", off("a"), {on("a"), keep}, {"b", "c", "a", "b", "c"}},
        {"disable and re-enable one behind", {}, {[](Cast& c) { c["a"].setEnabled(false); c["a"].setEnabled(true); }, keep},
         {"a", "b", "c", "a", "b", "c"}},
        {"deactivate an object ahead", {}, {[](Cast& c) { c["c"].object().setActive(false); }, keep}, {"a", "b", "a", "b"}},
        {"reactivate an object ahead", [](Cast& c) { c["b"].object().setActive(false); },
         {[](Cast& c) { c["b"].object().setActive(true); }, keep}, {"a", "b", "c", "a", "b", "c"}},
        {"destroy one ahead: it steps until the end of the frame", {},
         {[](Cast& c) { c["c"].object().destroy(); }, keep}, {"a", "b", "c", "a", "b"}},
        {"after one behind is removed the others keep their places", {},
         {[](Cast& c) { c["a"].object().destroy(); }, off("c"), on("c")}, {"a", "b", "c", "b", "b", "c"}},
        {"one made during the pass starts and steps from the next frame, last", {},
         {[this](Cast& c) {
              c.extra = &make("d");
              c.probes["d"] = &c.extra->add<Probe>(journal, "d");
          },
          keep},
         {"a", "b", "c", "a", "b", "c", "d"}},
        {"one made during the pass with an early order steps first", {},
         {[this](Cast& c) {
              c.extra = &make("d");
              // Order -1 sorts d ahead of the others, which have order 0, but only from the second
              // frame, as it has not started during the pass that made it.
              c.probes["d"] = &c.extra->add<Probe>(journal, "d", -1);
          },
          keep},
         {"a", "b", "c", "d", "a", "b", "c"}},
        {"one made disabled runs once enabled", {},
         {[this](Cast& c) {
              c.extra = &make("d");
              c.probes["d"] = &c.extra->add<Probe>(journal, "d");
              // The third act enables d, which has never started, so it steps only from the fourth
              // frame even though its place lies ahead of the actor. A probe that has already
              // started, like b in "re-enable one ahead", steps in the same pass.
              c["d"].setEnabled(false);
          },
          keep, on("d"), keep},
         {"a", "b", "c", "a", "b", "c", "a", "b", "c", "a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.addScene(c.name, [](Scene&) {}); // a fresh scene each case
        world.loadSceneNow(c.name);
        Cast cast;
        cast.probes["a"] = &probe(make("a"), "a");
        Actor& actor = make("actor").add<Actor>();
        cast.probes["b"] = &probe(make("b"), "b");
        cast.probes["c"] = &probe(make("c"), "c");
        // Lets the three probes start, so that the acts work on behaviours that are already
        // running.
        frames(1, 0.01);
        if (c.before)
            c.before(cast);
        frames(1, 0.01);
        // Set only after both settling frames, or those would use up the first acts before the
        // journal is cleared.
        actor.cast = &cast;
        actor.acts = c.acts;
        journal->clear();
        frames(static_cast<int>(c.acts.size()), 0.01);
        std::vector<std::string> updates;
        // Reads the whole journal rather than one label, since the order between probes is what
        // counts. The actor is not a probe and leaves no lines.
        for (const auto& line : *journal)
            if (line.ends_with(":update"))
                updates.push_back(line.substr(0, line.find(':')));
        EXPECT_EQ(updates, c.updates);
    }
}

TEST_F(FrameTest, WakeRunsOnFirstActivationAndStartBeforeFirstUpdate)
{
    Object& o = make("late riser");
    // Must come before the probe is added, because adding to an active object wakes the component
    // at once.
    o.setActive(false);
    Probe& p = probe(o, "p");
    frames(3);
    EXPECT_TRUE(of("p").empty()) << "nothing runs on an inactive object";
    EXPECT_FALSE(p.started());
    o.setActive(true);
    EXPECT_EQ(of("p"), (std::vector<std::string>{"awake", "enable"})) << "wake and enable run inside setActive";
    frames(1, 0.01);
    EXPECT_EQ(of("p"), (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));
}

TEST_F(FrameTest, DisabledBehaviourWakesButDoesNotStart)
{
    Object& o = make("o");
    o.setActive(false);
    Probe& p = probe(o, "p");
    // Disabled while the object is still inactive, so activation yields awake without enable, and
    // start stays pending through the two frames.
    p.setEnabled(false);
    o.setActive(true);
    frames(2);
    EXPECT_EQ(of("p"), (std::vector<std::string>{"awake"}));
    p.setEnabled(true);
    frames(1, 0.01);
    EXPECT_EQ(of("p"), (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));
}

TEST_F(FrameTest, ChildrenFollowTheirParentsActiveState)
{
    Object& parent = make("parent");
    Object& child = make("child", &parent);
    probe(child, "c");
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    child.setActive(false);
    parent.setActive(true);
    EXPECT_FALSE(child.activeInHierarchy()) << "a child switched off itself stays off";
    child.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    // The first two lines come from adding the probe, disable from the parent going off. Switching
    // the child off and the parent on changes nothing in effect, as one of the two is off
    // throughout; the last call brings the second enable.
    EXPECT_EQ(of("c"), (std::vector<std::string>{"awake", "enable", "disable", "enable"}));
}

TEST_F(FrameTest, ExecutionOrderDecidesStartAndUpdateOrder)
{
    Object& a = make("a");
    Object& b = make("b");
    // The higher order goes on the object made first, so creation order alone would give the
    // opposite result.
    probe(a, "late", 10);
    probe(b, "early", -10);
    frames(1, 0.01);
    std::vector<std::string> starts;
    for (const auto& line : *journal)
        if (line.ends_with(":start") || line.ends_with(":update"))
            starts.push_back(line);
    // Both starts come before either update: starting is a pass of its own.
    EXPECT_EQ(starts, (std::vector<std::string>{"early:start", "late:start", "early:update", "late:update"}));
}

TEST_F(FrameTest, SceneBuildWakesAfterEveryObjectExists)
{
    // A wake step must be able to rely on objects created after its own in the builder.
    struct Reader : Behaviour {
        Ref<Object> other;
        bool sawOther = false;
        void awake() override { sawOther = static_cast<bool>(other) && other->get<Probe>() != nullptr; }
    };
    world.addScene("Build", [this](Scene& s) {
        Object& first = s.create("first");
        Reader& r = first.add<Reader>();
        Object& second = s.create("second");
        second.add<Probe>(journal, "second");
        // Filled in after Reader was added, so a wake step run by add() would find the reference
        // empty and sawOther would stay false.
        r.other = Ref<Object>(second);
        EXPECT_TRUE(journal->empty()) << "nothing wakes while the builder runs";
    });
    world.loadSceneNow("Build");
    EXPECT_TRUE(scene().find("first")->get<Reader>()->sawOther);
    EXPECT_EQ(of("second"), (std::vector<std::string>{"awake", "enable"}));
}

TEST_F(FrameTest, SceneLoadHappensAtEndOfFrameAndUnloadsTheOldScene)
{
    world.addScene("A", [this](Scene& s) { s.create("a").add<Probe>(journal, "a"); });
    world.addScene("B", [this](Scene& s) { s.create("b").add<Probe>(journal, "b"); });
    world.loadSceneNow("A");
    frames(1, 0.01);
    journal->clear();
    world.loadScene("B");
    EXPECT_EQ(scene().name(), "A") << "a load waits for the end of the frame";
    frames(1, 0.01);
    EXPECT_EQ(scene().name(), "B");
    std::erase(*journal, "a:fixed");
    // The old scene finishes its frame and is torn down before the new one wakes. There is no
    // "b:start" yet, since that belongs to the next frame.
    EXPECT_EQ(*journal, (std::vector<std::string>{"a:update", "a:late", "a:disable", "a:destroy", "b:awake", "b:enable"}));
    world.loadScene(0);
    frames(1, 0.01);
    EXPECT_EQ(scene().name(), "A") << "build index 0 is the first scene added";
}

TEST_F(FrameTest, UnknownSceneIsAContentError)
{
    world.loadScene("Nowhere");
    world.loadScene(7);
    EXPECT_EQ(world.log().contentErrors(), 2u);
    world.log().clear();
}

TEST_F(FrameTest, FixedStepsPerFrameAreCappedAtFive)
{
    Object& o = make("o");
    probe(o, "p");
    frames(1, 1.0); // clamped to 0.1 s: five fixed steps
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "p:fixed"), 5);
    journal->clear();
    world.time().setTimeScale(3.0f); // 0.3 s of game time wants 15 steps
    frames(1, 0.1);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "p:fixed"), 5);
    journal->clear();
    // Back to normal speed, or the next 0.02 s would count as 0.06 s and want three steps. Had the
    // ten steps left over above been carried along, that frame would again run five.
    world.time().setTimeScale(1.0f);
    frames(1, 0.02);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "p:fixed"), 1) << "the excess was dropped, not carried";
}

TEST_F(FrameTest, ComponentAddedToLiveObjectWakesAtOnce)
{
    Object& o = make("o");
    probe(o, "p");
    EXPECT_EQ(of("p"), (std::vector<std::string>{"awake", "enable"}));
}

TEST_F(FrameTest, RemovingOneComponentLeavesTheObject)
{
    Object& o = make("o");
    Probe& p = probe(o, "p");
    // Turns false once the component is gone, whereas the plain reference p must not be used after
    // the next frame.
    Ref<Probe> ref(p);
    frames(1, 0.01);
    journal->clear();
    scene().destroy(p);
    frames(1, 0.01);
    EXPECT_EQ(of("p"), (std::vector<std::string>{"update", "late", "disable", "destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(scene().find("o"));
}

TEST_F(FrameTest, ObjectDestroyedDuringTeardownGoesTheNextFrame)
{
    // A destroy step that takes another object with it must not free that one unseen.
    struct TakesAlong : Behaviour {
        Ref<Object> other;
        void onDestroy() override
        {
            // Runs while first is being torn down at the end of the frame, after that frame's
            // updates; second is therefore only marked here and goes with the next frame's
            // removals.
            if (other)
                other->destroy();
        }
    };
    Object& first = make("first");
    Object& second = make("second");
    probe(second, "second");
    first.add<TakesAlong>().other = Ref<Object>(second);
    first.destroy();
    frames(1, 0.01);
    EXPECT_FALSE(scene().find("first"));
    EXPECT_TRUE(of("second").back() == "late") << "still there after the first frame";
    frames(1, 0.01);
    EXPECT_EQ(of("second").back(), "destroy");
    // Counted as well, because checking the last line alone would not reveal a destroy step that
    // ran twice.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "second:destroy"), 1);
}

} // namespace
} // namespace tb::test
