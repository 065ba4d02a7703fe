/*
 * Drives the wrestler screen through its own operations and checks what it shows and what it
 * leaves in the preferences. A test usually seeds the preferences, calls open() to load the scene
 * and run one frame, then calls the screen's methods and reads figures, bars, texts and scene name
 * back by object name. The preferences outlive a reload, so loops that open the screen again must
 * reset whatever an earlier pass changed. The stored wrestler id counts from 0, while figures and
 * price keys count from 1. One test forks child processes and kills them to see what a
 * half-finished first visit leaves on disk.
 */
#include "MenuFixture.hpp"
#include "app/system/FileStorage.hpp"
#include "menus/CharacterSelection.hpp"
#include "state/Keys.hpp"

#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tb::test {
namespace {

// The wrestler screen with every reference set; the info panel starts shown so that hiding
// it at start is seen.
class CharacterSelectionTest : public MenuFixture {
protected:
    void SetUp() override
    {
        // The builder runs on each load of the scene, so every open() starts with new objects
        // while the preferences carry over.
        world.addScene(std::string(scenes::CharacterSelection), [](Scene& s) {
            Object& root = s.create("Wrestler Screen");
            auto& screen = root.add<CharacterSelection>();
            for (int n = 1; n <= keys::WrestlerCount; ++n)
                screen.Characters.emplace_back(s.create("Figure " + std::to_string(n)));
            screen.SelectButton = Ref<Object>(s.create("Select"));
            screen.BuyButton = Ref<Object>(s.create("Buy"));
            screen.sb_Ring = Ref<Scrollbar>(s.create("Ring Bar").add<Scrollbar>());
            screen.infoPanel = Ref<Object>(s.create("Info Panel"));
            screen.music = Ref<Object>(audioHolder(s, "Music"));
            screen.sound = Ref<Object>(audioHolder(s, "Sound"));
            screen.power = Ref<Image>(image(s, "Power"));
            screen.speed = Ref<Image>(image(s, "Speed"));
            screen.health = Ref<Image>(image(s, "Health"));
            screen.strength = Ref<Image>(image(s, "Strength"));
            screen.coin = Ref<Text>(text(s, "Coin Text"));
            screen.buyCoin = Ref<Text>(text(s, "Price Text"));
        });
        // Comes after the screen's own scene, because the empty builds must not take its place.
        addRemainingScenes();
    }

    // The reference belongs to the scene just loaded. Take a new one after another load, since the
    // old screen goes with its scene.
    CharacterSelection& open()
    {
        world.loadSceneNow(scenes::CharacterSelection);
        frames(1);
        return *must("Wrestler Screen").get<CharacterSelection>();
    }

    // The figures on show, by wrestler number.
    std::vector<int> shownFigures()
    {
        std::vector<int> shown;
        for (int n = 1; n <= keys::WrestlerCount; ++n)
            if (must("Figure " + std::to_string(n)).activeSelf())
                shown.push_back(n);
        return shown;
    }
    float fill(const char* bar) { return must(bar).get<Image>()->fillAmount(); }
    float scroll() { return must("Ring Bar").get<Scrollbar>()->value(); }
    bool shown(const char* name) { return must(name).activeSelf(); }
};

TEST_F(CharacterSelectionTest, FreshStoreOwnsTheFirstWrestlerOnly)
{
    // Set before the screen opens, so that the coin text checked below has a known balance to
    // show.
    prefs().setInt(keys::Coin, 500);
    open();
    // The value 2 under this key marks the price list as written; later visits go by it.
    EXPECT_EQ(prefs().getInt(keys::SettingPrice), 2);
    for (const keys::WrestlerPrice& p : keys::PriceList)
        EXPECT_EQ(prefs().getInt(p.key), p.price) << p.key;
    EXPECT_EQ(prefs().getInt("P2"), 800);
    EXPECT_EQ(prefs().getInt("P11"), 4500);
    // A price of 0 means owned. The first figure comes with the select button, not the buy button.
    EXPECT_EQ(shownFigures(), std::vector<int>{1});
    EXPECT_TRUE(shown("Select"));
    EXPECT_FALSE(shown("Buy"));
    EXPECT_FALSE(shown("Info Panel"));
    EXPECT_EQ(must("Coin Text").get<Text>()->text, " 500");
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);

    // The price list is written once: a bought wrestler stays bought.
    prefs().setInt("P5", 0);
    open();
    EXPECT_EQ(prefs().getInt("P5"), 0);
}

