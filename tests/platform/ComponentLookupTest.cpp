#include "support/WorldFixture.hpp"

#include <algorithm>
#include <functional>
#include <vector>

namespace tb::test {
namespace {

struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
// A second base, so the typed part sits away from the component's own address.
struct Marked {
    virtual ~Marked() = default;
    int mark = 7;
};
struct Badge : Component, Marked {};

using ComponentLookupTest = WorldFixture;

// Typed lookups answer from a table per class once the first answer is known; every answer
// must stay what dynamic_cast says, for base classes, other bases, copies and removals.
TEST_F(ComponentLookupTest, TypedLookupsTable)
{
    struct Case {
        const char* name;
        std::function<void(Object&)> build;
        std::function<Component*(Object&)> ask;
        int expected; // index among the object's components; -1 none
    };
    const auto shape = [](Object& o) { return o.get<Shape>(); };
    const std::vector<Case> cases = {
        {"a derived class counts as its base", [](Object& o) { o.add<Round>(); }, shape, 0},
        {"the first that is one", [](Object& o) { o.add<Badge>(); o.add<Square>(); o.add<Round>(); }, shape, 1},
        {"a sibling class is not one", [](Object& o) { o.add<Square>(); }, [](Object& o) { return o.get<Round>(); }, -1},
        {"none at all", [](Object& o) { o.add<Badge>(); }, shape, -1},
        {"a removed one is skipped",
         [this](Object& o) {
             scene().destroy(o.add<Round>());
             o.add<Square>();
             frames(1);
         },
         shape, 0},
    };
    for (int round = 0; round < 2; ++round) // the second round reads the tables the first filled
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            Object& o = make(c.name);
            c.build(o);
            Component* found = c.ask(o);
            const auto& list = o.components();
            const int index = static_cast<int>(
                std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == found; }) - list.begin());
            EXPECT_EQ(found ? index : -1, c.expected);
        }
}

TEST_F(ComponentLookupTest, AnotherBaseIsFoundAtItsOwnAddressOnCopiesToo)
{
    Object& original = make("original");
    original.add<Square>();
    Badge& badge = original.add<Badge>();
    badge.mark = 3;
    for (int round = 0; round < 2; ++round) {
        Marked* m = original.get<Marked>();
        ASSERT_EQ(m, static_cast<Marked*>(&badge));
        EXPECT_EQ(m->mark, 3);
    }
    Object& copy = scene().instantiate(original);
    Badge* copied = copy.get<Badge>();
    ASSERT_NE(copied, &badge);
    EXPECT_EQ(copy.get<Marked>(), static_cast<Marked*>(copied));
    EXPECT_EQ(copy.getAll<Shape>().size(), 1u);
    EXPECT_EQ(copy.getAll<Component>().size(), 2u);
}

// The scene's lookups walk objects in creation order, skip inactive ones unless asked and
// skip removed ones; the picking walk stops at the first its test accepts.
TEST_F(ComponentLookupTest, SceneLookupsFollowActivityAndRemoval)
{
    make("plain").add<Badge>();
    Object& first = make("first");
    Round& firstRound = first.add<Round>();
    Object& hidden = make("hidden");
    Square& hiddenSquare = hidden.add<Square>();
    hidden.setActive(false);
    Round& last = make("last").add<Round>();
    const auto notFirst = [&](Shape& s) { return &s != &firstRound; };

    EXPECT_EQ(scene().findComponents<Shape>(), (std::vector<Shape*>{&firstRound, &last}));
    EXPECT_EQ(scene().findComponents<Shape>(true), (std::vector<Shape*>{&firstRound, &hiddenSquare, &last}));
    EXPECT_EQ(scene().findComponent<Shape>(), &firstRound);
    EXPECT_EQ(scene().firstComponent<Shape>(notFirst), &last);
    EXPECT_EQ(scene().firstComponent<Shape>(notFirst, true), &hiddenSquare);
    EXPECT_EQ(scene().firstComponent<Badge>([](Badge& b) { return b.mark != 7; }), nullptr);

    hidden.setActive(true);
    EXPECT_EQ(scene().firstComponent<Shape>(notFirst), &hiddenSquare);
    first.destroy();
    frames(1);
    EXPECT_EQ(scene().findComponent<Shape>(), &hiddenSquare);
    hidden.setActive(false);
    EXPECT_EQ(scene().firstComponent<Shape>([](Shape&) { return true; }), &last);
    Round& added = make("added").add<Round>();
    EXPECT_EQ(scene().firstComponent<Shape>([&](Shape& s) { return &s != &last; }), &added);
}

} // namespace
} // namespace tb::test
