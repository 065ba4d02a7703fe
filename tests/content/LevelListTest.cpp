#include "ContentFixture.hpp"

#include "content/LevelCards.hpp"
#include "menus/DistanceFinder.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace tb::test {
namespace {

// The level screen's card list, worked by a finger on the cards themselves.
class LevelListTest : public ContentFixture {
protected:
    static constexpr int kFinger = 3;

    float scroll() { return must("Level Scroll").get<Scrollbar>()->value(); }

    // A finger down at `from` (reference units), moved by `move` in `steps` frames, then
    // lifted after resting `restFrames` frames.
    void swipe(glm::vec2 from, glm::vec2 move, int steps, int restFrames = 0)
    {
        world.input().touchDown(kFinger, pixels(from));
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            world.input().touchMove(kFinger, pixels(from + move * (static_cast<float>(i) / static_cast<float>(steps))));
            frames(1);
        }
        frames(restFrames);
        world.input().touchUp(kFinger, pixels(from + move));
        frames(1);
    }
    // Where a finger goes down for a case: the middle of the named object, moved by `nudge`.
    glm::vec2 startOn(std::string_view name, glm::vec2 nudge = glm::vec2(0.0f))
    {
        return centreOf(must(name)) + nudge;
    }

    // The number of the card nearest to the list's middle.
    int cardInTheMiddle(std::string_view mode)
    {
        const glm::vec2 middle = centreOf(must("Screen Middle"));
        int nearest = 0;
        float best = 1e9f;
        for (int n = 1; n <= levelcards::kCardsPerMode; ++n) {
            const float d = std::abs(centreOf(must(std::string(mode) + " Card " + std::to_string(n))).x - middle.x);
            if (d < best) {
                best = d;
                nearest = n;
            }
        }
        return nearest;
    }

    void openEasy(int unlocked)
    {
        prefs().setInt(keys::Mode, modes::Easy);
        prefs().setInt(keys::E_UnlockLevel, unlocked);
        open(scenes::LevelSelection);
    }
};

