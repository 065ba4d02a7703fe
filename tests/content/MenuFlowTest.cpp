/*
 * Walks the built menu scenes as a player would, by taps, scrollbar drags and the back key, and
 * checks where each action leads and what it leaves behind. A test writes the preferences it
 * depends on, opens a scene, acts on named objects, then reads the scene name, the store and the
 * fixture's records of ads, links, sounds and reports. The store and those records outlive a
 * change of scene, so looped cases write their starting values again and compare running totals
 * with a count taken beforehand. Values a screen reads as it opens have to be stored before the
 * call to open.
 */
#include "ContentFixture.hpp"

#include "content/LevelCards.hpp"
#include "content/LinkSettings.hpp"
#include "content/Roster.hpp"
#include "menus/DistanceFinder.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::test {
namespace {

using MenuFlowTest = ContentFixture;

// A first run from an empty store, tapped through from the splash to the fight.
TEST_F(MenuFlowTest, FreshStoreWalksFromTheSplashIntoTheFight)
{
    network.setReachable(true);
    // The splash is loaded by its build index and stepped a frame at a time, so that the scene's
    // name is checked first and the notice a frame later.
    world.loadScene(scenes::SplashBuildIndex);
    frames(1);
    ASSERT_EQ(sceneName(), scenes::Splash);
    frames(1);
    EXPECT_TRUE(shown("Privacy Notice")) << "the notice shows on the first run";
    EXPECT_FALSE(shown("Splash Screen"));
    EXPECT_EQ(prefs().getInt(keys::PrivacyPolicy), keys::PrivacyNoticeShown);
    EXPECT_EQ(ads.initialised(), 1);

    ASSERT_TRUE(tap("Agree"));
    EXPECT_FALSE(shown("Privacy Notice"));
    EXPECT_TRUE(shown("Splash Screen"));
    // Together the two waits bracket the 6 s delay: 5.8 s must still find the splash and 0.3 s
    // more, 6.1 s in all, must have left it. Frames spent by the tap on Agree count towards the
    // delay as well, so the first wait has only 0.2 s to spare.
    advance(5.8);
    EXPECT_EQ(sceneName(), scenes::Splash);
    EXPECT_EQ(ads.bannerShows(), 1) << "the banner comes before the main menu";
    advance(0.3);
    ASSERT_EQ(sceneName(), scenes::MainMenu) << "6 s after the splash shows";

    // The main menu gets a frame to run before its first-run values and its coin label are read.
    frames(1);
    EXPECT_EQ(prefs().getInt(keys::Coin), keys::StartingCoins);
    EXPECT_EQ(prefs().getString(keys::Music), keys::On);
    EXPECT_EQ(prefs().getString(keys::Sound), keys::On);
    EXPECT_EQ(must("Coin Text").get<Text>()->text, " 500");
    EXPECT_FALSE(shown("Setting Panel"));
    EXPECT_FALSE(shown("Exit Panel"));

    ASSERT_TRUE(tap("Play"));
    ASSERT_EQ(sceneName(), scenes::CharacterSelection);
    // This is a running total for the whole test: one interstitial by now, and two once the level
    // card has been tapped.
    EXPECT_EQ(ads.interstitials(), 1);
    frames(1);
    EXPECT_EQ(prefs().getInt(keys::SettingPrice), keys::PriceListWritten);
    for (const keys::WrestlerPrice& p : keys::PriceList)
        EXPECT_EQ(prefs().getInt(p.key), p.price) << p.key;
    EXPECT_TRUE(shown("Figure 1"));
    EXPECT_FALSE(shown("Figure 2"));
    EXPECT_TRUE(shown("Select")) << "wrestler 1 is owned from the start";
    EXPECT_FALSE(shown("Buy"));

    ASSERT_TRUE(tap("Select"));
    ASSERT_EQ(sceneName(), scenes::LevelSelection);
    // The stored id counts from 0 while the figures and cards count from 1, so wrestler 1 is
    // stored as 0.
    EXPECT_EQ(prefs().getInt(keys::PlayerID), 0);
    frames(1);
    EXPECT_EQ(prefs().getInt(keys::Mode), modes::Easy);
    EXPECT_EQ(prefs().getInt(keys::E_UnlockLevel), 1);
    EXPECT_TRUE(shown("Easy Page"));
    EXPECT_FALSE(shown("Medium Page"));
    // Child 1 of a card is the part that marks it locked: inactive on an open card, active on a
    // locked one. The lookup goes by position, so reordering a card's children in the scene breaks
    // this check and the others like it.
    EXPECT_FALSE(must("Easy Card 1").transform().child(1).activeSelf()) << "the first card is open";
    EXPECT_TRUE(must("Easy Card 2").transform().child(1).activeSelf()) << "the second is locked";

    ASSERT_TRUE(tap("Easy Card 1"));
    ASSERT_EQ(sceneName(), scenes::Loading);
    EXPECT_EQ(ads.interstitials(), 2);
    const levelcards::LevelCard& first = levelcards::cardsOf(modes::Easy)[0];
    EXPECT_EQ(prefs().getString(keys::Enemy1), roster::opponentName(first.opponent));
    EXPECT_EQ(prefs().getInt(keys::Players), first.tagMatch() ? keys::TagMatch : keys::OneAgainstOne);
    // Level numbers are stored from 0, so Easy Card 1 writes 0.
    EXPECT_EQ(prefs().getInt(keys::E_LevelNumber), 0);

    // 3.9 s must still be on the loading screen and 0.2 s more, 4.1 s in all, must be past it,
    // which pins the 4 s delay from both sides.
    advance(3.9);
    EXPECT_EQ(sceneName(), scenes::Loading);
    advance(0.2);
    EXPECT_EQ(sceneName(), scenes::GamePlay) << "4 s after the loading screen starts";
}

// A card is touched once the list has slid it to the middle: a tag card names both opponents,
// a one-against-one card only the first.
TEST_F(MenuFlowTest, LevelCardsWriteTheirMatch)
{
    struct Case {
        int mode;
        int number; // 1..10
        levelcards::LevelCard card;
    };
    // Each mode gives its first tag card, its first one-against-one card and its last card. That
    // covers both kinds of match and the far end of the list without opening every card; a last
    // card that is also the first of its kind simply runs twice.
    std::vector<Case> cases;
    for (int mode = modes::Easy; mode <= modes::Hard; ++mode) {
        const levelcards::ModeCards& cards = levelcards::cardsOf(mode);
        bool tagSeen = false;
        bool singleSeen = false;
        for (int i = 0; i < levelcards::kCardsPerMode; ++i) {
            const levelcards::LevelCard& c = cards[static_cast<std::size_t>(i)];
            // A reference to the flag for this card's own kind, so setting it below leaves the
            // other kind still to be found.
            bool& seen = c.tagMatch() ? tagSeen : singleSeen;
            if (!seen)
                cases.push_back({mode, i + 1, c});
            seen = true;
        }
        cases.push_back({mode, levelcards::kCardsPerMode, cards.back()});
    }
    // Modes count from 1 (Easy) to 3 (Hard), so the empty entry at index 0 keeps the mode usable
    // as the index.
    const char* modeNames[] = {"", "Easy", "Medium", "Hard"};
    for (const Case& c : cases) {
        const std::string card = std::string(modeNames[c.mode]) + " Card " + std::to_string(c.number);
        SCOPED_TRACE(card);
        prefs().setInt(keys::Mode, c.mode);
        // The whole mode is unlocked first, because a locked card would take the tap and start
        // nothing.
        prefs().setInt(modes::keysOf(c.mode)->unlockLevel, keys::LevelsPerMode);
        // A leftover opponent from an earlier match: a one-against-one card has to overwrite it
        // with NoEnemy, and leaving the key alone would fail the check below.
        prefs().setString(keys::Enemy2, "stale");
        open(scenes::LevelSelection);

        // The bar is dragged to the very value at which this card rests, so the snap that follows
        // settles on it and not on a neighbour. The result is dereferenced unchecked, so the
        // number must be one that snapTarget knows.
        dragScrollbar("Level Scroll", *DistanceFinder::snapTarget(std::to_string(c.number)));
        advance(1.1); // the snap
        const glm::vec2 middle = centreOf(must("Screen Middle"));
        // Cards stand 440 units apart, so a tolerance of 40 allows for a snap not quite finished
        // yet cannot be met by the card next to it.
        EXPECT_NEAR(centreOf(must(card)).x, middle.x, 40.0f) << "the list brought the card to the middle";
        ASSERT_TRUE(tap(card));
        ASSERT_EQ(sceneName(), scenes::Loading);
        EXPECT_EQ(prefs().getString(keys::Enemy1), roster::opponentName(c.card.opponent));
        EXPECT_EQ(prefs().getString(keys::Enemy2),
                  c.card.tagMatch() ? roster::opponentName(c.card.partner) : std::string(keys::NoEnemy));
        EXPECT_EQ(prefs().getInt(keys::Players), c.card.tagMatch() ? keys::TagMatch : keys::OneAgainstOne);
        // The card's number less one is stored: card 10 writes 9.
        EXPECT_EQ(prefs().getInt(modes::keysOf(c.mode)->levelNumber), c.number - 1);
    }
}

// With two levels unlocked, card 3 is the first locked one, the nearest case to the limit. The tap
// itself succeeds because the finger does reach the card; the refusal shows in the unchanged
// scene, the absent Players key and the lack of an interstitial. The key can be absent only
// because the test starts from an empty store.
TEST_F(MenuFlowTest, LockedCardStartsNothing)
{
    prefs().setInt(keys::E_UnlockLevel, 2);
    open(scenes::LevelSelection);
    dragScrollbar("Level Scroll", *DistanceFinder::snapTarget("3"));
    advance(1.1);
    ASSERT_TRUE(must("Easy Card 3").transform().child(1).activeSelf());
    ASSERT_TRUE(tap("Easy Card 3"));
    frames(1);
    EXPECT_EQ(sceneName(), scenes::LevelSelection);
    EXPECT_FALSE(prefs().hasKey(keys::Players));
    EXPECT_EQ(ads.interstitials(), 0);
}

// The price is 800 and the two cases sit on either side of the limit: exactly 800 coins is refused
// and keeps the 800, while 801 buys and leaves 1.
TEST_F(MenuFlowTest, BuyingTheSecondWrestlerNeedsMoreCoinsThanItsPrice)
{
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
    };
    const Case cases[] = {{800, false, 800}, {801, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Buying sets P2 to 0, which marks the wrestler as owned. Without a new price list, any
        // case that ran after a purchase would find Select where it expects Buy.
        prefs().setInt(keys::SettingPrice, 0); // a fresh price list each time
        prefs().setInt(keys::Coin, c.coins);
        open(scenes::CharacterSelection);
        ASSERT_TRUE(tap("Right Arrow"));
        EXPECT_TRUE(shown("Figure 2"));
        ASSERT_TRUE(shown("Buy"));
        EXPECT_FALSE(shown("Select"));
        EXPECT_EQ(must("Price Text").get<Text>()->text, " 800");

        ASSERT_TRUE(tap("Buy"));
        EXPECT_EQ(prefs().getInt(keys::Coin), c.coinsAfter);
        // A price key doubles as the record of ownership: 0 once bought, the full price while
        // still for sale.
        EXPECT_EQ(prefs().getInt("P2"), c.bought ? 0 : 800);
        EXPECT_EQ(shown("Info Panel"), !c.bought);
        EXPECT_EQ(must("Coin Text").get<Text>()->text, " " + std::to_string(c.coinsAfter));
        if (c.bought) {
            EXPECT_TRUE(shown("Select"));
            EXPECT_FALSE(shown("Buy"));
            ASSERT_TRUE(tap("Select"));
            EXPECT_EQ(prefs().getInt(keys::PlayerID), 1);
            EXPECT_EQ(sceneName(), scenes::LevelSelection);
        } else {
            EXPECT_TRUE(covered("Buy")) << "the info panel covers the screen";
            ASSERT_TRUE(tap("Info OK"));
            EXPECT_FALSE(shown("Info Panel"));
            ASSERT_TRUE(tap("Buy")) << "and a second refusal shows it again";
            EXPECT_TRUE(shown("Info Panel"));
        }
    }
}

// The roster strip follows the arrows: the card framed in gold at its middle is the wrestler
// whose name, stats and price are on show.
TEST_F(MenuFlowTest, TheRosterStripFollowsTheArrows)
{
    open(scenes::CharacterSelection);
    // Finds the strip card whose centre is closest to the gold frame, so it reports a card even
    // while the strip is between two. The starting distance of 1e9 is larger than any on the
    // screen, so card 1 always replaces it.
    const auto framed = [&] {
        const glm::vec2 middle = centreOf(must("Strip Highlight"));
        std::string nearest;
        float best = 1e9f;
        for (int n = 1; n <= keys::WrestlerCount; ++n) {
            const std::string card = "Strip Card " + std::to_string(n);
            const float d = glm::distance(centreOf(must(card)), middle);
            if (d < best) {
                best = d;
                nearest = card;
            }
        }
        return nearest;
    };
    // The steps build on one another from wrestler 1: right to 2, right to 3, left to 2. The first
    // entry spells out std::pair so that the list's type can be deduced; the others are converted
    // to it.
    for (const auto& [arrow, card] : {std::pair{"Right Arrow", "Strip Card 2"}, {"Right Arrow", "Strip Card 3"},
                                      {"Left Arrow", "Strip Card 2"}}) {
        SCOPED_TRACE(std::string(arrow) + " to " + card);
        ASSERT_TRUE(tap(arrow));
        // The strip slides, so it is given time to come to rest before the framed card is
        // measured.
        advance(1.5);
        EXPECT_EQ(framed(), card);
        // "Strip Card " is 11 characters long, so what is left from index 11 is the number: "Strip
        // Card 3" gives 3.
        const int wrestler = std::stoi(std::string(card).substr(11));
        EXPECT_TRUE(shown("Figure " + std::to_string(wrestler)));
        // Each wrestler is 0.0108 further along the bar, so wrestler 3 rests at 0.0216. The
        // tolerance of 0.001 is under a tenth of a step and cannot mistake one wrestler for the
        // next.
        EXPECT_NEAR(must("Ring Scroll").get<Scrollbar>()->value(), 0.0108f * static_cast<float>(wrestler - 1), 1e-3f);
    }
}

// Two fingers in one frame, one on > and one on SELECT: the arrow moves on to a wrestler
// still to buy, and the select does not take it.
TEST_F(MenuFlowTest, TwoFingersOnAnArrowAndSelectTakeNoUnboughtWrestler)
{
    open(scenes::CharacterSelection);
    ASSERT_TRUE(shown("Select"));
    // Both places are worked out before any finger goes down, and converted from reference units
    // to the pixels that touches are given in.
    const glm::vec2 arrow = pixels(centreOf(must("Right Arrow")));
    const glm::vec2 select = pixels(centreOf(must("Select")));
    // No frame may run between the two touches, nor between the two lifts below: they have to
    // arrive together for the arrow and Select to compete in the same frame.
    world.input().touchDown(1, arrow);
    world.input().touchDown(2, select);
    frames(1);
    world.input().touchUp(1, arrow);
    world.input().touchUp(2, select);
    frames(2);
    // Taking wrestler 2 would have stored 1 here, and its price of 800 shows that it is still
    // unbought.
    EXPECT_EQ(prefs().getInt(keys::PlayerID), 0);
    EXPECT_EQ(prefs().getInt("P2"), 800);
    EXPECT_EQ(sceneName(), scenes::CharacterSelection);
    EXPECT_TRUE(shown("Buy"));
}

// Where each screen's buttons lead, from a store that has been through the first run.
TEST_F(MenuFlowTest, ButtonsLeadWhereTheyShould)
{
    struct Case {
        std::string_view scene;
        const char* button;
        std::string_view leadsTo;
        int mode; // "Mode" afterwards; every case starts on Medium
    };
    const Case cases[] = {
        {scenes::MainMenu, "Play", scenes::CharacterSelection, modes::Medium},
        {scenes::MainMenu, "Wrestlers", scenes::CharacterSelection, modes::Medium},
        {scenes::MainMenu, "Modes", scenes::ModesSelection, modes::Medium},
        {scenes::CharacterSelection, "Back", scenes::MainMenu, modes::Medium},
        {scenes::CharacterSelection, "Select", scenes::LevelSelection, modes::Medium},
        {scenes::ModesSelection, "Easy", scenes::LevelSelection, modes::Easy},
        {scenes::ModesSelection, "Medium", scenes::LevelSelection, modes::Medium},
        {scenes::ModesSelection, "Hard", scenes::LevelSelection, modes::Hard},
        {scenes::ModesSelection, "Back", scenes::CharacterSelection, modes::Medium},
        {scenes::LevelSelection, "Back", scenes::CharacterSelection, modes::Medium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " / " + c.button);
        // The mode buttons change this value and the store outlives the scene, so without the
        // reset the cases after "Easy" would start on Easy.
        prefs().setInt(keys::Mode, modes::Medium);
        open(c.scene);
        ASSERT_TRUE(tap(c.button));
        EXPECT_EQ(sceneName(), c.leadsTo);
        EXPECT_EQ(prefs().getInt(keys::Mode), c.mode);
    }
}

TEST_F(MenuFlowTest, ModeTabsShowTheirOwnCards)
{
    prefs().setInt(keys::M_UnlockLevel, 3);
    open(scenes::LevelSelection);
    // The screen opens on Easy in a store with no mode chosen, so this order makes every tap,
    // Easy's included, a real change of page.
    const std::pair<const char*, int> tabs[] = {{"Medium Tab", 2}, {"Hard Tab", 3}, {"Easy Tab", 1}};
    const char* pages[] = {"", "Easy Page", "Medium Page", "Hard Page"};
    for (const auto& [tab, mode] : tabs) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(tap(tab));
        EXPECT_EQ(prefs().getInt(keys::Mode), mode);
        for (int m = 1; m <= 3; ++m)
            EXPECT_EQ(shown(pages[m]), m == mode) << pages[m];
    }
    // By now the Easy page is showing and the Medium one is hidden. The count still works because
    // activeSelf reads the lock's own flag, whatever the state of the page above it.
    int unlocked = 0;
    for (int n = 1; n <= levelcards::kCardsPerMode; ++n)
        unlocked += must("Medium Card " + std::to_string(n)).transform().child(1).activeSelf() ? 0 : 1;
    EXPECT_EQ(unlocked, 3);
}

