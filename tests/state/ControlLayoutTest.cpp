/*
 * Tests how a ControlLayout turns the player's moved controls into rectangles on a screen, which
 * drops it refuses, what it sends back when a screen no longer suits it, and how it is stored.
 * Most tests place controls as a share of the canvas plus a scale, then read the result through
 * arrange(), refusal() or fit() against a Screen built from the three controls below. The last two
 * go through encode() and decode(), and through save() and load() on Preferences. Expected numbers
 * follow from the rectangles in kControls, so changing those changes many expectations.
 */
#include "state/ControlLayout.hpp"

#include "platform/Log.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace tb::test {
namespace {

using Place = ControlLayout::Place;

// Two buttons and the stick on a 16:9 canvas: the stick bottom-left, punch and kick
// bottom-right side by side.
constexpr glm::vec2 kCanvas{1920.0f, 1080.0f};
// Here the safe area is the whole canvas; the notch check further down narrows it.
const Rect kSafe{glm::vec2(0.0f), kCanvas};
// The stick is moved by its ring and takes touches over its whole area, which reaches past it.
const std::vector<ControlLayout::Control> kControls{
    {"JoystickArea", {{110.0f, 90.0f}, {410.0f, 390.0f}}, {{0.0f, 0.0f}, {480.0f, 560.0f}}},
    {"KickButton", {{1436.0f, 40.0f}, {1646.0f, 250.0f}}, {{1436.0f, 40.0f}, {1646.0f, 250.0f}}},
    {"PunchButton", {{1670.0f, 40.0f}, {1880.0f, 250.0f}}, {{1670.0f, 40.0f}, {1880.0f, 250.0f}}},
};
// Centred at (960, 822), 96 units square. The pause cases below are worked out from its lower left
// corner, (912, 774).
const Rect kPause{{912.0f, 774.0f}, {1008.0f, 870.0f}};

ControlLayout::Screen screenOf(glm::vec2 canvas, const Rect& safe, std::vector<ControlLayout::Fixed> fixed = {})
{
    return {kControls, canvas, safe, std::move(fixed)};
}
// Built by a function call at start-up, so it has to stay below kControls, kSafe and kPause:
// globals of one file are initialised in the order they are defined.
const ControlLayout::Screen kScreen = screenOf(kCanvas, kSafe, {{"PAUSE", kPause}});

// The tests index the result in the order of kControls: 0 is the stick, 1 kick, 2 punch.
// Reordering that list breaks them.
std::vector<Rect> shown(const ControlLayout& layout, const ControlLayout::Screen& screen)
{
    std::vector<Rect> rects;
    for (const ControlLayout::Laid& l : layout.arrange(screen))
        rects.push_back(l.shown);
    return rects;
}
// at() throws when a rectangle is missing, which gtest reports as a failure, instead of reading
// past the end.
glm::vec2 centreOf(const std::vector<Rect>& rects, std::size_t i) { return rects.at(i).center(); }

TEST(ControlLayout, AStandardLayoutLeavesEveryControlWhereTheSceneHasIt)
{
    // A layout with nothing placed. The corners are compared exactly, without a rounding
    // allowance.
    const ControlLayout standard;
    const std::vector<Rect> rects = shown(standard, kScreen);
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        EXPECT_EQ(rects[i].min, kControls[i].standard.min) << kControls[i].name;
        EXPECT_EQ(rects[i].max, kControls[i].standard.max) << kControls[i].name;
    }
}

TEST(ControlLayout, AMovedControlKeepsItsPlaceAsAShareOfAnyScreen)
{
    ControlLayout layout;
    layout.place("PunchButton", {{0.5f, 0.5f}, 1.5f});
    for (const glm::vec2 canvas : {kCanvas, glm::vec2(1440.0f, 1080.0f), glm::vec2(2520.0f, 1080.0f)}) {
        SCOPED_TRACE(canvas.x);
        const std::vector<Rect> rects = shown(layout, screenOf(canvas, {glm::vec2(0.0f), canvas}));
        EXPECT_FLOAT_EQ(centreOf(rects, 2).x, canvas.x * 0.5f);
        EXPECT_FLOAT_EQ(centreOf(rects, 2).y, canvas.y * 0.5f);
        // The standard 210 units times 1.5 is 315 on all three canvases: the centre follows the
        // canvas width, the size does not.
        EXPECT_FLOAT_EQ(rects[2].size().x, 315.0f);
    }
    // A place at the very edge of a narrower screen is pulled in whole, never left hanging off.
    layout.place("KickButton", {{1.0f, 0.0f}, 1.0f});
    // Centred on (1200, 0) the 210 unit button would reach from 1095 to 1305 across and from -105
    // to 105 up. It is shifted until its right edge is at 1200 and its bottom at 0.
    const glm::vec2 narrow{1200.0f, 1080.0f};
    const Rect kick = shown(layout, screenOf(narrow, {glm::vec2(0.0f), narrow}))[1];
    EXPECT_FLOAT_EQ(kick.max.x, narrow.x);
    EXPECT_FLOAT_EQ(kick.min.y, 0.0f);
}

