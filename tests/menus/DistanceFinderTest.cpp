/*
 * Checks how list cards scale with their distance from the middle of the screen, and how letting
 * go of a card near the middle moves the scroll bar to that card's place. A test first calls
 * freshList, which reloads the scene and makes the middle marker and the bar, and then card, which
 * wires a finder to both. Frames then run the finder, while simulated touches or mouse presses
 * start and stop the snap. The results are read from the card's scale, the bar's value and the
 * finder's own timers.
 */
#include "MenuFixture.hpp"

#include "menus/DistanceFinder.hpp"
#include "menus/DistanceFinderCharacterSelection.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

#include <optional>

namespace tb::test {
namespace {

// A scrolling list's middle, its scroll bar, and cards placed at a distance from the middle
// along x. The reference screen is 1920 pixels wide, so a band is 320 pixels.
class DistanceFinderTest : public MenuFixture {
protected:
    // The finder's screenWidth is compared with this: a sixth of the screen width, 1920 / 6 = 320.
    static constexpr float kBand = 320.0f;

    // Both pointers belong to the scene that freshList loaded last. They are null before its first
    // call, and card dereferences them, so freshList has to come first.
    Object* mid = nullptr;
    Scrollbar* bar = nullptr;

    void SetUp() override { world.addScene("Cards", [](Scene&) {}); }

    // Reloading gives table-driven tests a list without the previous case's card, which would
    // otherwise react to the same release and move the bar too.
    void freshList(float scroll = 0.9f)
    {
        world.loadSceneNow("Cards");
        mid = &make("Screen Middle");
        bar = &make("List Bar").add<Scrollbar>();
        bar->setValue(scroll);
    }

    // Works for both finder classes because they share the field names secreenMid and sb. The
    // references are set after add, so no frame may run in between.
    template <class Finder>
    Finder& card(const std::string& tag, float distance)
    {
        Object& c = make("Card " + tag);
        c.setTag(tag);
        c.transform().setPosition({distance, 0.0f, 0.0f});
        auto& finder = c.add<Finder>();
        finder.secreenMid = Ref<Object>(*mid);
        finder.sb = Ref<Scrollbar>(*bar);
        return finder;
    }

