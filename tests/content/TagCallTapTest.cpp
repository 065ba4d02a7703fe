// In a tag match the partner's portrait takes the touch while a combo waits to start: the
// call is taken, and the partner comes in once, after the combo's exchange. The opponent's
// call at half health in that wait comes the same way.

#include "FightControlsFixture.hpp"

#include "combo/ComboManager.hpp"
#include "content/Roster.hpp"

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace tb::test {
namespace {

class TagCallTapTest : public FightControlsFixture {
protected:
    void SetUp() override
    {
        FightControlsFixture::SetUp();
        prefs().setInt(keys::Players, keys::TagMatch);
        prefs().setString(keys::Enemy2, roster::opponentName(3));
    }
};

TEST_F(TagCallTapTest, ACallDuringTheCombosStartWaitComesInOnceAfterIt)
{
    struct Case {
        const char* what;
        bool playerCalls;
        std::function<void()> call; // made in the combo's start wait
    };
    const Case cases[] = {
        {"the player taps the partner's portrait", true, [this] { ASSERT_TRUE(tap("PartnerPortrait")); }},
        {"the player taps it twice", true,
         [this] {
             ASSERT_TRUE(tap("PartnerPortrait"));
             ASSERT_TRUE(tap("PartnerPortrait"));
         }},
        {"the opponent falls to half health", false,
         [] {
             LevelManager& r = *LevelManager::level_Manager;
             LevelManager::at(r.enemy, r.enemyRand_1)->get<User_Stats>()->Health = 50.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        intoAFreshFight();
        if (HasFatalFailure())
            return;
        LevelManager& r = *LevelManager::level_Manager;
        ComboManager& combo = *ComboManager::cm_Instance.get();
        const int partner = c.playerCalls ? r.s_playerRand : r.s_enemyRand;
        ASSERT_TRUE(r.doubles.free());

        int calls = 0;
        bool wasCalling = false;
        afterEachFrame = [&] {
            const bool calling = c.playerCalls ? combo.isSecondCall : combo.isSecondCallForEnemy;
            calls += calling && !wasCalling ? 1 : 0;
            wasCalling = calling;
        };
        combo.OnComboClick("Player");
        ASSERT_TRUE(r.doubles.holds(Exchange::Combo)) << "the combo waits to start";
        c.call();
        ASSERT_TRUE(r.doubles.holds(Exchange::Combo)) << "still in the start wait";
        // The combo, then the call, run to their ends.
        ASSERT_TRUE(runUntil([&] { return calls > 0 || !r.doubles.holds(Exchange::Combo); }, 30.0));
        EXPECT_EQ(calls, 0) << "the partner waits for the combo's exchange to end";
        ASSERT_TRUE(runUntil([&] { return calls > 0; }, 2.0)) << "the call was lost";
        ASSERT_TRUE(runUntil([&] { return r.doubles.free(); }, 30.0)) << "the call never ended";
        advance(1.0);
        afterEachFrame = nullptr;
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(c.playerCalls ? r.playerRand : r.enemyRand_1, partner) << "the partner is in";
    }
}

// A pause during a tag call (the pause button, the back key, the tab hidden) holds the call
// where it is; on RESUME the call plays to its end and the partner is in, once.
TEST_F(TagCallTapTest, APauseDuringACallHoldsItAndResumeFinishesIt)
{
    struct Case {
        const char* what;
        std::function<void()> pause;
    };
    const Case cases[] = {
        {"the pause button", [this] { ASSERT_TRUE(tap("PauseButton")); }},
        {"the back key", [this] {
             world.input().pressKey(Key::Escape);
             frames(1);
             world.input().releaseKey(Key::Escape);
         }},
        {"the tab hidden", [this] {
             world.input().reportOutOfSight();
             frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        intoAFreshFight();
        if (HasFatalFailure())
            return;
        LevelManager& r = *LevelManager::level_Manager;
        ComboManager& combo = *ComboManager::cm_Instance.get();
        const int partner = r.s_playerRand;
        ASSERT_TRUE(tap("PartnerPortrait"));
        frames(2);
        ASSERT_TRUE(combo.isSecondCall) << "no call";
        c.pause();
        advance(3.0);
        ASSERT_TRUE(shown("PausePanel"));
        EXPECT_EQ(world.time().timeScale(), 0.0f);
        EXPECT_TRUE(combo.isSecondCall) << "the call ran on behind the pause";
        ASSERT_TRUE(tap("ResumeButton"));
        ASSERT_TRUE(runUntil([&] { return r.doubles.free() && !combo.isSecondCall; }, 30.0)) << "the call never ended";
        EXPECT_EQ(r.playerRand, partner) << "the partner is in";
        EXPECT_FALSE(shown("PausePanel"));
        EXPECT_EQ(world.time().timeScale(), 1.0f);
    }
}

// In the opponent's tag call the new partner's portrait and name change in the same frame,
// as do the player's in the player's call.
TEST_F(TagCallTapTest, APortraitAndTheNameUnderItChangeTogether)
{
    for (const bool playerCalls : {false, true}) {
        SCOPED_TRACE(playerCalls ? "the player's call" : "the opponent's call");
        intoAFreshFight();
        if (HasFatalFailure())
            return;
        LevelManager& r = *LevelManager::level_Manager;
        FKManage& match = *must("GameSettings").get<FKManage>();
        const auto upper = [](std::string s) {
            for (char& ch : s)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            return s;
        };
        const std::vector<Ref<Object>>& portraits = playerCalls ? r.playerSelector : r.enemySelector;
        const Ref<Text>& name = playerCalls ? match.Player1NameUI2 : match.Player2NameUI2;
        int mismatched = 0;
        int portraitChanges = 0;
        int shownBefore = -1;
        afterEachFrame = [&] {
            int shown = -1;
            for (std::size_t i = 0; i < portraits.size(); ++i)
                if (portraits[i]->activeSelf())
                    shown = static_cast<int>(i);
            ASSERT_GE(shown, 0);
            portraitChanges += shownBefore >= 0 && shown != shownBefore ? 1 : 0;
            shownBefore = shown;
            if (name->text != upper(match.RingNames[static_cast<std::size_t>(shown)]))
                ++mismatched;
        };
        const int partner = playerCalls ? r.s_playerRand : r.s_enemyRand;
        if (playerCalls)
            ASSERT_TRUE(tap("PartnerPortrait"));
        else
            LevelManager::at(r.enemy, r.enemyRand_1)->get<User_Stats>()->Health = 50.0f;
        ASSERT_TRUE(runUntil([&] { return (playerCalls ? r.playerRand : r.enemyRand_1) == partner; }, 30.0))
            << "the partner never came in";
        advance(1.0);
        afterEachFrame = nullptr;
        EXPECT_EQ(portraitChanges, 1);
        EXPECT_EQ(mismatched, 0) << "frames with a portrait over another wrestler's name";
    }
}

} // namespace
} // namespace tb::test