TEST_F(MenuFlowTest, MainMenuSwitchesSilenceMusicAndClicks)
{
    open(scenes::MainMenu); // a fresh store: both switches on
    // Looks at the voices sounding now, not at what has played before: one must come from the
    // source named Music and carry a clip whose name begins with "music_". The rfind call with
    // position 0 is a test for that prefix.
    const auto musicPlaying = [&] {
        for (const Mixer::Voice& v : world.audio().voices())
            if (v.sourceName == "Music" && v.clip && v.clip->name().rfind("music_", 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(musicPlaying());
    const std::size_t clicks = world.audio().timesPlayed("click");
    ASSERT_TRUE(tap("Settings"));
    EXPECT_EQ(world.audio().timesPlayed("click"), clicks + 1);
    ASSERT_TRUE(shown("Setting Panel"));

    ASSERT_TRUE(tap("Music Off"));
    frames(1);
    EXPECT_EQ(prefs().getString(keys::Music), keys::Off);
    EXPECT_FALSE(musicPlaying());
    ASSERT_TRUE(tap("Sound Off"));
    frames(1);
    // Counted after the tap on Sound Off, so whether that press itself clicked does not matter to
    // the checks that follow.
    const std::size_t silent = world.audio().timesPlayed("click");
    // The press is judged by the setting in force when it lands, so the tap that turns the sound
    // on is itself silent. The next one, on Music On, is the first to click again and brings the
    // count to silent + 1.
    ASSERT_TRUE(tap("Sound On"));
    EXPECT_EQ(world.audio().timesPlayed("click"), silent) << "pressed while the sound was off";
    ASSERT_TRUE(tap("Music On"));
    frames(1);
    EXPECT_TRUE(musicPlaying()) << "switching the music back on starts it again";
    EXPECT_EQ(world.audio().timesPlayed("click"), silent + 1);

    ASSERT_TRUE(tap("Settings Close"));
    EXPECT_FALSE(shown("Setting Panel"));
}

// Every menu screen follows the switches from its first frame: with "Music" Off no tune
// plays even for a frame; with both On its music plays and its buttons click, the level
// screen's too.
// Each switch of the settings lights the side the store reads, when the panel first opens
// and after every change, whether made by its buttons or in the store.
TEST_F(MenuFlowTest, SettingSwitchesShowTheStoredSide)
{
    const auto face = [&](const char* name) { return must(name).get<Image>()->colour; };
    // Brightness is the sum of red, green and blue, with alpha left out. Only the order of the two
    // sides is checked, so the colours can be restyled as long as the chosen side stays the
    // brighter one.
    const auto expectLit = [&](const char* label, bool on) {
        SCOPED_TRACE(label);
        const std::string name = label;
        const glm::vec4 onFace = face((name + " On").c_str());
        const glm::vec4 offFace = face((name + " Off").c_str());
        EXPECT_NE(onFace, offFace) << "On and Off look different";
        const float onLight = onFace.r + onFace.g + onFace.b;
        const float offLight = offFace.r + offFace.g + offFace.b;
        if (on) {
            EXPECT_GT(onLight, offLight) << "On is the lit side";
        } else {
            EXPECT_GT(offLight, onLight) << "Off is the lit side";
        }
    };
    // Marks the audio settings as already set up; otherwise the main menu would treat the store as
    // a first run and write its own defaults over the Off below. The keys music and Music are two
    // different entries that differ only in case.
    prefs().setInt(keys::music, keys::AudioInitialised);
    prefs().setString(keys::Music, keys::Off);
    prefs().setString(keys::Sound, keys::On);
    open(scenes::MainMenu);
    ASSERT_TRUE(tap("Settings"));
    expectLit("Music", false);
    expectLit("Sound", true);

    ASSERT_TRUE(tap("Music On"));
    ASSERT_TRUE(tap("Sound Off"));
    expectLit("Music", true);
    expectLit("Sound", false);

    ASSERT_TRUE(tap("Settings Close"));
    // The store is changed while the panel is closed, so the panel must read it again on opening
    // and cannot rely on the look its buttons last gave it. Sound is still Off from the tap above.
    prefs().setString(keys::Music, keys::Off);
    ASSERT_TRUE(tap("Settings"));
    expectLit("Music", false);
    expectLit("Sound", false);

    open(scenes::MainMenu); // reopened: the look comes from the store
    ASSERT_TRUE(tap("Settings"));
    expectLit("Music", false);
    expectLit("Sound", false);
}

// Opens each screen twice, with the music On and then Off, and keeps the sound On throughout so
// that a click is expected both times.
TEST_F(MenuFlowTest, EveryMenuScreenFollowsTheSwitchesFromItsFirstFrame)
{
    struct Screen {
        std::string_view scene;
        // Null for a screen where no such button is tried; the click check is then skipped and
        // only the music is tested.
        const char* button; // one that clicks and stays on the screen
    };
    const Screen screens[] = {{scenes::MainMenu, "Settings"},
                              {scenes::CharacterSelection, "Right Arrow"},
                              {scenes::ModesSelection, nullptr},
                              {scenes::LevelSelection, "Medium Tab"},
                              {scenes::Loading, nullptr}};
    // Counts tunes in the play history, not among the current voices, so a tune that started in
    // the first frame and was stopped at once is still caught.
    const auto tunes = [&] {
        std::size_t n = 0;
        for (const Mixer::Played& p : world.audio().history())
            n += p.clip.rfind("music_", 0) == 0 ? 1 : 0;
        return n;
    };
    prefs().setInt(keys::music, keys::AudioInitialised); // the main menu keeps the settings as they are
    for (const Screen& s : screens) {
        for (std::string_view music : {keys::On, keys::Off}) {
            SCOPED_TRACE(std::string(s.scene) + ", Music " + std::string(music));
            prefs().setString(keys::Music, music);
            prefs().setString(keys::Sound, keys::On);
            // Cleared before the scene opens, so the count covers that opening from its first
            // frame and nothing from the case before.
            world.audio().clearHistory();
            open(s.scene);
            frames(2);
            EXPECT_EQ(tunes() > 0, music == keys::On);
            if (!s.button)
                continue;
            const std::size_t clicks = world.audio().timesPlayed("click");
            ASSERT_TRUE(tap(s.button));
            EXPECT_EQ(world.audio().timesPlayed("click"), clicks + 1);
        }
    }
}

TEST_F(MenuFlowTest, ExitDialogAsksBeforeLeaving)
{
    open(scenes::MainMenu);
    ASSERT_TRUE(tap("Exit"));
    ASSERT_TRUE(shown("Exit Panel"));
    EXPECT_TRUE(covered("Play")) << "the dialog covers the menu";
    ASSERT_TRUE(tap("No"));
    EXPECT_FALSE(shown("Exit Panel"));
    EXPECT_FALSE(world.quitRequested());
    prefs().setString(keys::Music, keys::Off);
    // Taken after the test's own write to Music, so any difference at the end comes from the
    // dialog and the act of leaving.
    const std::uint64_t writes = prefs().changes();
    ASSERT_TRUE(tap("Exit"));
    ASSERT_TRUE(tap("Yes"));
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(prefs().changes(), writes) << "leaving changes no setting";
    EXPECT_EQ(prefs().getString(keys::Music), keys::Off);
}

// Online every link opens its address; offline only the privacy policy, a page shipped with
// the game, still opens.
TEST_F(MenuFlowTest, LinkButtonsOpenTheGamesAddresses)
{
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        network.setReachable(online);
        open(scenes::MainMenu);
        // The list of opened links keeps growing over both passes, so each pass compares only the
        // entries added after this point.
        const std::size_t before = links.opened().size();
        for (const char* button : {"Rate Us", "More Games", "Privacy", "Share"})
            ASSERT_TRUE(tap(button)) << button;
        // The order matters in the comparison: addresses must come in the order the buttons were
        // tapped. Offline, all four taps still land but three of them add nothing.
        const std::vector<std::string> opened(links.opened().begin() + static_cast<long>(before), links.opened().end());
        const std::vector<std::string> expected =
            online ? std::vector<std::string>{std::string(kGameLinks.storePage), std::string(kGameLinks.developerPage),
                                              std::string(kGameLinks.privacyPage), std::string(kGameLinks.sharePage)}
                   : std::vector<std::string>{std::string(kGameLinks.privacyPage)};
        EXPECT_EQ(opened, expected);
    }
    EXPECT_TRUE(isOwnPage(kGameLinks.privacyPage)) << "the policy is a page of the game's own";
    for (std::string_view address : {kGameLinks.storePage, kGameLinks.developerPage, kGameLinks.sharePage}) {
        EXPECT_TRUE(isOpenableAddress(address)) << address;
        EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
    }
}

TEST_F(MenuFlowTest, FreeCoinsPayForAWatchedVideoOnly)
{
    prefs().setInt(keys::Coin, 100);
    // The queued results are used up in order, one for each tap, and carry over to the next scene:
    // the unwatched video leaves 100, and the two watched ones pay 500 each, giving 600 and then
    // 1100.
    ads.queueRewarded(false);
    ads.queueRewarded(true);
    ads.queueRewarded(true);
    open(scenes::MainMenu);
    ASSERT_TRUE(tap("Free Coins"));
    EXPECT_EQ(prefs().getInt(keys::Coin), 100);
    ASSERT_TRUE(tap("Free Coins"));
    EXPECT_EQ(prefs().getInt(keys::Coin), 600);
    open(scenes::CharacterSelection);
    ASSERT_TRUE(tap("Free Coins"));
    frames(1);
    EXPECT_EQ(prefs().getInt(keys::Coin), 1100);
    EXPECT_EQ(must("Coin Text").get<Text>()->text, " 1100");
}

// The back key leaves the selection screens for the splash, which shows no notice again.
// The back key (the phone's and the browser's back arrive as Escape) closes what is open on
// top first, and otherwise leaves the screen the way its own back button does; an entry it
// skips as SKIP does, and on the loading screen it says the fight cannot be stopped. It acts
// whether the key is held for a frame or goes down and up within one (the browser's back).
TEST_F(MenuFlowTest, BackKeyClosesThePopupOrLeavesTheScreen)
{
    struct Case {
        const char* what;
        std::string_view scene;
        std::function<void()> before; // brings the screen to the state under test
        std::string_view goesTo;                   // the scene after the key
        const char* shows = nullptr;               // shown after the key, in that scene
        const char* hides = nullptr;               // hidden after the key, in that scene
    };
    const auto nothing = [] {};
    // Returns the taps as a step to be run later, once the scene is open. The list is captured by
    // value because the argument is gone by then. A failed assertion inside leaves only this step;
    // the case itself carries on with the failure recorded.
    const auto tapped = [this](std::vector<const char*> buttons) {
        return [this, buttons] {
            for (const char* b : buttons)
                ASSERT_TRUE(tap(b)) << b;
        };
    };
    // Goes through the line-up, the confirmation and the skipped entry, then waits for the pause
    // button for at most 1200 frames, so a fight that never starts fails the assertion instead of
    // hanging the test.
    const auto fighting = [this, tapped] {
        tapped({"DoneButton", "LetsFightButton", "SkipButton"})();
        // The fight's screen shows once the intro shots are over.
        for (int i = 0; i < 20 * 60 && !must("PauseButton").activeInHierarchy(); ++i)
            frames(1);
        ASSERT_TRUE(shown("PauseButton"));
    };
    // Reaches a fight and then switches the named panels on directly, so the end-of-match screens
    // can be tested without playing a match to its end. With two names, both panels are up at once
    // and the back key has to pick the upper one.
    const auto showing = [this, fighting](std::vector<const char*> parts) {
        return [this, fighting, parts] {
            fighting();
            for (const char* p : parts)
                must(p).setActive(true);
        };
    };
    const Case cases[] = {
        {"privacy notice", scenes::Splash, nothing,
         scenes::Splash, "Splash Screen", "Privacy Notice"},
        {"main menu", scenes::MainMenu, nothing, scenes::MainMenu, "Exit Panel"},
        {"exit dialog", scenes::MainMenu, tapped({"Exit"}), scenes::MainMenu, nullptr, "Exit Panel"},
        {"settings", scenes::MainMenu, tapped({"Settings"}), scenes::MainMenu, nullptr, "Setting Panel"},
        {"controls from the settings", scenes::MainMenu, tapped({"Settings", "Settings Controls"}), scenes::MainMenu,
         "Setting Panel", "ControlsScreen"},
        {"wrestler screen", scenes::CharacterSelection, nothing, scenes::MainMenu},
        {"refused buy", scenes::CharacterSelection, tapped({"Right Arrow", "Buy"}), scenes::CharacterSelection,
         nullptr, "Info Panel"},
        {"mode screen", scenes::ModesSelection, nothing, scenes::CharacterSelection},
        {"level screen", scenes::LevelSelection, nothing, scenes::CharacterSelection},
        {"line-up", scenes::GamePlay, nothing, scenes::LevelSelection},
        {"entry confirmation", scenes::GamePlay, tapped({"DoneButton"}), scenes::LevelSelection},
        {"entry", scenes::GamePlay, tapped({"DoneButton", "LetsFightButton"}), scenes::GamePlay, nullptr, "SkipButton"},
        {"loading", scenes::Loading, nothing, scenes::Loading, "Back Note"},
        {"fight", scenes::GamePlay, fighting, scenes::GamePlay, "PausePanel"},
        {"pause panel", scenes::GamePlay,
         [&] {
             fighting();
             ASSERT_TRUE(tap("PauseButton"));
             advance(2.0); // the pause has taken effect
         },
         scenes::GamePlay, nullptr, "PausePanel"},
        {"controls from the pause panel", scenes::GamePlay,
         [&] {
             fighting();
             ASSERT_TRUE(tap("PauseButton"));
             advance(2.0);
             ASSERT_TRUE(tap("ControlsButton"));
         },
         scenes::GamePlay, "PausePanel", "ControlsScreen"},
        {"win panel", scenes::GamePlay, showing({"WinPanel"}), scenes::LevelSelection},
        {"fail panel", scenes::GamePlay, showing({"FailPanel"}), scenes::ModesSelection},
        {"rating prompt", scenes::GamePlay, showing({"WinPanel", "RatePanel"}), scenes::GamePlay, "WinPanel",
         "RatePanel"},
    };
    for (const Case& c : cases)
    for (const bool withinOneFrame : {false, true}) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(withinOneFrame ? "down and up within one frame" : "held for a frame");
        // The notice shows on the splash; the fight is a plain one on Easy.
        prefs().setInt(keys::PrivacyPolicy, 0);
        prefs().setInt(keys::Mode, modes::Easy);
        prefs().setInt(keys::Players, keys::OneAgainstOne);
        prefs().setString(keys::Enemy1, roster::opponentName(2));
        prefs().setString(keys::Enemy2, keys::NoEnemy);
        // The values above are written again for every pass because passes change them: the
        // splash, for one, records that its notice was shown, and would not show it a second time.
        // They must be in place before the scene opens, and the case's own preparation can run
        // only after it.
        open(c.scene);
        c.before();
        world.input().pressKey(Key::Escape);
        if (!withinOneFrame)
            frames(1);
        world.input().releaseKey(Key::Escape);
        // Both ways of pressing get three frames in all, one held and two after or three after the
        // release, so they are judged at the same moment.
        frames(withinOneFrame ? 3 : 2);
        EXPECT_EQ(sceneName(), c.goesTo);
        if (c.shows) {
            EXPECT_TRUE(shown(c.shows)) << c.shows;
        }
        if (c.hides) {
            EXPECT_FALSE(shown(c.hides)) << c.hides;
        }
        // Wrapping the name in a string_view compares the text; comparing the two char pointers
        // would compare addresses. A closed pause panel must also give time its normal speed back,
        // or the fight would stay frozen with nothing on the screen to show why.
        if (c.hides && std::string_view(c.hides) == "PausePanel") {
            EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f) << "the fight goes on";
        }
    }
}