TEST(ControlLayout, LeftHandedMirrorsTheStandardAndTheMovedControls)
{
    ControlLayout layout;
    layout.place("PunchButton", {{0.6f, 0.4f}, 1.0f});
    layout.setLeftHanded(true);
    const std::vector<Rect> rects = shown(layout, kScreen);
    // The stick's centre goes from 260 to 1660 and kick's from 1541 to 379. Punch, moved to 0.6 of
    // the width, shows at 0.4.
    EXPECT_FLOAT_EQ(centreOf(rects, 0).x, kCanvas.x - kControls[0].standard.center().x) << "the stick goes right";
    EXPECT_FLOAT_EQ(centreOf(rects, 1).x, kCanvas.x - kControls[1].standard.center().x) << "kick goes left";
    EXPECT_FLOAT_EQ(centreOf(rects, 2).x, kCanvas.x * 0.4f) << "a moved control mirrors too";

    // While mirrored, a control is placed where the player sees it.
    layout.place("KickButton", {{0.2f, 0.5f}, 1.0f});
    // Placed at 0.2 while mirrored, kick shows at 384. Once mirroring is off, the same place shows
    // at 1 - 0.2 = 0.8 of the width, 1536.
    EXPECT_FLOAT_EQ(centreOf(shown(layout, kScreen), 1).x, kCanvas.x * 0.2f);
    layout.setLeftHanded(false);
    EXPECT_FLOAT_EQ(centreOf(shown(layout, kScreen), 1).x, kCanvas.x * 0.8f);
}

TEST(ControlLayout, ADropThatWouldHideOrCoverAControlIsRefusedAndSaysWhy)
{
    struct Case {
        const char* what;
        const char* name;
        Place place;
        std::string why; // "" when the drop is taken
    };
    // The close cases by number: beside the ring, kick's left edge is 540 - 105 = 435, past the
    // ring's 410 but inside the stick's area, which ends at 480. With the stick centred on (700,
    // 600) its ring ends at 850, but its area reaches 920 across and 920 up, over the pause
    // button's corner at (912, 774). Grown to 1.8, punch is 378 wide and its left edge is 1689.6 -
    // 189 = 1500.6, short of kick's right edge at 1646. At 0.6 it would be 126 units, under the
    // 140 that minScale() keeps.
    const Case cases[] = {
        {"the middle of the screen", "PunchButton", {{0.5f, 0.5f}, 1.0f}, ""},
        {"bigger, in the middle", "PunchButton", {{0.5f, 0.5f}, 1.8f}, ""},
        {"onto kick", "PunchButton", {{0.79f, 0.13f}, 1.0f}, "It would cover KICK"},
        {"onto the stick", "KickButton", {{0.14f, 0.22f}, 1.0f}, "It would cover STICK"},
        {"beside the ring, on the stick's area", "KickButton", {{540.0f / 1920.0f, 0.22f}, 1.0f}, "It would cover STICK"},
        {"the ring clear of the pause button, its area over it", "JoystickArea", {{700.0f / 1920.0f, 600.0f / 1080.0f}, 1.0f},
         "It would cover PAUSE"},
        {"onto the pause button", "PunchButton", {{0.5f, 0.76f}, 1.0f}, "It would cover PAUSE"},
        {"grown over kick", "PunchButton", {{0.88f, 0.2f}, 1.8f}, "It would cover KICK"},
        {"half off the right edge", "PunchButton", {{0.99f, 0.5f}, 1.0f}, "Keep it on the screen"},
        {"under the bottom", "PunchButton", {{0.5f, 0.02f}, 1.0f}, "Keep it on the screen"},
        {"too small to tap", "PunchButton", {{0.5f, 0.5f}, 0.6f}, "Too small to tap"},
        {"too big", "PunchButton", {{0.5f, 0.5f}, 2.5f}, "Too big"},
        {"no such control", "ShoutButton", {{0.5f, 0.5f}, 1.0f}, "That is not one of the fight's controls"},
    };
    // Nothing is moved, so each drop is judged against the others in their standard places.
    // refusal() is called on a const layout, so one case can't affect the next.
    const ControlLayout layout;
    for (const Case& c : cases)
        EXPECT_EQ(layout.refusal(kScreen, c.name, c.place), c.why) << c.what;

    // The safe area counts, not the whole screen: a notch on the right takes 120 units.
    const Rect notched{glm::vec2(0.0f), kCanvas - glm::vec2(120.0f, 0.0f)};
    // Punch's right edge is 1747.2 + 105 = 1852.2: inside the canvas at 1920, but past the safe
    // area's edge at 1800.
    EXPECT_EQ(layout.refusal(screenOf(kCanvas, notched), "PunchButton", {{0.91f, 0.5f}, 1.0f}), "Keep it on the screen");
}

