#include "AnimKit.hpp"

#include "platform/Scene.hpp"

#include <functional>
#include <map>

namespace tb::test {
namespace {

class AnimPassTest : public AnimFixture {};

// Figures "a", then one whose clip event acts, then "b" and "c", their controllers joined in
// that order. Every clip loops once per frame with one event, so each controller that advances
// says so in the journal, in the order of the pass. The pass walks only the running
// controllers; what an act switches on or off must show exactly where it would if the pass
// looked at every controller: ahead of the actor at once, behind it from the next frame.
TEST_F(AnimPassTest, ControllersSwitchedDuringAPassTable)
{
    struct Cast {
        std::map<std::string, Object*> figures;
        Animator& operator[](const std::string& label) { return *figures.at(label)->get<Animator>(); }
    };
    using Action = std::function<void(Cast&)>;
    struct Actor : Behaviour {
        static void declare(Operations& ops) { ops.on("Act", &Actor::Act); }
        void Act()
        {
            if (done < acts.size())
                acts[done++](*cast);
        }
        std::vector<Action> acts;
        Cast* cast = nullptr;
        std::size_t done = 0;
    };
    struct Case {
        const char* name;
        Action before;                    // between the settling frame and the first act
        std::vector<Action> acts;          // one per frame, during the actor's step
        std::vector<std::string> heard; // the figures that advanced over those frames, in order
    };
    const auto off = [](const char* label) { return [label](Cast& c) { c[label].setEnabled(false); }; };
    const auto on = [](const char* label) { return [label](Cast& c) { c[label].setEnabled(true); }; };
    const auto keep = [](Cast&) {};
    const std::vector<Case> cases = {
        {"disable one ahead", {}, {off("b"), keep}, {"a", "c", "a", "c"}},
        {"disable one behind", {}, {off("a"), keep}, {"a", "b", "c", "b", "c"}},
        {"re-enable one ahead", off("b"), {on("b"), keep}, {"a", "b", "c", "a", "b", "c"}},
        {"re-enabled keeps its place", off("a"), {on("a"), keep}, {"b", "c", "a", "b", "c"}},
        {"deactivate a figure ahead", {}, {[](Cast& c) { c.figures["c"]->setActive(false); }, keep}, {"a", "b", "a", "b"}},
        {"reactivate a figure ahead", [](Cast& c) { c.figures["b"]->setActive(false); },
         {[](Cast& c) { c.figures["b"]->setActive(true); }, keep}, {"a", "b", "c", "a", "b", "c"}},
        {"destroy one ahead: it advances until the end of the frame", {},
         {[](Cast& c) { c.figures["c"]->destroy(); }, keep}, {"a", "b", "c", "a", "b"}},
        {"after one behind is removed the others keep their places", {},
         {[](Cast& c) { c.figures["a"]->destroy(); }, off("c"), on("c")}, {"a", "b", "c", "b", "b", "c"}},
        {"a copy made during the pass joins from the next frame, last", {},
         {[](Cast& c) {
              Object& copy = c.figures["a"]->scene().instantiate(*c.figures["a"]);
              copy.setName("d");
          },
          keep},
         {"a", "b", "c", "a", "b", "c", "a"}},
    };
    const auto everyFrame = [](const char* name, const char* operation) {
        return AnimGraphBuilder(name)
            .state("S", AnimClipBuilder(name, static_cast<float>(kStep)).loop().event(static_cast<float>(kStep / 2), operation).build())
            .build();
    };
    const auto listening = everyFrame("listening", "Swing");
    const auto acting = everyFrame("acting", "Act");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.addScene(c.name, [](Scene&) {}); // a fresh scene each case
        world.loadSceneNow(c.name);
        auto heard = std::make_shared<Listener::Journal>();
        Cast cast;
        const auto figure = [&](const std::string& label) {
            Object& o = make(label);
            o.add<Listener>(heard, label);
            o.add<Animator>().setGraph(listening);
            cast.figures[label] = &o;
        };
        figure("a");
        Object& x = make("actor");
        Actor& actor = x.add<Actor>();
        x.add<Animator>().setGraph(acting);
        figure("b");
        figure("c");
        step();
        if (c.before)
            c.before(cast);
        step();
        actor.cast = &cast;
        actor.acts = c.acts;
        heard->clear();
        step(static_cast<int>(c.acts.size()));
        std::vector<std::string> figures;
        for (const std::string& line : *heard)
            figures.push_back(line.substr(0, line.find(':')));
        EXPECT_EQ(figures, c.heard);
    }
}

} // namespace
} // namespace tb::test