    void touchRelease()
    {
        // The frame between press and release lets the finder see them as two separate events.
        world.input().touchDown(0, {50.0f, 50.0f});
        frames(1);
        world.input().touchUp(0, {50.0f, 50.0f});
        frames(1);
    }
    void mouseRelease()
    {
        world.input().pressMouse({50.0f, 50.0f});
        frames(1);
        world.input().releaseMouse({50.0f, 50.0f});
        frames(1);
    }
};

// Strict band edges: below 320 the card grows to 1, between 320 and 640 it goes to 0.9, between
// 640 and 960 to 0.76, and beyond that to 0.7. The starting scale of 0.5 is none of these targets,
// so a card that was left alone can be told from one that was scaled.
TEST_F(DistanceFinderTest, CardsScaleByTheirDistanceBand)
{
    struct Case {
        float distance;
        float scale; // after a second in the band
    };
    const Case cases[] = {
        {100.0f, 1.0f},
        {kBand + 1.0f, 0.9f},
        {600.0f, 0.9f},
        {2.0f * kBand + 1.0f, 0.76f},
        {1200.0f, 0.7f},
        {kBand, 0.5f}, // exactly at an edge: no band, the scale is kept
        {2.0f * kBand, 0.5f},
        {3.0f * kBand, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        freshList();
        auto& finder = card<DistanceFinder>("4", c.distance);
        finder.transform().setLocalScale(0.5f);
        frames(1);
        EXPECT_FLOAT_EQ(finder.screenWidth, kBand);
        // Slightly more than the one second the easing takes, so that frame rounding cannot leave
        // it just short of the target.
        advance(1.05);
        EXPECT_NEAR(finder.transform().localScale(), c.scale, 1e-5f);
    }
}

// Moving a card to another band clears the old band's timer, and the new band counts from zero. If
// the half second already spent were carried over, the scale would jump at the change instead of
// easing.
TEST_F(DistanceFinderTest, LeavingABandStartsTheNextOneFromNothing)
{
    freshList();
    auto& finder = card<DistanceFinder>("4", 100.0f);
    finder.transform().setLocalScale(0.7f);
    advance(0.5);
    EXPECT_NEAR(finder.temp, 0.5f, 0.02f);
    const float halfway = finder.transform().localScale();
    EXPECT_GT(halfway, 0.7f);
    EXPECT_LT(halfway, 1.0f);

    // 1500 lies beyond 3 × 320 = 960, so the card goes from the middle band straight to the
    // outermost one, whose timer is temp3.
    finder.transform().setPosition({1500.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_EQ(finder.temp, 0.0f);
    EXPECT_NEAR(finder.temp3, static_cast<float>(kFrame), 1e-6f);
    EXPECT_NEAR(finder.transform().localScale(), halfway, 0.01f) << "a fresh band eases in slowly";
}

TEST_F(DistanceFinderTest, CanvasCardsMeasureInScreenPixels)
{
    // Half the reference size: 400 reference units are 200 pixels, in the second band of a
    // 960-pixel screen (160 to 320 pixels).
    world.input().setScreenSize({960, 540});
    freshList();
    Object& canvas = make("Canvas");
    canvas.add<Canvas>();
    // Anchoring at the canvas corner makes the position count in reference units from there. The
    // middle sits at x = 960 and the card at 1360, which is 400 units or 200 pixels apart.
    // Measured in units by mistake, 400 would fall into the third band (320 to 480) and give 0.76
    // instead of 0.9.
    const auto place = [&](Object& o, glm::vec2 at) {
        o.transform().setParent(&canvas, false);
        auto& r = o.add<RectTransform>();
        r.anchorMin = r.anchorMax = glm::vec2(0.0f);
        r.anchoredPosition = at;
    };
    place(*mid, {960.0f, 540.0f});
    auto& finder = card<DistanceFinder>("2", 0.0f);
    place(finder.object(), {1360.0f, 540.0f});
    frames(1);
    EXPECT_FLOAT_EQ(finder.screenWidth, 160.0f);
    advance(1.05);
    EXPECT_NEAR(finder.transform().localScale(), 0.9f, 1e-5f);
}

// Level cards snap anywhere in the middle band, while wrestler cards must be within a few units: 2
// is near enough, 3 is not. The wrestler targets grow by 0.0108 a tag, so tag 5 gives 4 × 0.0108 =
// 0.0432. The level targets are not evenly spaced: tag 3 goes to 0.23, not 2/9.
TEST_F(DistanceFinderTest, ReleasingNearTheMiddleSnapsTheListWithinASecond)
{
    enum class Card { Level, Wrestler };
    struct Case {
        const char* name;
        Card kind;
        const char* tag;
        float distance;
        bool mouse;
        // Empty when the release must not move the bar. The expected value is then the starting
        // 0.6, which is no card's target.
        std::optional<float> target;
    };
    const Case cases[] = {
        {"level card, touch", Card::Level, "3", 100.0f, false, 0.23f},
        {"level card, mouse", Card::Level, "10", 100.0f, true, 1.0f},
        {"first level card", Card::Level, "1", 0.0f, false, 0.0f},
        {"level card out of the middle band", Card::Level, "3", 400.0f, false, std::nullopt},
        {"level card with another tag", Card::Level, "11", 100.0f, false, std::nullopt},
        {"wrestler card, touch", Card::Wrestler, "5", 2.0f, false, 0.0432f},
        {"wrestler card, mouse", Card::Wrestler, "11", 0.0f, true, 0.108f},
        {"wrestler card 3 units away", Card::Wrestler, "5", 3.0f, false, std::nullopt},
        {"wrestler card with another tag", Card::Wrestler, "12", 0.0f, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshList(0.6f);
        if (c.kind == Card::Level)
            card<DistanceFinder>(c.tag, c.distance);
        else
            card<DistanceFinderCharacterSelection>(c.tag, c.distance);
        frames(1);
        if (c.mouse)
            mouseRelease();
        else
            touchRelease();
        advance(1.0);
        EXPECT_NEAR(bar->value(), c.target.value_or(0.6f), 1e-4f);
    }
}

TEST_F(DistanceFinderTest, TouchingAgainStopsTheSnap)
{
    for (bool wrestlerCard : {false, true}) {
        SCOPED_TRACE(wrestlerCard ? "wrestler card" : "level card");
        freshList(0.9f);
        if (wrestlerCard)
            card<DistanceFinderCharacterSelection>("1", 0.0f);
        else
            card<DistanceFinder>("1", 0.0f);
        frames(1);
        touchRelease();
        advance(0.3);
        const float moving = bar->value();
        EXPECT_LT(moving, 0.9f);
        EXPECT_GT(moving, 0.0f);

        world.input().touchDown(0, {50.0f, 50.0f});
        frames(1);
        // Read after the frame that handles the press, so that any movement in that frame is
        // already included and the later comparison can be exact.
        const float held = bar->value();
        advance(1.0);
        EXPECT_EQ(bar->value(), held) << "the scroll stays where the finger caught it";
        world.input().touchUp(0, {50.0f, 50.0f});
        advance(1.05);
        EXPECT_NEAR(bar->value(), 0.0f, 1e-4f) << "and the next release snaps again";
    }
}

} // namespace
} // namespace tb::test