// The whole layout judged on one screen: what no longer fits goes back to its standard place,
// and one line tells the player which.
TEST(ControlLayout, AControlThatNoLongerFitsGoesBackAndThePlayerIsToldWhich)
{
    const Rect middle{{860.0f, 440.0f}, {1060.0f, 640.0f}}; // a target where a moved control sits
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Place>> moved;
        std::vector<ControlLayout::Fixed> fixed;
        std::vector<std::string_view> wentBack;
        const char* told;
    };
    // In the stick's case its centre is (768, 486), so the ring ends at 636 up while the area goes
    // on to 806, over the target at 700 to 740.
    const Case cases[] = {
        {"every control clear", {{"PunchButton", {{0.5f, 0.5f}, 1.0f}}}, {{"PAUSE", kPause}}, {}, ""},
        {"a moved control over a target", {{"PunchButton", {{0.5f, 0.5f}, 1.0f}}}, {{"TAG PORTRAIT", middle}}, {"PUNCH"},
         "Your layout did not fit this screen: PUNCH went back"},
        // The later of the two on the screen's list goes back.
        {"two moved controls over each other", {{"PunchButton", {{0.5f, 0.5f}, 1.0f}}, {"KickButton", {{0.52f, 0.5f}, 1.0f}}},
         {}, {"PUNCH"}, "Your layout did not fit this screen: PUNCH went back"},
        {"the stick's area, not its ring, over a target", {{"JoystickArea", {{0.4f, 0.45f}, 1.0f}}},
         {{"PAUSE", {{740.0f, 700.0f}, {780.0f, 740.0f}}}}, {"STICK"},
         "Your layout did not fit this screen: STICK went back"},
        // KICK goes back to its corner, where PUNCH was moved: PUNCH follows it back.
        {"one sent back lands on another moved one",
         {{"KickButton", {{0.5f, 0.5f}, 1.0f}}, {"PunchButton", {{1541.0f / 1920.0f, 145.0f / 1080.0f}, 1.0f}}},
         {{"PAUSE", middle}}, {"KICK", "PUNCH"}, "Your layout did not fit this screen: KICK, PUNCH went back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new layout for each case, because fit() changes the layout it is called on.
        ControlLayout layout;
        for (const auto& [name, place] : c.moved)
            layout.place(name, place);
        const ControlLayout::Screen screen = screenOf(kCanvas, kSafe, c.fixed);
        const std::vector<std::string_view> wentBack = layout.fit(screen);
        EXPECT_EQ(wentBack, c.wentBack);
        EXPECT_EQ(ControlLayout::wentBackNotice(wentBack), c.told);
        // fit() answers with the labels the player reads, while edited() takes the scene's names;
        // the class's own kControls, not the list above, pairs the two.
        for (const ControlLayout::Named& n : ControlLayout::kControls) {
            const bool back = std::find(wentBack.begin(), wentBack.end(), n.label) != wentBack.end();
            if (back) {
                // A control that went back has lost its moved place for good, not just on this
                // screen.
                EXPECT_FALSE(layout.edited(n.name)) << n.label;
            }
        }
        // One call has to settle everything, including a clash caused by a control that it has
        // just sent back.
        EXPECT_TRUE(layout.fit(screen).empty()) << "what is left fits";
    }
}