// Every back press acts, whether the presses come a frame apart or longer, held for a frame
// or down and up within one: on the main menu each opens or closes the exit dialog in turn.
TEST_F(MenuFlowTest, EveryBackPressActs)
{
    // An even number, so presses that open and close the dialog in turn leave it closed at the
    // end.
    constexpr int kPresses = 6;
    for (const int interval : {1, 2, 40})
    for (const bool withinOneFrame : {false, true}) {
        SCOPED_TRACE("presses " + std::to_string(interval) + " frames apart");
        SCOPED_TRACE(withinOneFrame ? "down and up within one frame" : "held for a frame");
        open(scenes::MainMenu);
        int changes = 0;
        bool wasShown = shown("Exit Panel");
        // Counts the changes seen from one frame to the next, so a press that was dropped shows up
        // as a missing change. Looking only at the final state would miss two lost presses, since
        // they cancel out.
        afterEachFrame = [&] {
            const bool now = shown("Exit Panel");
            changes += now != wasShown ? 1 : 0;
            wasShown = now;
        };
        for (int i = 0; i < kPresses; ++i) {
            world.input().pressKey(Key::Escape);
            if (!withinOneFrame || interval > 1)
                frames(1);
            world.input().releaseKey(Key::Escape);
            frames(withinOneFrame || interval == 1 ? interval : interval - 1);
        }
        frames(2 * kPresses); // presses reported faster than frames are taken one a frame
        // The hook refers to variables of this pass of the loop, so it must be removed before they
        // go out of scope and the next pass runs more frames.
        afterEachFrame = nullptr;
        EXPECT_EQ(changes, kPresses);
        EXPECT_FALSE(shown("Exit Panel"));
    }
}