// The price list's first write, killed at any moment: a store that holds the marker holds
// every price with it, so no wrestler turns free.
TEST_F(CharacterSelectionTest, AKilledFirstVisitNeverLeavesTheMarkerWithoutThePrices)
{
    namespace fs = std::filesystem;
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name only after the call. The path below is therefore copied from it afterwards.
    std::string pattern = "/tmp/turnbuckle-prices-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;

    // One visit in a child process on a fresh durable store; killed after `delay`, or left to
    // finish when there is none. Returns how long the child lived.
    const auto visit = [&](const fs::path& file, std::chrono::microseconds delay, bool kill) {
        // Taken before the fork, so the measured life includes starting the child as well as the
        // visit itself.
        const auto began = std::chrono::steady_clock::now();
        // The child gets a copy of the whole world. Swapping the preferences there leaves the
        // parent's world as it was, and _exit ends the child without running the test framework's
        // own shutdown a second time.
        const pid_t child = ::fork();
        if (child == 0) {
            world.setPreferences(std::make_unique<Preferences>(world.log(), std::make_unique<FileStorage>(file)));
            open();
            ::_exit(0);
        }
        // The parameter hides the system call of the same name, which is why the call below is
        // written with a leading ::.
        if (kill) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        // Waiting both clears the ended child away and makes sure that nothing is still writing
        // the file when the parent reads it.
        int status = 0;
        ::waitpid(child, &status, 0);
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    };

    // The length of one complete visit becomes the upper bound for the kill delays, so that kills
    // fall anywhere from before the first write to about the end.
    const auto whole = visit(folder / "whole" / "prefs", {}, false);
    {
        Log log;
        const Preferences finished(log, std::make_unique<FileStorage>(folder / "whole" / "prefs"));
        // Guards the loop below: if a complete visit wrote no marker, each round could skip its
        // checks and the test would pass without testing anything.
        ASSERT_EQ(finished.getInt(keys::SettingPrice), 2) << "an unkilled visit writes the list";
    }
    // The seed is fixed, but the delays still differ from run to run because their range is the
    // measured time.
    std::mt19937 random(7);
    std::uniform_int_distribution<long> at(0, whole.count());
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round has its own folder, so the child always meets a store that no earlier round
        // has touched.
        const fs::path file = folder / std::to_string(round) / "prefs";
        visit(file, std::chrono::microseconds(at(random)), true);
        Log log;
        const Preferences left(log, std::make_unique<FileStorage>(file));
        // A store without the marker is a valid result of an early kill, since the next visit can
        // write the list again. Just the stores that claim a complete list are checked.
        if (left.getInt(keys::SettingPrice) != keys::PriceListWritten)
            continue;
        for (const keys::WrestlerPrice& p : keys::PriceList) {
            // Presence is checked apart from the value, so a missing key cannot pass by reading as
            // a number that happens to match.
            EXPECT_TRUE(left.hasKey(p.key)) << p.key;
            EXPECT_EQ(left.getInt(p.key), p.price) << p.key;
        }
    }
    // The error code overload keeps a failed clean-up from throwing and so from failing the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST_F(CharacterSelectionTest, BuyingNeedsMoreCoinsThanThePrice)
{
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
    };
    // The comparison is strict: 800 coins do not buy the 800 wrestler, 801 do and leave 1, and
    // 5000 leave 4200.
    const Case cases[] = {{800, false, 800}, {801, true, 1}, {0, false, 0}, {5000, true, 4200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Clearing the marker makes open() write the prices again. Without it P2 would stay at 0
        // after the 801 case, and the next cases would find the wrestler already owned.
        prefs().setInt(keys::SettingPrice, 0); // a fresh price list each time
        prefs().setInt(keys::Coin, c.coins);
        CharacterSelection& screen = open();
        screen.OnClickRight();
        // The buttons and the price text are read after a frame has passed since the arrow was
        // pressed.
        frames(1);
        ASSERT_TRUE(shown("Buy"));
        EXPECT_FALSE(shown("Select"));
        EXPECT_EQ(must("Price Text").get<Text>()->text, " 800");

        screen.OnBuyChar();
        frames(1);
        EXPECT_EQ(prefs().getInt(keys::Coin), c.coinsAfter);
        // Buying is recorded by setting the wrestler's price to 0; a refusal leaves the price and
        // the coins alone.
        EXPECT_EQ(prefs().getInt("P2"), c.bought ? 0 : 800);
        EXPECT_EQ(shown("Info Panel"), !c.bought);
        EXPECT_EQ(shown("Select"), c.bought);
        EXPECT_EQ(shown("Buy"), !c.bought);
        EXPECT_EQ(must("Coin Text").get<Text>()->text, " " + std::to_string(c.coinsAfter));
    }
}

