// The UI font's layout: text that fits its box keeps its size; a word wider than the box or
// more lines than the box is tall is set smaller until every glyph is inside the box.

#ifdef TB_HAVE_RENDER

#include "platform/ui/Text.hpp"
#include "render/TextFont.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using tb::Rect;

struct Laid {
    Rect extent{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    float tallest = 0.0f; // the tallest glyph: how big the text was set
    int glyphs = 0;
};

Laid lay(const tb::render::TextFont& font, const std::string& text, float size, const Rect& box, tb::TextAlignment a)
{
    Laid out;
    font.layout(text, size, box, static_cast<int>(a), [&](const tb::render::GlyphQuad& g) {
        out.extent.min = glm::min(out.extent.min, g.min);
        out.extent.max = glm::max(out.extent.max, g.max);
        out.tallest = std::max(out.tallest, g.max.y - g.min.y);
        ++out.glyphs;
    });
    return out;
}

class TextFontTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(font.bake(error)) << error; }
    tb::render::TextFont font;
    std::string error;
};

TEST_F(TextFontTest, TextShrinksToStayInsideItsBox)
{
    struct Case {
        const char* what;
        std::string text;
        float size;
        Rect box;
        tb::TextAlignment alignment;
        bool shrinks;
    };
    const Case cases[] = {
        {"a word that fits", "KICK", 40.0f, {{0, 0}, {200, 60}}, tb::TextAlignment::MiddleCenter, false},
        {"a word wider than its button", "DODGE", 60.0f, {{0, 0}, {110, 110}}, tb::TextAlignment::MiddleCenter, true},
        {"two words on two lines", "MORE GAMES", 40.0f, {{0, 0}, {160, 90}}, tb::TextAlignment::MiddleCenter, false},
        {"a third line that does not fit", "PLAYER NAME OFFLINE", 40.0f, {{50, 50}, {230, 140}},
         tb::TextAlignment::UpperLeft, true},
        {"a name in a corner box", "THE BARON", 48.0f, {{-100, 300}, {0, 350}}, tb::TextAlignment::LowerRight, true},
    };
    for (const Case& c : cases) {
        const Laid wide = lay(font, c.text, c.size, {{0, 0}, {5000, 5000}}, c.alignment);
        const Laid laid = lay(font, c.text, c.size, c.box, c.alignment);
        EXPECT_EQ(laid.glyphs, wide.glyphs) << c.what << ": glyphs went missing";
        EXPECT_GE(laid.extent.min.x, c.box.min.x - 0.5f) << c.what;
        EXPECT_GE(laid.extent.min.y, c.box.min.y - 0.5f) << c.what;
        EXPECT_LE(laid.extent.max.x, c.box.max.x + 0.5f) << c.what;
        EXPECT_LE(laid.extent.max.y, c.box.max.y + 0.5f) << c.what;
        if (c.shrinks)
            EXPECT_LT(laid.tallest, wide.tallest * 0.99f) << c.what << " kept its size";
        else
            EXPECT_NEAR(laid.tallest, wide.tallest, wide.tallest * 1e-3f) << c.what << " was set smaller";
    }
}

TEST_F(TextFontTest, MeasureCoversEveryLine)
{
    const glm::vec2 one = font.measure("fps 60", 20.0f);
    const glm::vec2 two = font.measure("fps 60\nframe 16.7 ms (worst 18.0)", 20.0f);
    EXPECT_GT(two.x, one.x);
    EXPECT_GT(two.y, one.y * 1.8f);
    const Laid laid = lay(font, "fps 60\nframe 16.7 ms (worst 18.0)", 20.0f, {{0, 0}, two + glm::vec2(1.0f)},
                          tb::TextAlignment::UpperLeft);
    EXPECT_LE(laid.extent.max.x, two.x + 1.0f);
}

} // namespace

#endif
