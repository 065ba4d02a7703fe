/*
 * Checks where rectangles land on the canvas and in what order the canvas walks its objects.
 * Expected rectangles are in canvas units, worked out by hand from anchors, pivot, offset and
 * size, and compared with canvasRect() after a change of screen size, parent scale or position.
 * Raycasts at the same coordinates then confirm that a widget is hit where its rectangle says it
 * is.
 */
#include "platform/ui/UiFixture.hpp"

namespace tb::test {
namespace {

// The tolerance absorbs float error from scales such as 2/3 and 8/15, which have no exact binary
// form.
void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

TEST_F(UiFixture, AnchorsKeepWidgetsOnTheirEdgesOnEveryScreen)
{
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect onReference; // 1920 x 1080 pixels: a canvas 1920 units wide
        Rect onLongPhone; // 1560 x 720 pixels: scaled 2/3, a canvas 2340 units wide
        Rect onSquarer;   // 1024 x 768 pixels (4:3): scaled 8/15 by its width, a canvas 1440 units high
    };
    // Take "top centre" on the long phone: the canvas is 2340 x 1080, so the anchor is at (1170,
    // 1080). The pivot, top middle, sits 20 below it at 1060, giving x from 970 to 1370 and y from
    // 960 to 1060. Where anchors are apart, sizeDelta is added to the span between them: 1920 -
    // 100 = 1820 units, from 50 to 1870.
    const Case cases[] = {
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {40, 40}, {300, 300},
         {{40, 40}, {340, 340}}, {{40, 40}, {340, 340}}, {{40, 40}, {340, 340}}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-40, 40}, {300, 300},
         {{1580, 40}, {1880, 340}}, {{2000, 40}, {2300, 340}}, {{1580, 40}, {1880, 340}}},
        {"top centre", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {400, 100},
         {{760, 960}, {1160, 1060}}, {{970, 960}, {1370, 1060}}, {{760, 1320}, {1160, 1420}}},
        {"stretched along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-100, 120},
         {{50, 960}, {1870, 1080}}, {{50, 960}, {2290, 1080}}, {{50, 1320}, {1870, 1440}}},
        {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
         {{960, 0}, {1920, 1080}}, {{1170, 0}, {2340, 1080}}, {{960, 0}, {1920, 1440}}},
        {"centre, off to the left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {200, 100},
         {{560, 490}, {760, 590}}, {{770, 490}, {970, 590}}, {{560, 670}, {760, 770}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Object& o = make(k.name, &canvasObject);
        auto& r = o.add<RectTransform>();
        r.anchorMin = k.anchorMin;
        r.anchorMax = k.anchorMax;
        r.pivot = k.pivot;
        r.anchoredPosition = k.position;
        r.sizeDelta = k.sizeDelta;
        o.add<Image>();

        // No frame runs between a change of screen size and the check, so canvasRect() has to
        // reflect the new size at once.
        world.input().setScreenSize({1920, 1080});
        expectRect(r.canvasRect(), k.onReference);
        world.input().setScreenSize({1560, 720});
        expectRect(r.canvasRect(), k.onLongPhone);
        EXPECT_EQ(events().raycast(k.onLongPhone.center()), &o) << "hit where it is drawn";
        world.input().setScreenSize({1024, 768});
        expectRect(r.canvasRect(), k.onSquarer);
        EXPECT_EQ(events().raycast(k.onSquarer.center()), &o);
        // Takes the finished widget out of the raycasts of the cases that follow.
        o.setActive(false);
    }
}

TEST_F(UiFixture, ChildrenFollowTheirParentAndItsScale)
{
    // A ring scaled up about its lower-left pivot, with a knob right of its middle.
    Object& ring = make("Ring", &canvasObject);
    auto& ringRect = ring.add<RectTransform>();
    ringRect.anchorMin = ringRect.anchorMax = ringRect.pivot = glm::vec2(0.0f);
    ringRect.anchoredPosition = {100, 100};
    ringRect.sizeDelta = {400, 400};
    ring.transform().setLocalScale(2.0f);
    Object& knob = widget("Knob", {0, 0}, {100, 100}, &ring);
    auto& knobRect = *knob.get<RectTransform>();
    // The ring's middle is (200, 200) in its own units and the knob sits 50 to the right, at (250,
    // 200). Doubled and moved by the ring's corner, that is (600, 500) on the canvas, with the
    // knob 200 units wide.
    knobRect.anchorMin = knobRect.anchorMax = knobRect.pivot = glm::vec2(0.5f);
    knobRect.anchoredPosition = {50, 0};
    Object& fill = make("Fill", &ring); // no rect of its own: covers the ring

    expectRect(ringRect.canvasRect(), {{100, 100}, {900, 900}});
    expectRect(knobRect.canvasRect(), {{500, 400}, {700, 600}});
    expectRect(RectTransform::placementOf(fill).rect(), {{100, 100}, {900, 900}});

    // The joystick moves its knob to a finger.
    knobRect.setCanvasPosition({200, 260});
    EXPECT_NEAR(knobRect.canvasPosition().x, 200.0f, 1e-3f);
    EXPECT_NEAR(knobRect.canvasPosition().y, 260.0f, 1e-3f);
    expectRect(knobRect.canvasRect(), {{100, 160}, {300, 360}});
    // Ring and Fill carry no Image, so they cannot catch these rays. The second point was on the
    // knob's old rectangle.
    EXPECT_EQ(events().raycast({120, 180}), &knob);
    EXPECT_EQ(events().raycast({500, 500}), nullptr) << "the knob has left";

    knob.transform().setLocalScale(0.5f); // about its pivot: it stays centred on the finger
    // The knob's 0.5 cancels the ring's 2, so it is 100 units wide again around (200, 260).
    expectRect(knobRect.canvasRect(), {{150, 210}, {250, 310}});
}

TEST_F(UiFixture, CanvasVisitsEveryDrawnObjectInDrawOrder)
{
    Object& a = widget("A", {0, 0}, {10, 10});
    widget("A1", {0, 0}, {10, 10}, &a);
    widget("A2", {0, 0}, {10, 10}, &a);
    widget("Hidden", {0, 0}, {10, 10}, &a).setActive(false);
    widget("B", {0, 0}, {10, 10});
    Object& inner = make("Inner canvas", &canvasObject);
    inner.add<Canvas>();
    widget("Inner widget", {0, 0}, {10, 10}, &inner);

    std::vector<std::string> order;
    canvas.visit([&](Object& o, const Placement&) { order.push_back(o.name()); });
    // A parent comes before its children and siblings keep the order they were made in. The walk
    // leaves out inactive objects and stops at a nested canvas, which is listed separately below.
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "A", "A1", "A2", "B"}));
    ASSERT_EQ(events().canvases().size(), 2u);
    EXPECT_EQ(events().canvases()[1], inner.get<Canvas>()) << "joined later, drawn later";
}

} // namespace
} // namespace tb::test
