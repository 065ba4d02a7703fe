/*
 * Checks the roster and level-card tables for consistency, then opens the two selection scenes and
 * checks that they display those same tables. The plain tests read only static data. The fixture
 * tests open a scene, find objects by name or child position, and in the wrestler screen also tap
 * and let time pass before reading the result, so renaming or reordering scene objects breaks them
 * even when the data is right.
 */
#include "ContentFixture.hpp"

#include "content/LevelCards.hpp"
#include "content/Roster.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <set>
#include <string>

namespace tb::test {
namespace {

TEST(RosterTest, ElevenWrestlersEachWithTheirOpponentName)
{
    // A repeated ring name collapses into one entry here, which leaves the set smaller than the
    // roster and fails the size check after the loop.
    std::set<std::string_view> names;
    for (int n = 1; n <= roster::kWrestlers; ++n) {
        SCOPED_TRACE(n);
        const roster::Wrestler& w = roster::wrestler(n);
        EXPECT_EQ(w.number, n);
        EXPECT_FALSE(w.name.empty());
        names.insert(w.name);
        EXPECT_EQ(roster::opponentName(n), keys::OpponentNames[static_cast<std::size_t>(n - 1)]);
        // Compares addresses, so looking up by opponent name must return the very entry that the
        // number gives, not an equal copy.
        EXPECT_EQ(roster::opponent(roster::opponentName(n)), &w);
        for (float stat : {w.stats.power, w.stats.speed, w.stats.health, w.stats.strength}) {
            EXPECT_GE(stat, 0.0f);
            EXPECT_LE(stat, 1.0f);
        }
        for (const roster::Colour& c : {w.looks.costume, w.looks.trim})
            for (float channel : {c.r, c.g, c.b})
                EXPECT_TRUE(channel >= 0.0f && channel <= 1.0f);
        EXPECT_GT(w.looks.height, 0.8f);
        EXPECT_LT(w.looks.height, 1.25f);
        EXPECT_GT(w.looks.width, 0.8f);
        EXPECT_LT(w.looks.width, 1.4f);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(roster::kWrestlers)) << "every ring name is different";
    // The lookup has to be exact: a different case or a trailing space gives null, not the nearest
    // wrestler.
    for (const char* stranger : {"E0", "E12", "e1", "", "E1 ", "No_Enemy"})
        EXPECT_EQ(roster::opponent(stranger), nullptr) << stranger;
}

// The bars of the wrestler screen settle on the roster's stats, and each figure carries its
// wrestler's name.
using WrestlerScreenTest = ContentFixture;

TEST_F(WrestlerScreenTest, BarsAndNamesFollowTheRoster)
{
    open(scenes::CharacterSelection);
    struct Bar {
        const char* name;
        // Also sets how far past its stat the bar may stop, see the upper bound below.
        float perSecond; // how fast the screen fills it
        float roster::Stats::*stat;
    };
    const Bar bars[] = {
        {"Power Bar", 1.0f / 1.3f, &roster::Stats::power},
        {"Speed Bar", 1.0f / 1.5f, &roster::Stats::speed},
        {"Health Bar", 1.0f / 1.7f, &roster::Stats::health},
        {"Strength Bar", 0.5f, &roster::Stats::strength},
    };
    for (int n = 1; n <= roster::kWrestlers; ++n) {
        SCOPED_TRACE(n);
        // The screen opens on wrestler 1, so the arrow is tapped only from the second round on.
        if (n > 1) {
            ASSERT_TRUE(tap("Right Arrow"));
        }
        advance(2.2); // the slowest bar fills in 2 s
        const roster::Wrestler& w = roster::wrestler(n);
        Object& figure = must("Figure " + std::to_string(n));
        EXPECT_TRUE(figure.activeInHierarchy());
        EXPECT_EQ(figure.findChild("Name")->get<Text>()->text, w.name);
        for (const Bar& b : bars) {
            const float fill = must(b.name).findChild("Fill")->get<Image>()->fillAmount();
            // A bar grows in whole frames and may stop on the first one at or past its stat, so up
            // to one frame's fill is allowed on top. At 0.5 per second and a 1/60 s frame that
            // would be about 0.008; the 1e-5 absorbs float rounding.
            EXPECT_GE(fill, w.stats.*b.stat) << b.name;
            EXPECT_LE(fill, w.stats.*b.stat + b.perSecond * static_cast<float>(kFrame) + 1e-5f) << b.name;
        }
    }
}

// The roster strip: a tap on a portrait shows that wrestler, and a wrestler still to buy is
// marked there with a padlock and its price until it is bought.
TEST_F(WrestlerScreenTest, TheStripShowsTheTappedWrestlerAndWhichAreStillToBuy)
{
    // Stored before the scene opens, and it has to cover the price of wrestler 2 for the last step
    // to succeed.
    prefs().setInt(keys::Coin, 5000);
    open(scenes::CharacterSelection);
    const auto stripLock = [this](int n) -> Object& {
        return *must("Strip Card " + std::to_string(n)).findChild("Strip Lock");
    };
    // Gives 0 when no figure is shown and -1 when several are: with 4 and 5 both visible it goes
    // 0, 4, -1. Neither matches a real number, so both cases fail the check.
    const auto shownWrestler = [this] {
        int shownOne = 0;
        for (int n = 1; n <= roster::kWrestlers; ++n)
            if (shown("Figure " + std::to_string(n)))
                shownOne = shownOne == 0 ? n : -1;
        return shownOne;
    };
    struct Step {
        const char* what;
        const char* tap;
        int shows;       // the wrestler on show after it
        // Applies to its own step only. A step added after the purchase must name the bought
        // wrestler again, or the test would expect the padlock back.
        int bought = 0;  // a wrestler bought by it, 0 for none
    };
    // The order matters: "Buy" acts on the wrestler on show, which the step before it has set to
    // 2.
    const Step steps[] = {
        {"a far portrait", "Strip Card 5", 5},
        {"a near one", "Strip Card 4", 4},
        {"the first", "Strip Card 1", 1},
        {"the next by its portrait", "Strip Card 2", 2},
        {"buying it", "Buy", 2, 2},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        ASSERT_TRUE(tap(st.tap));
        advance(1.2); // the strip slides to the wrestler
        EXPECT_EQ(shownWrestler(), st.shows);
        for (int n = 1; n <= roster::kWrestlers; ++n) {
            SCOPED_TRACE(n);
            // Zero stands for owned. In the last step n = 2 gives 0 and expects no padlock, while
            // n = 3 still reads its price from index 2 of the list.
            const int price = n == 1 || n == st.bought ? 0 : keys::PriceList[static_cast<std::size_t>(n - 1)].price;
            EXPECT_EQ(stripLock(n).activeInHierarchy(), price != 0);
            if (price != 0) {
                EXPECT_EQ(stripLock(n).findChild("Strip Price")->get<Text>()->text, " " + std::to_string(price));
            }
        }
    }
}

TEST(LevelCardsTest, EachModeGetsHarderAndHasATagMatch)
{
    std::set<int> met;
    // Kept across modes, unlike the per-card rating below, which restarts in each mode. A mode may
    // therefore open easier than the previous one ended, but not easier than or level with that
    // mode's opening.
    float previousOpening = -1.0f;
    for (int mode = 1; mode <= levelcards::kModes; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        const levelcards::ModeCards& cards = levelcards::cardsOf(mode);
        int tagCards = 0;
        float previous = -1.0f;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "card " << i + 1);
            const levelcards::LevelCard& c = cards[i];
            // Stops the test before a bad number is used to look up a wrestler.
            ASSERT_TRUE(roster::isWrestler(c.opponent));
            const float lead = roster::wrestler(c.opponent).stats.overall();
            EXPECT_GE(lead, previous) << "a later card never brings a weaker opponent";
            previous = lead;
            met.insert(c.opponent);
            EXPECT_TRUE(keys::isOpponentName(levelcards::firstPortrait(c)));
            EXPECT_EQ(keys::isOpponentName(levelcards::secondPortrait(c)), c.tagMatch())
                << "only a tag card's second portrait names an opponent";
            // The partner is checked only on tag cards; the rest are done here.
            if (!c.tagMatch())
                continue;
            ++tagCards;
            ASSERT_TRUE(roster::isWrestler(c.partner));
            EXPECT_NE(c.partner, c.opponent);
            EXPECT_LE(roster::wrestler(c.partner).stats.overall(), lead) << "the lead is the tougher of the pair";
            met.insert(c.partner);
        }
        EXPECT_GE(tagCards, 1);
        const float opening = roster::wrestler(cards.front().opponent).stats.overall();
        EXPECT_GT(opening, previousOpening) << "each mode opens against a tougher opponent than the last";
        previousOpening = opening;
    }
    // Leads and partners both count, and each was checked to be a valid number, so the sizes match
    // only if nobody is left out.
    EXPECT_EQ(met.size(), static_cast<std::size_t>(roster::kWrestlers)) << "every wrestler is met somewhere";
}

