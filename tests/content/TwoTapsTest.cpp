// Two taps that land in one frame (two fingers, or a finger and a key) act on the screen the
// player saw: the first acts and the second does nothing, since it would act on what the
// first one changed.

#include "ContentFixture.hpp"

#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <functional>
#include <string_view>

namespace tb::test {
namespace {

class TwoTapsTest : public ContentFixture {
protected:
    // Two fingers down and up together on the named buttons (the same one twice for a
    // double tap).
    void tapTogether(std::string_view first, std::string_view second)
    {
        const glm::vec2 a = pixels(centreOf(must(first)));
        const glm::vec2 b = pixels(centreOf(must(second))) + glm::vec2(first == second ? 4.0f : 0.0f);
        world.input().touchDown(1, a);
        world.input().touchDown(2, b);
        frames(1);
        world.input().touchUp(1, a);
        world.input().touchUp(2, b);
        frames(2);
    }
};

TEST_F(TwoTapsTest, OnlyTheFirstOfTwoTapsInOneFrameActs)
{
    struct Case {
        const char* what;
        std::string_view scene;
        bool secondWrestler; // on the wrestler screen: wrestler 2 on show (not owned), else wrestler 1
        std::string_view first, second;
        std::function<void(int ads, int videos)> check; // with the ads and videos asked for in the case
    };
    const Case cases[] = {
        {"RIGHT and BUY: no buy of the wrestler not yet shown", scenes::CharacterSelection, true, "Right Arrow", "Buy",
         [this](int, int) {
             EXPECT_EQ(prefs().getInt("P3"), 1200);
             EXPECT_EQ(prefs().getInt("P2"), 800);
             EXPECT_EQ(prefs().getInt(keys::Coin), 5000);
         }},
        {"BUY and RIGHT: the wrestler on show is bought", scenes::CharacterSelection, true, "Buy", "Right Arrow",
         [this](int, int) {
             EXPECT_EQ(prefs().getInt("P2"), 0);
             EXPECT_EQ(prefs().getInt("P3"), 1200);
             EXPECT_EQ(prefs().getInt(keys::Coin), 4200);
         }},
        {"RIGHT and SELECT: the wrestler on show is not swapped for one not owned", scenes::CharacterSelection, false,
         "Right Arrow", "Select",
         [this](int, int) {
             EXPECT_EQ(prefs().getInt(keys::PlayerID), 0);
             EXPECT_EQ(sceneName(), scenes::CharacterSelection);
         }},
        {"SELECT and RIGHT: the wrestler on show is taken", scenes::CharacterSelection, false, "Select", "Right Arrow",
         [this](int, int) {
             EXPECT_EQ(prefs().getInt(keys::PlayerID), 0);
             EXPECT_EQ(sceneName(), scenes::LevelSelection);
         }},
        {"a level card and BACK: one full-screen ad", scenes::LevelSelection, false, "Easy Card 1", "Back",
         [](int shown, int) { EXPECT_EQ(shown, 1); }},
        {"+500 FREE twice on the wrestler screen: one video", scenes::CharacterSelection, false, "Free Coins", "Free Coins",
         [](int, int videos) { EXPECT_EQ(videos, 1); }},
        {"+500 FREE twice on the main menu: one video", scenes::MainMenu, false, "Free Coins", "Free Coins",
         [](int, int videos) { EXPECT_EQ(videos, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Easy's first level open.
        prefs().setInt(keys::Coin, 5000);
        prefs().setInt(keys::PlayerID, 0);
        prefs().setInt(keys::SettingPrice, keys::PriceListWritten);
        prefs().setInt("P2", 800);
        prefs().setInt("P3", 1200);
        prefs().setInt(keys::Mode, modes::Easy);
        const int interstitials = ads.interstitials();
        const int videos = ads.rewardedRequests();
        open(c.scene);
        if (c.secondWrestler) {
            ASSERT_TRUE(tap("Right Arrow"));
            advance(1.0);
        }
        for (std::string_view b : {c.first, c.second}) {
            ASSERT_TRUE(shown(b)) << b;
            ASSERT_FALSE(covered(b)) << b;
        }
        tapTogether(c.first, c.second);
        c.check(ads.interstitials() - interstitials, ads.rewardedRequests() - videos);
    }
}

} // namespace
} // namespace tb::test
