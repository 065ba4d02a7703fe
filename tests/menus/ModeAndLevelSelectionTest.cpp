/*
 * Drives the level screen and the mode screen through the stored preferences they share. Each test
 * writes a mode and unlock counts to the store, builds the screen by hand, and runs one frame so
 * that it starts and reads them. It then calls the screen's operations and checks the store, the
 * lock overlays, the mode markers, the advertisements and the scene that follows. Preferences
 * survive scene loads, so looping tests reload an empty scene but set again the keys that matter.
 */
#include "MenuFixture.hpp"

#include "menus/Levels.hpp"
#include "menus/ModeSelection.hpp"
#include "state/Keys.hpp"

#include <array>
#include <climits>

namespace tb::test {

namespace {

// Ten cards a mode, built as the level screen expects them: a frame, the lock overlay
// (locked), and the first portrait holding the second one.
class LevelScreenTest : public MenuFixture {
protected:
    static constexpr int kCards = 10;

    struct Card {
        const char* first;
        const char* second;
    };

    Levels* levels = nullptr;
    // Index 0 is mode 1 (Easy). The pointers belong to the current scene, so build clears and
    // refills them when a test builds the screen again.
    std::array<std::vector<Object*>, 3> locks; // per mode
    std::array<Object*, 3> markers{};

    void SetUp() override { addRemainingScenes(); }

    // Easy's cards: 1 and 3 are tag matches.
    Levels& build(std::vector<Card> easy = {{"E3", "E7"}, {"E4", "Crowd"}, {"E1", "E11"}})
    {
        Object& root = make("Level Screen");
        levels = &root.add<Levels>();
        // The lists are in mode order, so index m always means mode m + 1, here as well as in
        // locks and markers.
        std::array<std::vector<Ref<Object>>*, 3> lists{&levels->levels_E, &levels->levels_M, &levels->levels_H};
        for (std::size_t m = 0; m < 3; ++m) {
            locks[m].clear();
            for (int i = 0; i < kCards; ++i) {
                // Cards given by the test fill the start of Easy's list. The rest of Easy and the
                // other two modes get a plain single match against "E2", whose second picture is
                // not an opponent.
                const Card card = m == 0 && i < static_cast<int>(easy.size()) ? easy[static_cast<std::size_t>(i)]
                                                                              : Card{"E2", "Frame"};
                Object& c = make("Card " + std::to_string(m) + "." + std::to_string(i + 1), &root);
                // Tags count from 1, like the level numbers passed to SelectedLevel.
                c.setTag(std::to_string(i + 1));
                make("Frame", &c);
                Object& lock = make("Lock", &c);
                Image& first = image(scene(), "First", &c, card.first);
                image(scene(), "Second", &first.object(), card.second);
                lists[m]->emplace_back(c);
                locks[m].push_back(&lock);
            }
            markers[m] = &make("Tab " + std::to_string(m + 1), &root);
            levels->selector.emplace_back(*markers[m]);
        }
        return *levels;
    }