// The level screen's cards carry the card data, in level order.
using LevelScreenTest = ContentFixture;

TEST_F(LevelScreenTest, CardsShowTheirOpponents)
{
    open(scenes::LevelSelection);
    // In mode order, so mode 1 reads index 0 and its first card is "Easy Card 1".
    const char* modeNames[] = {"Easy", "Medium", "Hard"};
    for (int mode = 1; mode <= levelcards::kModes; ++mode) {
        const levelcards::ModeCards& cards = levelcards::cardsOf(mode);
        for (int n = 1; n <= levelcards::kCardsPerMode; ++n) {
            const std::string name = std::string(modeNames[mode - 1]) + " Card " + std::to_string(n);
            SCOPED_TRACE(name);
            const levelcards::LevelCard& data = cards[static_cast<std::size_t>(n - 1)];
            Object& card = must(name);
            EXPECT_EQ(card.tag(), std::to_string(n));
            // Portraits are found by position: the first is the card's third child, and the second
            // is nested inside the first.
            const Object& first = card.transform().child(2);
            const Object& second = first.transform().child(0);
            EXPECT_EQ(first.get<Image>()->picture, roster::opponentName(data.opponent));
            // Checked on single cards too, where the second portrait carries a picture but must be
            // inactive.
            EXPECT_EQ(second.get<Image>()->picture, levelcards::secondPortrait(data));
            EXPECT_EQ(second.activeSelf(), data.tagMatch());
        }
    }
}

} // namespace
} // namespace tb::test