TEST(ControlLayout, NoControlShrinksBelowATappableSize)
{
    // The shorter side decides, and 140 units is the least it may become. 140 / 130 is above 1, so
    // the second case is capped at 1; 140 / 560 = 0.25 is too low, so kMinScale takes over in the
    // third.
    EXPECT_FLOAT_EQ(ControlLayout::minScale({210.0f, 210.0f}), 140.0f / 210.0f);
    EXPECT_FLOAT_EQ(ControlLayout::minScale({170.0f, 130.0f}), 1.0f) << "already at the smallest: it does not shrink";
    EXPECT_FLOAT_EQ(ControlLayout::minScale({760.0f, 560.0f}), ControlLayout::kMinScale);
}

TEST(ControlLayout, TheStoredTextReadsBackAndDamageLeavesOnlyThatControlStandard)
{
    ControlLayout layout;
    layout.place("PunchButton", {{0.512f, 0.25f}, 1.25f});
    layout.place("JoystickArea", {{0.1f, 0.2f}, 0.8f});
    const ControlLayout back = ControlLayout::decode(layout.encode());
    // Compared as text, not as floats: decoding and encoding again must reproduce the stored
    // string.
    EXPECT_EQ(back.encode(), layout.encode());
    EXPECT_TRUE(back.edited("PunchButton"));
    EXPECT_FALSE(back.edited("KickButton"));

    // An entry is a name and three whole numbers, and semicolons separate entries. These have too
    // few or too many numbers, letters in place of numbers, a place off the screen, an unknown
    // control, a number too big for a 32-bit int, or nothing at all.
    const char* damaged[] = {
        "PunchButton",
        "PunchButton 500 500",
        "PunchButton 500 500 100 7",
        "PunchButton a b c",
        "PunchButton 2000 500 100",
        "PunchButton -1 500 100",
        "ShoutButton 500 500 100",
        "PunchButton 99999999999 500 100",
        ";;;",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        const ControlLayout read = ControlLayout::decode(std::string(text) + ";KickButton 500 500 100");
        EXPECT_FALSE(read.edited("PunchButton"));
        EXPECT_TRUE(read.edited("KickButton")) << "the sound entry after it still counts";
    }
    // A scale out of range is brought into it rather than dropped.
    const ControlLayout huge = ControlLayout::decode("PunchButton 500 500 9000");
    // Index 2 is punch, 210 units wide at scale 1.
    EXPECT_FLOAT_EQ(shown(huge, kScreen)[2].size().x, 210.0f * ControlLayout::kMaxScale);
}

TEST(ControlLayout, TheStoreKeepsItAndBadValuesReadAsTheDefault)
{
    Log log;
    Preferences prefs(log);
    ControlLayout layout;
    layout.place("KickButton", {{0.3f, 0.6f}, 1.2f});
    layout.setLeftHanded(true);
    layout.setOpacity(0.5f);
    layout.save(prefs);
    const ControlLayout read = ControlLayout::load(prefs);
    // encode() covers the moved places but not handedness or opacity: the loop below finds it
    // empty even where left-handed reads true. Those two need checks of their own.
    EXPECT_EQ(read.encode(), layout.encode());
    EXPECT_TRUE(read.leftHanded());
    EXPECT_FLOAT_EQ(read.opacity(), 0.5f);

    struct Case {
        int leftHanded;
        int opacity;
        bool readsLeftHanded;
        float readsOpacity;
    };
    // Just a stored 1 reads as left-handed; 7, -1 and the extremes do not. An opacity of 5 is
    // raised to kMinOpacity, while 0, negative values and INT_MAX read as fully opaque.
    const Case cases[] = {
        {0, 0, false, 1.0f},       {1, 100, true, 1.0f},       {7, 5, false, ControlLayout::kMinOpacity},
        {-1, -40, false, 1.0f},    {INT_MIN, INT_MAX, false, 1.0f}, {INT_MAX, INT_MIN, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftHanded << " " << c.opacity);
        Preferences bad(log);
        bad.setInt(keys::ControlsLeftHanded, c.leftHanded);
        bad.setInt(keys::ControlsOpacity, c.opacity);
        bad.setInt(keys::ControlsLayout, 12); // the wrong type: no layout
        const ControlLayout l = ControlLayout::load(bad);
        EXPECT_EQ(l.leftHanded(), c.readsLeftHanded);
        EXPECT_FLOAT_EQ(l.opacity(), c.readsOpacity);
        EXPECT_TRUE(l.encode().empty());
    }
}

} // namespace
} // namespace tb::test