    // A card counts as unlocked when its lock overlay has been switched off. The mode counts from
    // 1.
    int unlockedCards(int mode)
    {
        int n = 0;
        for (Object* lock : locks[static_cast<std::size_t>(mode - 1)])
            n += lock->activeSelf() ? 0 : 1;
        return n;
    }
    // Returns the mode whose marker is shown, 0 when none is, and -1 when more than one is. With
    // markers 1 and 3 on, shown becomes 1 and then -1, and a third active marker would leave it at
    // -1.
    int shownMarker()
    {
        int shown = 0;
        for (std::size_t m = 0; m < 3; ++m)
            if (markers[m]->activeSelf())
                shown = shown ? -1 : static_cast<int>(m + 1);
        return shown;
    }
};

// Nothing is stored beforehand, so the screen itself must write mode 1 and an unlock count of 1.
TEST_F(LevelScreenTest, FreshStoreShowsEasyWithItsFirstCard)
{
    build();
    frames(1);
    EXPECT_EQ(prefs().getInt(keys::Mode), 1);
    EXPECT_EQ(prefs().getInt(keys::E_UnlockLevel), 1);
    EXPECT_EQ(unlockedCards(1), 1);
    EXPECT_FALSE(locks[0][0]->activeSelf());
    EXPECT_EQ(unlockedCards(2), 0) << "other modes are not touched";
    EXPECT_EQ(shownMarker(), 1);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(LevelScreenTest, UnlockKeyIsClampedWhenTheScreenStarts)
{
    struct Case {
        int stored;
        int storedAfter;
        int unlocked;
    };
    // Held to 1 .. 10 in the store too, so the count the fight adds to stays sound.
    const Case cases[] = {{0, 1, 1},        {4, 4, 4},   {10, 10, 10},          {11, 10, 10},
                          {25, 10, 10},     {-2, 1, 1},  {INT_MIN, 1, 1},       {INT_MAX, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        world.loadSceneNow(scenes::LevelSelection); // an empty scene for each case
        // Hard is chosen so that the clamp is checked on a key other than that of the default
        // mode.
        prefs().setInt(keys::Mode, 3);
        prefs().setInt(keys::H_UnlockLevel, c.stored);
        build();
        frames(1);
        EXPECT_EQ(prefs().getInt(keys::H_UnlockLevel), c.storedAfter);
        EXPECT_EQ(unlockedCards(3), c.unlocked);
        EXPECT_EQ(shownMarker(), 3);
    }
}

// The tabs act within the call, so no frame is needed before checking. Medium has no stored count
// yet, and switching to it writes 1, just as starting the screen does for its mode.
TEST_F(LevelScreenTest, ModeTabsSwitchModeAndUnlockThatModesCards)
{
    prefs().setInt(keys::E_UnlockLevel, 3);
    build();
    frames(1);
    levels->MediumMode();
    EXPECT_EQ(prefs().getInt(keys::Mode), 2);
    EXPECT_EQ(prefs().getInt(keys::M_UnlockLevel), 1);
    EXPECT_EQ(unlockedCards(2), 1);
    EXPECT_EQ(unlockedCards(1), 3) << "Easy's cards stay as they were";
    EXPECT_EQ(shownMarker(), 2);
    levels->HardMode();
    EXPECT_EQ(shownMarker(), 3);
    levels->EasyMode();
    EXPECT_EQ(prefs().getInt(keys::Mode), 1);
    EXPECT_EQ(shownMarker(), 1);
}

// The match is derived from the card's pictures. Card 1 shows E3 and E7, so both become opponents
// and Players is 2. Card 2 shows E4 and "Crowd", which is no opponent, so the second is "No_Enemy"
// and Players is 1. The level is stored counting from 0, in the key of the current mode.
TEST_F(LevelScreenTest, StartingACardWritesTheMatchSetUp)
{
    struct Case {
        const char* name;
        int mode;
        int level;
        const char* enemy1;
        const char* enemy2;
        int players;
        std::string_view levelKey;
    };
    const Case cases[] = {
        {"tag card", 1, 1, "E3", "E7", 2, keys::E_LevelNumber},
        {"single card", 1, 2, "E4", "No_Enemy", 1, keys::E_LevelNumber},
        {"tag card with the last opponent", 1, 3, "E1", "E11", 2, keys::E_LevelNumber},
        {"hard card", 3, 4, "E2", "No_Enemy", 1, keys::H_LevelNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.loadSceneNow(scenes::LevelSelection);
        prefs().setInt(keys::Mode, c.mode);
        // All ten cards are unlocked first, because a locked card would start nothing.
        prefs().setInt(modes::keysOf(c.mode)->unlockLevel, 10);
        // A single match has to overwrite the second opponent. Left alone, the one from an earlier
        // tag match would stay in the store.
        prefs().setString(keys::Enemy2, "stale");
        build();
        frames(1);
        // The counter runs on through all cases, so the difference is what counts for this one.
        const int before = ads.interstitials();
        levels->SelectedLevel(c.level);
        EXPECT_EQ(prefs().getString(keys::Enemy1), c.enemy1);
        EXPECT_EQ(prefs().getString(keys::Enemy2), c.enemy2);
        EXPECT_EQ(prefs().getInt(keys::Players), c.players);
        EXPECT_EQ(prefs().getInt(c.levelKey), c.level - 1);
        EXPECT_EQ(ads.interstitials() - before, 1);
        frames(1);
        EXPECT_EQ(sceneName(), scenes::Loading);
    }
}

// With two cards unlocked, 3 is the first locked one and 10 the last, while 0, 11 and -4 name no
// card at all. The stored 7 and the absent keys show that a refused card writes nothing, not even
// part of the match.
TEST_F(LevelScreenTest, LockedOrUnknownCardsStartNothing)
{
    prefs().setInt(keys::E_UnlockLevel, 2);
    prefs().setInt(keys::E_LevelNumber, 7);
    build();
    frames(1);
    for (int level : {3, 10, 0, 11, -4}) {
        SCOPED_TRACE(level);
        levels->SelectedLevel(level);
        frames(1);
        // The test never loads a named scene, so an empty name means that no load has happened.
        EXPECT_EQ(sceneName(), "");
        EXPECT_EQ(ads.interstitials(), 0);
        EXPECT_EQ(prefs().getInt(keys::E_LevelNumber), 7);
        EXPECT_FALSE(prefs().hasKey(keys::Players));
        EXPECT_FALSE(prefs().hasKey(keys::Enemy1));
    }
}

TEST_F(LevelScreenTest, ModeOutsideTheRangeOpensOnEasy)
{
    for (const int stored : {0, 4, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(stored);
        world.loadSceneNow(scenes::LevelSelection); // an empty scene for each case
        prefs().setInt(keys::Mode, stored);
        prefs().setInt(keys::E_UnlockLevel, 2);
        prefs().setInt(keys::H_UnlockLevel, 5);
        // Values that starting card 2 must replace: it is a single match, and its stored level is
        // 2 - 1 = 1.
        prefs().setInt(keys::Players, keys::TagMatch);
        prefs().setInt(keys::E_LevelNumber, 7);
        build();
        // The markers are created active. Hiding Easy's own marker proves that the screen switches
        // it on as well as hiding the other two.
        markers[0]->setActive(false);
        frames(1);
        EXPECT_EQ(prefs().getInt(keys::Mode), 1);
        EXPECT_EQ(shownMarker(), 1);
        EXPECT_EQ(unlockedCards(1), 2);
        EXPECT_EQ(unlockedCards(2) + unlockedCards(3), 0) << "other modes are not touched";
        levels->SelectedLevel(2);
        frames(1);
        EXPECT_EQ(sceneName(), scenes::Loading);
        EXPECT_EQ(prefs().getInt(keys::E_LevelNumber), 1);
        EXPECT_EQ(prefs().getInt(keys::Players), keys::OneAgainstOne);
    }
}

TEST_F(LevelScreenTest, BackShowsAnInterstitialAndReturnsToTheWrestlers)
{
    build();
    frames(1);
    levels->Back();
    EXPECT_EQ(ads.interstitials(), 1);
    frames(1);
    EXPECT_EQ(sceneName(), scenes::CharacterSelection);
}

// The mode screen with three markers, in mode order, and the audio sources that its start switches
// on or off.
class ModeScreenTest : public MenuFixture {
protected:
    ModeSelection* screen = nullptr;
    std::array<Object*, 3> markers{};

    void SetUp() override { addRemainingScenes(); }

    ModeSelection& build()
    {
        Object& root = make("Mode Screen");
        screen = &root.add<ModeSelection>();
        for (std::size_t m = 0; m < 3; ++m) {
            markers[m] = &make("Marker " + std::to_string(m + 1), &root);
            screen->selector.emplace_back(*markers[m]);
        }
        screen->music = Ref<Object>(audioHolder(scene(), "Music"));
        screen->sound = Ref<Object>(audioHolder(scene(), "Sound"));
        return *screen;
    }
    std::vector<bool> shown()
    {
        return {markers[0]->activeSelf(), markers[1]->activeSelf(), markers[2]->activeSelf()};
    }
};

// Values outside 1 to 3 are replaced in the store too, not just on the display, so later screens
// read a valid mode.
TEST_F(ModeScreenTest, MarksTheStoredModeAFreshOrDamagedStoreBeingEasy)
{
    struct Case {
        int stored;
        int modeAfter;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {0, 1, {true, false, false}},
        {3, 3, {false, false, true}},
        {2, 2, {false, true, false}},
        // Not a mode at all (hand-edited or damaged): Easy, as if never chosen.
        {9, 1, {true, false, false}},
        {-1, 1, {true, false, false}},
        {INT_MIN, 1, {true, false, false}},
        {INT_MAX, 1, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        world.loadSceneNow(scenes::ModesSelection);
        prefs().setInt(keys::Mode, c.stored);
        build();
        frames(1);
        EXPECT_EQ(prefs().getInt(keys::Mode), c.modeAfter);
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(ModeScreenTest, EachModeButtonStoresItsModeAndOpensTheLevels)
{
    const std::pair<const char*, int> cases[] = {{"Easy", 1}, {"Medium", 2}, {"Hard", 3}};
    for (const auto& [operation, mode] : cases) {
        SCOPED_TRACE(operation);
        world.loadSceneNow(scenes::ModesSelection);
        build();
        frames(1);
        // Called by name, the way a button does it, so the declared name is tested along with its
        // effect.
        screen->call(operation);
        EXPECT_EQ(prefs().getInt(keys::Mode), mode);
        frames(1);
        EXPECT_EQ(sceneName(), scenes::LevelSelection);
    }
    world.loadSceneNow(scenes::ModesSelection);
    build();
    frames(1);
    screen->Back();
    frames(1);
    EXPECT_EQ(sceneName(), scenes::CharacterSelection);
    // The counter covers the whole test, so neither the three mode buttons nor Back showed an
    // advertisement. Back on the level screen does show one.
    EXPECT_EQ(ads.interstitials(), 0);
}

} // namespace
} // namespace tb::test