// The level counts as started (its report sent, "levelNumber" written) as soon as the fight
// scene opens on the line-up, so leaving the line-up or the entry confirmation with BACK
// still reports it, once.
TEST_F(MenuFlowTest, TheLevelStartIsReportedWhenTheFightSceneOpens)
{
    struct Case {
        const char* what;
        std::vector<const char*> taps;
        std::string_view endsIn;
    };
    const Case cases[] = {
        {"on the line-up", {}, scenes::GamePlay},
        {"left from the line-up with BACK", {"BackButton"}, scenes::LevelSelection},
        {"left from the entry confirmation with BACK", {"DoneButton", "ConfirmBackButton"}, scenes::LevelSelection},
        {"into the entry", {"DoneButton", "LetsFightButton"}, scenes::GamePlay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().setInt(keys::Mode, modes::Medium);
        prefs().setInt(keys::M_LevelNumber, 4);
        // Starts at a value other than 0, so the 0 expected below proves that the scene wrote it.
        // This key is separate from M_LevelNumber, whose 4 is the number the report carries.
        prefs().setInt(keys::levelNumber, 3);
        prefs().setInt(keys::Players, keys::OneAgainstOne);
        prefs().setString(keys::Enemy1, roster::opponentName(2));
        prefs().setString(keys::Enemy2, keys::NoEnemy);
        // Reports pile up over the cases, so each case checks for exactly one more than this,
        // which catches both a missing report and a second one sent on the way out.
        const std::size_t before = world.analytics().events().size();
        open(scenes::GamePlay);
        for (const char* t : c.taps)
            ASSERT_TRUE(tap(t)) << t;
        frames(2);
        EXPECT_EQ(sceneName(), c.endsIn);
        EXPECT_EQ(prefs().getInt(keys::levelNumber), 0) << "written with the scene";
        const auto& events = world.analytics().events();
        // This has to stop the test on failure, because back() below must not be called on an
        // empty list.
        ASSERT_EQ(events.size(), before + 1);
        // The prefix comes from the stored mode, Medium, and the parameter from that mode's own
        // level number, 4.
        EXPECT_EQ(events.back().name, "M_LevelStart");
        EXPECT_EQ(events.back().params, (std::vector<std::pair<std::string, int>>{{"GamePlay", 4}}));
    }
}

} // namespace
} // namespace tb::test
