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

    // A finger down on the named card, moved `dx` reference units along the list in `steps`
    // frames, then lifted after resting `restFrames` frames.
    void swipe(std::string_view card, float dx, int steps, int restFrames = 0)
    {
        const glm::vec2 from = centreOf(must(card));
        ASSERT_EQ(world.events().pressTargetAt(from), &must(card)) << "the card is covered";
        world.input().touchDown(kFinger, pixels(from));
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            world.input().touchMove(kFinger, pixels(from + glm::vec2(dx * static_cast<float>(i) / static_cast<float>(steps), 0.0f)));
            frames(1);
        }
        frames(restFrames);
        world.input().touchUp(kFinger, pixels(from + glm::vec2(dx, 0.0f)));
        frames(1);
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
// rest on a card. Open and locked cards alike take the drag.
TEST_F(LevelListTest, DraggingTheCardsScrollsTheListAndOpensNoLevel)
{
    struct Case {
        const char* what;
        const char* card; // where the finger goes down; only the first is open
        float dx;       // reference units, negative to the left
        int steps;      // frames the finger moves
        int restFrames; // frames it rests before lifting
        bool glides;
    };
    const Case cases[] = {
        {"slow drag over an open card", "Easy Card 1", -880.0f, 40, 20, false},
        {"slow drag over a locked card", "Easy Card 2", -880.0f, 40, 20, false},
        {"quick swipe", "Easy Card 1", -600.0f, 6, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openEasy(1);
        ASSERT_EQ(scroll(), 0.0f);
        swipe(c.card, c.dx, c.steps, c.restFrames);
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
