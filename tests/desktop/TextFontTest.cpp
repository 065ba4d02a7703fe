// The UI font's layout: text that fits its box keeps its size; a word wider than the box or
// more lines than the box is tall is set smaller until every glyph is inside the box.

#ifdef TB_HAVE_RENDER

#include "content/Build.hpp"
#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/ui/Text.hpp"
#include "render/EmbeddedFont.hpp"
#include "render/TextFont.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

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
    std::vector<tb::render::GlyphQuad> glyphs;
    font.layout(text, size, box, static_cast<int>(a), glyphs);
    for (const tb::render::GlyphQuad& g : glyphs) {
        out.extent.min = glm::min(out.extent.min, g.min);
        out.extent.max = glm::max(out.extent.max, g.max);
        out.tallest = std::max(out.tallest, g.max.y - g.min.y);
        ++out.glyphs;
    }
    return out;
}

std::string hex(char32_t c)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(c));
    return digits;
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

// The font embeds only the characters the game's texts use: every text of every scene, as it
// is built and over its first seconds (the fight as a one-on-one and a tag match), must be
// drawn with glyphs of the font's own, never the fallback.
TEST_F(TextFontTest, EveryTextTheScenesShowIsInTheFont)
{
    constexpr int kFrames = 180;
    for (const int players : {1, 2}) {
        tb::World world;
        tb::addBuild(world);
        world.prefs().setInt(tb::keys::Players, players);
        world.prefs().setString(tb::keys::Enemy1, "E3");
        world.prefs().setString(tb::keys::Enemy2, "E5");
        world.prefs().setInt(tb::keys::S_Player, 1);
        world.prefs().setInt(tb::keys::Mode, 1);
        for (std::string_view scene : tb::scenes::BuildOrder) {
            SCOPED_TRACE(std::string(scene));
            world.loadSceneNow(scene);
            std::set<std::string> missing;
            for (int f = 0; f < kFrames; ++f) {
                for (const tb::Text* text : world.scene().findComponents<tb::Text>(true))
                    for (const char32_t c : tb::render::TextFont::codePoints(text->text))
                        if (!font.shows(c) && c != U'\n' && c != U'\r')
                            missing.insert(text->object().name() + ": U+" + hex(c));
                world.tick(1.0 / 60.0);
            }
            EXPECT_TRUE(missing.empty()) << "texts with characters the font lacks, e.g. " << *missing.begin();
        }
    }
}

// A character the font lacks shows the fallback glyph in its place: never a blank, never a crash.
TEST_F(TextFontTest, ACharacterTheFontLacksShowsTheFallbackGlyph)
{
    EXPECT_TRUE(font.shows(U'A'));
    EXPECT_TRUE(font.shows(U'~'));
    EXPECT_TRUE(font.shows(tb::render::kFallbackCodePoint));
    const Rect box{{0, 0}, {400, 100}};
    const Laid fallback = lay(font, "A\xEF\xBF\xBD", 40.0f, box, tb::TextAlignment::UpperLeft);
    ASSERT_EQ(fallback.glyphs, 2);
    for (const char* text : {"A\xC3\xA9" /* e acute */, "A\xE2\x82\xAC" /* euro */, "A\xF0\x9F\x8F\x86" /* trophy */,
                             "A\xFF" /* a malformed byte */}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(font.shows(tb::render::TextFont::codePoints(text)[1]));
        const Laid laid = lay(font, text, 40.0f, box, tb::TextAlignment::UpperLeft);
        EXPECT_EQ(laid.glyphs, fallback.glyphs);
        EXPECT_EQ(laid.extent.max, fallback.extent.max);
    }
}

} // namespace

#endif
