/*
 * Checks that a UiDrawer which draws the same text again and again gives the vertices a new drawer
 * would, after the text or its box has changed. The fixture bakes a font and sets up one caption
 * on a canvas, and each test parameter is one change to that caption or its rectangle. The test
 * draws with the long-lived drawer before and after the change, then compares the second result
 * with a fresh drawer's and with the first.
 */
#include "render/Flat.hpp"
#include "render/TextFont.hpp"
#include "render/UiDrawer.hpp"

#include "support/WorldFixture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tb::test {
namespace {

// One text on a canvas, drawn by a drawer that keeps its layouts from frame to frame.
class UiTextTest : public WorldFixture {
protected:
    void SetUp() override
    {
        // A failed bake ends SetUp with a fatal failure, and gtest then skips the test body, so
        // place and caption are not used while still null.
        std::string error;
        ASSERT_TRUE(font.bake(error)) << error;
        Object& canvas = make("Canvas");
        canvas.add<Canvas>();
        Object& o = make("Caption", &canvas);
        place = &o.add<RectTransform>();
        place->anchorMin = place->anchorMax = place->pivot = glm::vec2(0.0f);
        place->anchoredPosition = {100.0f, 100.0f};
        place->sizeDelta = {600.0f, 120.0f};
        caption = &o.add<Text>();
        caption->text = "ROUND 1";
        caption->fontSize = 60.0f;
        frames(1);
    }

    std::vector<render::FlatVertex> drawnBy(render::UiDrawer& drawer)
    {
        render::FlatBatch batch;
        drawer.canvases(scene(), batch);
        return batch.vertices;
    }

    render::TextFont font;
    // Declared after font because it is constructed from it, and members are initialised in
    // declaration order.
    render::UiDrawer kept{font};
    RectTransform* place = nullptr;
    Text* caption = nullptr;
};

// Vertices are compared index by index, so their order counts. Positions may differ by up to 1e-3
// on an axis; uv and colour must match exactly.
bool same(const std::vector<render::FlatVertex>& a, const std::vector<render::FlatVertex>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (glm::any(glm::greaterThan(glm::abs(a[i].position - b[i].position), glm::vec3(1e-3f))) || a[i].uv != b[i].uv ||
            a[i].colour != b[i].colour)
            return false;
    return true;
}

struct Change {
    const char* what;
    std::function<void(RectTransform&, Text&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class AKeptText : public UiTextTest, public ::testing::WithParamInterface<Change> {};

// A text drawn again after a change looks as it would laid out afresh; unchanged, as before.
TEST_P(AKeptText, LooksAsLaidOutAfreshAfterAChange)
{
    const std::vector<render::FlatVertex> before = drawnBy(kept);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(same(drawnBy(kept), before)) << "drawn again unchanged, it changed";
    GetParam().apply(*place, *caption);
    frames(1);
    const std::vector<render::FlatVertex> after = drawnBy(kept);
    render::UiDrawer fresh{font};
    EXPECT_TRUE(same(after, drawnBy(fresh)));
    // Without this, a change that had no effect on the drawing would pass the comparison above and
    // prove nothing.
    EXPECT_FALSE(same(after, before)) << "the change did not show";
}

INSTANTIATE_TEST_SUITE_P(
    UiText, AKeptText,
    ::testing::Values(Change{"new words", [](RectTransform&, Text& t) { t.text = "ROUND 2"; }},
                      Change{"words of another length", [](RectTransform&, Text& t) { t.text = "FIGHT!"; }},
                      Change{"a larger size", [](RectTransform&, Text& t) { t.fontSize = 80.0f; }},
                      Change{"a narrower box that wraps it", [](RectTransform& r, Text&) { r.sizeDelta = {150.0f, 240.0f}; }},
                      Change{"a move", [](RectTransform& r, Text&) { r.anchoredPosition = {300.0f, 50.0f}; }},
                      Change{"another alignment", [](RectTransform&, Text& t) { t.alignment = TextAlignment::MiddleRight; }},
                      Change{"another colour", [](RectTransform&, Text& t) { t.colour = {1.0f, 0.0f, 0.0f, 1.0f}; }}));

} // namespace
} // namespace tb::test