TEST_F(CharacterSelectionTest, BuyingAnOwnedWrestlerIsRefused)
{
    // More than enough coins, so the refusal comes from wrestler 1 being owned and not from the
    // balance.
    prefs().setInt(keys::Coin, 3000);
    CharacterSelection& screen = open();
    screen.OnBuyChar();
    EXPECT_TRUE(shown("Info Panel"));
    EXPECT_EQ(prefs().getInt(keys::Coin), 3000);
}

TEST_F(CharacterSelectionTest, ArrowsStopAtBothEndsButRestartTheBars)
{
    CharacterSelection& screen = open();
    advance(0.5);
    // The bar must have grown first, or finding it at 0 after the arrow would prove nothing. At
    // 0.5 a second it is near 0.25 here.
    ASSERT_GT(fill("Strength"), 0.2f);
    screen.OnClickLeft();
    EXPECT_EQ(shownFigures(), std::vector<int>{1});
    EXPECT_EQ(fill("Strength"), 0.0f) << "the routine started again";

    // Ten steps lead from wrestler 1 to 11; the other two must stop there and not wrap round or
    // run past the roster.
    for (int i = 0; i < 12; ++i)
        screen.OnClickRight();
    EXPECT_EQ(shownFigures(), std::vector<int>{11});
    advance(1.1);
    // The ring bar moves 0.0108 for each step from the first wrestler: 10 steps give 0.108, and 9
    // give the 0.0972 checked below.
    EXPECT_NEAR(scroll(), 0.108f, 1e-4f);
    ASSERT_GT(fill("Power"), 0.5f);
    screen.OnClickRight();
    EXPECT_EQ(shownFigures(), std::vector<int>{11});
    EXPECT_EQ(fill("Power"), 0.0f);

    screen.OnClickLeft();
    EXPECT_EQ(shownFigures(), std::vector<int>{10});
    advance(1.1);
    EXPECT_NEAR(scroll(), 0.0972f, 1e-4f);
}

TEST_F(CharacterSelectionTest, EachBarStopsAtTheShownWrestlersValue)
{
    struct Bar {
        const char* name;
        float perSecond;
        float wrestler1;
        // Equals wrestler1 divided by perSecond, for example 0.2 * 1.3 = 0.26 for Power. Change
        // the three together.
        double reachedAfter; // seconds from the start
        float wrestler11;
    };
    const Bar bars[] = {
        {"Power", 1.0f / 1.3f, 0.2f, 0.26, 0.9f},
        {"Speed", 1.0f / 1.5f, 0.25f, 0.375, 0.95f},
        {"Health", 1.0f / 1.7f, 0.25f, 0.425, 0.95f},
        {"Strength", 0.5f, 0.3f, 0.6, 1.0f},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        // A bar may overshoot its value by at most one frame's growth; the small addition covers
        // float rounding.
        const float step = b.perSecond * static_cast<float>(kFrame) + 1e-5f;
        const int framesToReach = static_cast<int>(b.reachedAfter / kFrame);
        // Loaded directly and not through open(), which would run a frame of its own and upset the
        // count.
        world.loadSceneNow(scenes::CharacterSelection);
        // Stops a frame short of the rounded-down count, where the bar must still be below its
        // value. The three frames after it carry the bar past the value despite the rounding.
        frames(framesToReach - 1);
        EXPECT_LT(fill(b.name), b.wrestler1);
        frames(3);
        EXPECT_GE(fill(b.name), b.wrestler1);
        EXPECT_LE(fill(b.name), b.wrestler1 + step) << "stopped within a frame of its value";
        const float stopped = fill(b.name);
        advance(2.0);
        // Exact equality is meant: a stopped bar must not creep or be written again with another
        // value.
        EXPECT_EQ(fill(b.name), stopped);
    }

    // A later wrestler's bars grow again from empty to that wrestler's values; a full bar stops.
    CharacterSelection& screen = open();
    for (int i = 0; i < 10; ++i)
        screen.OnClickRight();
    // Long enough for the slowest case, Strength, which needs 1.0 / 0.5 = 2 seconds to fill.
    advance(3.0);
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        EXPECT_GE(fill(b.name), b.wrestler11);
        EXPECT_LE(fill(b.name), b.wrestler11 + b.perSecond * static_cast<float>(kFrame) + 1e-5f);
    }
}

TEST_F(CharacterSelectionTest, SelectStoresTheWrestlerAndTheScreenReopensOnIt)
{
    CharacterSelection& screen = open();
    // Written after open(), because the first visit writes the price list and would put the price
    // back.
    prefs().setInt("P3", 0); // bought
    screen.OnClickRight();
    screen.OnClickRight();
    screen.OnSelect();
    // Stored from 0, so wrestler 3 is kept as 2.
    EXPECT_EQ(prefs().getInt(keys::PlayerID), 2);
    frames(1);
    EXPECT_EQ(sceneName(), scenes::LevelSelection);

    open();
    EXPECT_EQ(shownFigures(), std::vector<int>{3});
    advance(1.1);
    EXPECT_NEAR(scroll(), 0.0216f, 1e-4f);
}