// A slow drag moves the list with the finger and opens nothing; on the lift the card nearest
// the middle snaps to it. A quick swipe glides on past where the finger let go and comes to
// rest on a card. Open and locked cards alike take the drag, and so does the whole list's
// area: the gaps between cards, the hint under them, the screen's left edge.
TEST_F(LevelListTest, DraggingTheCardsScrollsTheListAndOpensNoLevel)
{
    struct Case {
        const char* what;
        const char* on;  // where the finger goes down: the middle of this object, nudged
        glm::vec2 nudge;
        float dx;       // reference units, negative to the left
        int steps;      // frames the finger moves
        int restFrames; // frames it rests before lifting
        bool glides;
    };
    openEasy(1); // the screen's geometry, for the places below
    const float gap = 440.0f / 2.0f; // halfway between two cards' middles
    const float leftEdge = RectTransform::placementOf(must("Level Canvas")).rect().min.x;
    const Case cases[] = {
        {"slow drag over an open card", "Easy Card 1", {0.0f, 0.0f}, -880.0f, 40, 20, false},
        {"slow drag over a locked card", "Easy Card 2", {0.0f, 0.0f}, -880.0f, 40, 20, false},
        {"quick swipe", "Easy Card 1", {0.0f, 0.0f}, -600.0f, 6, 0, true},
        {"slow drag from the gap between two cards", "Easy Card 1", {gap, 0.0f}, -880.0f, 40, 20, false},
        {"slow drag from the hint", "Scroll Hint", {0.0f, 0.0f}, -880.0f, 40, 20, false},
        {"slow drag from near the left edge", "Easy Card 1", {leftEdge + 30.0f - startOn("Easy Card 1").x, 0.0f}, -880.0f, 40, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openEasy(1);
        ASSERT_EQ(scroll(), 0.0f);
        const glm::vec2 from = startOn(c.on, c.nudge);
        const Object* target = world.events().pressTargetAt(from);
        ASSERT_TRUE(target && (target->name() == "Easy List Area" || target->name().starts_with("Easy Card")))
            << "the finger lands on " << (target ? target->name() : "nothing");
        swipe(from, {c.dx, 0.0f}, c.steps, c.restFrames);
        const float lifted = scroll();
        EXPECT_GT(lifted, 0.15f) << "the list followed the finger";
        frames(3);
        if (c.glides) {
            EXPECT_GT(scroll(), lifted + 0.01f) << "the swipe carries on after the lift";
        }
        advance(2.0);
        EXPECT_EQ(sceneName(), scenes::LevelSelection) << "a drag is no tap";
        const int middle = cardInTheMiddle("Easy");
        EXPECT_NEAR(scroll(), *DistanceFinder::snapTarget(std::to_string(middle)), 0.002f) << "at rest on a card";
        if (!c.glides) {
            EXPECT_EQ(middle, 3) << "two cards along, where the finger left it";
        } else {
            EXPECT_GT(scroll(), lifted + 0.05f);
        }
    }
}

// Only a tap starts a level: a finger that wanders off its spot inside the open card, in any
// direction, and lifts there opens nothing.
TEST_F(LevelListTest, AFingerMovedInsideAnOpenCardOpensNoLevel)
{
    const glm::vec2 moves[] = {{0.0f, 150.0f}, {0.0f, -150.0f}, {30.0f, 30.0f}, {-20.0f, 120.0f}};
    for (const glm::vec2 move : moves) {
        SCOPED_TRACE(std::to_string(move.x) + "," + std::to_string(move.y));
        openEasy(1);
        swipe(startOn("Easy Card 1"), move, 10, 5);
        advance(1.0);
        EXPECT_EQ(sceneName(), scenes::LevelSelection);
        EXPECT_EQ(ads.interstitials(), 0);
    }
}

TEST_F(LevelListTest, ATapOnAnOpenCardStillOpensItsLevel)
{
    openEasy(1);
    ASSERT_TRUE(tap("Easy Card 1"));
    frames(1);
    EXPECT_EQ(sceneName(), scenes::Loading);
}

// The list shows the furthest level the player may fight, in whichever mode is chosen.
TEST_F(LevelListTest, TheListOpensOnTheFurthestUnlockedLevel)
{
    prefs().setInt(keys::M_UnlockLevel, 7);
    for (int unlocked : {1, 4, 10}) {
        SCOPED_TRACE(unlocked);
        openEasy(unlocked);
        frames(1);
        EXPECT_EQ(cardInTheMiddle("Easy"), unlocked);
    }
    ASSERT_TRUE(tap("Medium Tab"));
    frames(1);
    EXPECT_EQ(cardInTheMiddle("Medium"), 7) << "a tab opens its own mode's furthest card";
    advance(1.5); // the tap's lift snaps nothing away
    EXPECT_EQ(cardInTheMiddle("Medium"), 7);
}

// The bar shows where the list stands: a handle inside its track that travels with it.
TEST_F(LevelListTest, TheScrollBarHasAHandleThatFollowsTheList)
{
    const auto handleAt = [&] {
        const Rect track = RectTransform::placementOf(must("Level Scroll")).rect();
        const Rect handle = RectTransform::placementOf(must("Scroll Handle")).rect();
        EXPECT_TRUE(handle.min.x >= track.min.x && handle.max.x <= track.max.x && handle.min.y >= track.min.y &&
                    handle.max.y <= track.max.y)
            << "inside the track";
        EXPECT_GT(handle.size().x, 0.0f);
        return (handle.center().x - track.min.x) / track.size().x;
    };
    openEasy(1);
    EXPECT_TRUE(shown("Scroll Handle"));
    EXPECT_LT(handleAt(), 0.2f);
    openEasy(10);
    EXPECT_GT(handleAt(), 0.8f);
    openEasy(5);
    const float middle = handleAt();
    EXPECT_GT(middle, 0.3f);
    EXPECT_LT(middle, 0.7f);
}

// On every tag-match card the badge sits clear of the card's words and faces.
TEST_F(LevelListTest, TagBadgeSitsClearOfTheCardsWords)
{
    open(scenes::LevelSelection);
    int badges = 0;
    for (const auto& o : world.scene().objects()) {
        if (o->name() != "Tag Badge")
            continue;
        ++badges;
        const Object& faces = *o->transform().parent();
        const Rect badge = RectTransform::placementOf(*o).rect();
        for (const Object* part : faces.transform().children()) {
            if (part == o.get())
                continue;
            std::vector<const Object*> parts{part};
            for (const Object* inner : part->transform().children())
                parts.push_back(inner);
            for (const Object* p : parts) {
                const Rect r = RectTransform::placementOf(*p).rect();
                const glm::vec2 overlap = glm::min(badge.max, r.max) - glm::max(badge.min, r.min);
                EXPECT_FALSE(overlap.x > 0.0f && overlap.y > 0.0f)
                    << faces.transform().parent()->name() << ": the badge runs into " << p->name();
            }
        }
    }
    int tagCards = 0;
    for (int mode = modes::Easy; mode <= modes::Hard; ++mode)
        for (const levelcards::LevelCard& c : levelcards::cardsOf(mode))
            tagCards += c.tagMatch() ? 1 : 0;
    EXPECT_EQ(badges, tagCards) << "one badge on each tag-match card";
}

} // namespace
} // namespace tb::test