TEST_F(CharacterSelectionTest, ADamagedPriceThatShowsSelectLetsSelectThrough)
{
    // A price below 0 is not for sale and one above the list price is the list price: where
    // that leaves nothing to buy, the select button shows and must take the player on.
    struct Case {
        int wrestler;
        int price;
    };
    // The extreme int values check that the range test on a price holds at both ends of the type.
    for (const Case c : {Case{1, -1}, Case{1, 1'000'000}, Case{1, INT_MAX}, Case{3, -1}, Case{3, INT_MIN}}) {
        SCOPED_TRACE("wrestler " + std::to_string(c.wrestler) + " price " + std::to_string(c.price));
        prefs().setInt(keys::PlayerID, c.wrestler - 1);
        prefs().setInt(std::string(keys::priceKey(c.wrestler)), c.price);
        CharacterSelection& screen = open();
        frames(1);
        ASSERT_TRUE(shown("Select"));
        EXPECT_FALSE(shown("Buy"));
        screen.OnSelect();
        frames(1);
        EXPECT_EQ(sceneName(), scenes::LevelSelection);
        EXPECT_EQ(prefs().getInt(keys::PlayerID), c.wrestler - 1);
    }
}

TEST_F(CharacterSelectionTest, StoredWrestlerOutsideTheRosterShowsTheFirst)
{
    // Valid ids run from 0 to 10, so 11 is the first one past the end, although wrestler 11
    // exists.
    for (int stored : {42, -5, 11}) {
        SCOPED_TRACE(stored);
        // Cleared so that the message found below comes from this opening and not from an earlier
        // pass.
        world.log().clear();
        prefs().setInt(keys::PlayerID, stored);
        CharacterSelection& screen = open();
        EXPECT_EQ(shownFigures(), std::vector<int>{1});
        EXPECT_TRUE(world.log().contains("Stored \"PlayerID\" " + std::to_string(stored) +
                                         " is outside the roster of 11; showing wrestler 1"));
        // Moving on to wrestler 2 shows that the screen's own position was put back to the first,
        // not just the figure on display.
        screen.OnClickRight();
        EXPECT_EQ(shownFigures(), std::vector<int>{2});
    }
}

TEST_F(CharacterSelectionTest, StoredWrestlerNotOwnedOpensOnTheFirst)
{
    prefs().setInt(keys::PlayerID, 4); // wrestler 5, still at its list price
    CharacterSelection& screen = open();
    EXPECT_EQ(shownFigures(), std::vector<int>{1});
    EXPECT_TRUE(world.log().contains("Stored \"PlayerID\" 4 names wrestler 5, not owned; showing wrestler 1"));
    frames(1);
    ASSERT_TRUE(shown("Select"));
    screen.OnSelect();
    frames(1);
    EXPECT_EQ(sceneName(), scenes::LevelSelection);
    // Selecting replaces the stored 4 with 0, so the unowned wrestler is no longer the stored
    // choice.
    EXPECT_EQ(prefs().getInt(keys::PlayerID), 0);
}

TEST_F(CharacterSelectionTest, RewardedVideoPaysOnlyOnTrue)
{
    prefs().setInt(keys::Coin, 40);
    CharacterSelection& screen = open();
    const bool results[] = {true, false, true};
    for (bool r : results)
        ads.queueRewarded(r);
    for (int i = 0; i < 3; ++i)
        screen.GetCoins();
    EXPECT_EQ(ads.rewardedRequests(), 3);
    // Two of the three videos pay 500 each: 40 + 2 * 500 = 1040. The preferences change within the
    // calls, while the text is read after a frame.
    EXPECT_EQ(prefs().getInt(keys::Coin), 1040);
    frames(1);
    EXPECT_EQ(must("Coin Text").get<Text>()->text, " 1040");
}

TEST_F(CharacterSelectionTest, BackHidesTheBannerAndReturnsToTheMainMenu)
{
    ads.showBanner();
    CharacterSelection& screen = open();
    screen.Back();
    // Checked before any frame runs: the banner goes within Back() itself, while the scene changes
    // on the next frame.
    EXPECT_FALSE(ads.bannerVisible());
    frames(1);
    EXPECT_EQ(sceneName(), scenes::MainMenu);
}

} // namespace
} // namespace tb::test
