/*
 * Runs the way from the first launch through the splash to the main menu, and the loading scene,
 * on scripted advertisements, links and network. SetUp() registers the scenes; a test then seeds
 * the preferences, loads a scene and steps time, reading the result from the scene name, the
 * objects, the preferences and the services' counters. Preferences and counters last across scene
 * loads, so tests that open a scene repeatedly reset the former and compare differences in the
 * latter. A scene change asked for by a menu is seen one frame later.
 */
#include "MenuFixture.hpp"

#include "menus/MainMenu.hpp"
#include "menus/MainMenus.hpp"
#include "menus/PrivacyPolicy.hpp"
#include "menus/SplashScreen.hpp"
#include "menus/VantorAds.hpp"
#include "state/Keys.hpp"

namespace tb::test {
namespace {

// The four addresses differ from each other, so an operation that opens the wrong one is caught
// when the recorded list is compared.
constexpr const char* kStorePage = "https://store.example/turnbuckle";
constexpr const char* kDeveloperPage = "https://store.example/developer";
constexpr const char* kPrivacyPage = "https://turnbuckle.example/privacy";
constexpr const char* kSharePage = "https://turnbuckle.example/share";

// The splash scene and the main menu as the game lays them out, with every reference set.
class SplashAndMainMenuTest : public MenuFixture {
protected:
    void SetUp() override
    {
        world.addScene(std::string(scenes::Splash), [](Scene& s) {
            Object& root = s.create("Splash Root");
            Object& notice = s.create("Privacy Notice", &root);
            // Starts hidden, with the splash shown, so the first-run test sees PrivacyPolicy swap
            // the two.
            notice.setActive(false);
            Object& splash = s.create("Splash", &root);
            Image& bar = image(s, "Progress", &splash);
            // Emptied at the start so that the fill read later comes from the elapsed time alone.
            bar.setFillAmount(0.0f);
            auto& privacy = root.add<PrivacyPolicy>();
            privacy.privacyPolicy = Ref<Object>(notice);
            privacy.splashScreen = Ref<Object>(splash);
            root.add<SplashScreen>().fillImage = Ref<Image>(bar);
            root.add<VantorAds>();
        });
        world.addScene(std::string(scenes::MainMenu), [](Scene& s) { buildMainMenu(s); });
        world.addScene(std::string(scenes::Loading), [](Scene& s) {
            Object& root = s.create("Loading Root");
            Image& bar = image(s, "Loading Bar", &root);
            bar.setFillAmount(0.0f);
            // MainMenu is the component that runs the loading bar here; the menu itself is
            // MainMenus.
            auto& loading = root.add<MainMenu>();
            loading.fillImage = Ref<Image>(bar);
            loading.music = Ref<Object>(audioHolder(s, "Music"));
            loading.sound = Ref<Object>(audioHolder(s, "Sound"));
        });
        // Last, so that the empty builds do not displace the three scenes made above.
        addRemainingScenes();
    }

    static void buildMainMenu(Scene& s)
    {
        Object& root = s.create("Main Menu Root");
        auto& menu = root.add<MainMenus>();
        // Both panels are created shown, so finding them hidden after the first frame proves that
        // the menu's start hides them.
        menu.exitPanel = Ref<Object>(s.create("Exit Panel"));
        menu.settingPanel = Ref<Object>(s.create("Setting Panel"));
        menu.music = Ref<Object>(audioHolder(s, "Music"));
        menu.sound = Ref<Object>(audioHolder(s, "Sound"));
        menu.coin = Ref<Text>(text(s, "Coin Text"));
        menu.storePageAddress = kStorePage;
        menu.developerPageAddress = kDeveloperPage;
        menu.privacyPageAddress = kPrivacyPage;
        menu.sharePageAddress = kSharePage;
    }

    // Looks the component up in the current scene on each call. A reference kept from before a
    // load must not be used after it.
    MainMenus& mainMenu() { return *must("Main Menu Root").get<MainMenus>(); }

    void openMainMenu()
    {
        world.loadSceneNow(scenes::MainMenu);
        frames(1);
    }
};

TEST_F(SplashAndMainMenuTest, FirstRunFromAnEmptyStoreReachesTheMainMenu)
{
    // The fixture's network starts unreachable, and the advertisements are initialised only when
    // it can be reached.
    network.setReachable(true);
    world.loadSceneNow(scenes::Splash);
    frames(1);
    EXPECT_TRUE(must("Privacy Notice").activeSelf()) << "the notice shows on the first run";
    EXPECT_FALSE(must("Splash").activeSelf());
    // The mark is stored as the notice appears, so a player who leaves without answering does not
    // see it on the next launch.
    EXPECT_EQ(prefs().getInt(keys::PrivacyPolicy), 2) << "marked before the player answers";
    EXPECT_EQ(ads.initialised(), 1);

    must("Splash Root").get<PrivacyPolicy>()->onclickAgree();
    EXPECT_FALSE(must("Privacy Notice").activeSelf());
    EXPECT_TRUE(must("Splash").activeSelf());

    // The bar fills over 5 seconds, so 2.5 seconds give a half. The tolerance takes in the extra
    // frame already run.
    advance(2.5);
    EXPECT_NEAR(must("Progress").get<Image>()->fillAmount(), 0.5f, 0.01f);

    advance(2.4); // 4.9 s since the start
    EXPECT_EQ(ads.bannerShows(), 0);
    // About 5.1 seconds in all, just past the banner's moment; the check before it was just short
    // of it.
    advance(0.2);
    EXPECT_EQ(ads.bannerShows(), 1) << "the banner comes 5 s after the splash starts";
    EXPECT_FLOAT_EQ(must("Progress").get<Image>()->fillAmount(), 1.0f);
    advance(0.7); // 5.8 s
    EXPECT_EQ(sceneName(), scenes::Splash);
    // About 6.1 seconds in all. Together with the check at 5.8 this holds the change of scene to
    // the 6 second mark.
    advance(0.3);
    ASSERT_EQ(sceneName(), scenes::MainMenu) << "the main menu 6 s after the splash starts";
    EXPECT_TRUE(ads.bannerVisible()) << "the banner stays over later scenes";

    // The menu scene has only just been loaded; a frame lets it start, fill in the default
    // settings and write its coin text.
    frames(1);
    EXPECT_EQ(prefs().getInt(keys::Coin), 500);
    EXPECT_EQ(prefs().getString(keys::Music), "On");
    EXPECT_EQ(prefs().getString(keys::Sound), "On");
    // This marker says that the sound settings have been set up. It is separate from the key that
    // holds On or Off, whose name differs in its capital letter.
    EXPECT_EQ(prefs().getInt(keys::music), 1);
    EXPECT_EQ(must("Coin Text").get<Text>()->text, " 500");
    EXPECT_TRUE(audioOn(must("Music")));
    EXPECT_TRUE(audioOn(must("Sound")));
    EXPECT_FALSE(must("Exit Panel").activeSelf());
    EXPECT_FALSE(must("Setting Panel").activeSelf());

    // The next launch goes straight to the splash.
    world.loadSceneNow(scenes::Splash);
    frames(1);
    EXPECT_FALSE(must("Privacy Notice").activeSelf());
    EXPECT_TRUE(must("Splash").activeSelf());
    EXPECT_EQ(ads.initialised(), 2) << "every start-up initialises again";
}

TEST_F(SplashAndMainMenuTest, SplashRunsFromAPausedFightAndWithoutANetwork)
{
    // With a time scale of 0 game time stands still, so a splash that took the scale over
    // unchanged would never reach the menu.
    world.time().setTimeScale(0.0f); // the back key left a paused fight
    world.loadSceneNow(scenes::Splash);
    // The notice is not answered in this test, yet the main menu still comes on time: the splash's
    // timing does not wait for onclickAgree().
    advance(6.1);
    EXPECT_EQ(sceneName(), scenes::MainMenu);
    EXPECT_EQ(ads.initialised(), 0) << "no network, no start-up";
    EXPECT_EQ(ads.bannerShows(), 1) << "the banner is still asked for";
}

TEST_F(SplashAndMainMenuTest, MainMenuStartLeavesAPositiveBalanceAndEarlierSettings)
{
    struct Case {
        const char* name;
        int coins;
        int musicMarker;
        const char* music;
        int coinsAfter;
        const char* musicAfter;
    };
    // An empty balance becomes 500 and 37 stays 37. A marker of 0 turns both switches On even over
    // a stored Off, while a marker of 1 keeps what is stored.
    const Case cases[] = {
        {"empty balance refilled", 0, 1, "Off", 500, "Off"},
        {"positive balance kept", 37, 1, "Off", 37, "Off"},
        {"settings set up once", 37, 0, "Off", 37, "On"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four keys are written on each pass, because the menu's start changes them and the
        // next case would otherwise inherit the result.
        prefs().setInt(keys::Coin, c.coins);
        prefs().setInt(keys::music, c.musicMarker);
        prefs().setString(keys::Music, c.music);
        prefs().setString(keys::Sound, c.music);
        openMainMenu();
        EXPECT_EQ(prefs().getInt(keys::Coin), c.coinsAfter);
        EXPECT_EQ(prefs().getString(keys::Music), c.musicAfter);
        EXPECT_EQ(prefs().getString(keys::Sound), c.musicAfter);
        // The audio sources must agree with the stored setting, not just the setting with the
        // table.
        EXPECT_EQ(audioOn(must("Music")), std::string(c.musicAfter) == "On");
    }
}

TEST_F(SplashAndMainMenuTest, MainMenuOperationsLoadAndAdvertiseAsBound)
{
    struct Case {
        const char* operation;
        std::string_view scene;
        int interstitials;
    };
    // The operations are called by name, as a scene's buttons would be bound, so these strings
    // must match the registered names exactly, spelling included.
    const Case cases[] = {
        {"Play", scenes::CharacterSelection, 1},
        {"Car_Selecion", scenes::CharacterSelection, 1},
        {"ModeSelecion", scenes::ModesSelection, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        openMainMenu();
        // The counter runs on through the cases, so each one compares against its own starting
        // value.
        const int before = ads.interstitials();
        mainMenu().call(c.operation);
        // Read before the next frame: the advertisement is asked for within the call, ahead of the
        // change of scene.
        EXPECT_EQ(ads.interstitials() - before, c.interstitials);
        frames(1);
        EXPECT_EQ(sceneName(), c.scene);
    }
}

TEST_F(SplashAndMainMenuTest, SwitchesAndPanelsActAtOnce)
{
    openMainMenu();
    MainMenus& menu = mainMenu();
    menu.MusicOff();
    menu.SoundOff();
    frames(1);
    EXPECT_FALSE(audioOn(must("Music")));
    EXPECT_FALSE(audioOn(must("Sound")));
    menu.SoundOn();
    frames(1);
    // Turning the sound back on must leave the music off, since the two switches are independent.
    EXPECT_FALSE(audioOn(must("Music")));
    EXPECT_TRUE(audioOn(must("Sound")));
    EXPECT_EQ(prefs().getInt(keys::music), 1) << "\"music\" is a key of its own";

    // No frame runs between these calls and their checks, so the panels have to change within the
    // operations themselves.
    menu.OnSetting();
    EXPECT_TRUE(must("Setting Panel").activeSelf());
    menu.SettingBack();
    EXPECT_FALSE(must("Setting Panel").activeSelf());
    menu.onClickExit();
    EXPECT_TRUE(must("Exit Panel").activeSelf());
    menu.onClickNo();
    EXPECT_FALSE(must("Exit Panel").activeSelf());
    EXPECT_FALSE(world.quitRequested());

    menu.MusicOff();
    menu.SoundOff();
    // Taken after both switches are off, so any write made while leaving shows up as a difference.
    const std::uint64_t writes = prefs().changes();
    menu.onClickExit();
    menu.onClickYes();
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(prefs().changes(), writes) << "leaving changes no setting";
    EXPECT_EQ(prefs().getString(keys::Music), "Off") << "the next run starts as the player left it";
    EXPECT_EQ(prefs().getString(keys::Sound), "Off");
}

TEST_F(SplashAndMainMenuTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd)
{
    prefs().setInt(keys::Coin, 100);
    openMainMenu();
    // Held videos stay open until finishVideo() ends them one at a time, which separates asking
    // for a video from being paid for it.
    ads.holdVideos(true);
    // Results are used up in the order they are queued: the first video is closed early, the
    // second is watched to its end.
    ads.queueRewarded(false);
    ads.queueRewarded(true);
    mainMenu().GetCoins();
    mainMenu().GetCoins();
    frames(1);
    EXPECT_EQ(prefs().getInt(keys::Coin), 100) << "nothing is paid while the videos play";
    ASSERT_TRUE(ads.finishVideo());
    EXPECT_EQ(prefs().getInt(keys::Coin), 100) << "closed early";
    ASSERT_TRUE(ads.finishVideo());
    // One paid video adds 500, from 100 to 600. The coin text is checked a frame later.
    EXPECT_EQ(prefs().getInt(keys::Coin), 600);
    frames(1);
    EXPECT_EQ(must("Coin Text").get<Text>()->text, " 600");

    // A video that ends after the menu is gone still pays.
    ads.queueRewarded(true);
    mainMenu().GetCoins();
    // Play() leaves the menu while the video is still held, so the payment must reach the
    // preferences without relying on the menu's objects: 600 + 500 = 1100.
    mainMenu().Play();
    frames(1);
    ASSERT_TRUE(ads.finishVideo());
    EXPECT_EQ(prefs().getInt(keys::Coin), 1100);
}

TEST_F(SplashAndMainMenuTest, LinksOpenTheAddressesTheSceneGives)
{
    network.setReachable(true);
    openMainMenu();
    for (const char* op : {"RateUs", "MoreGames", "Privacy", "Share"})
        mainMenu().call(op);
    // The list is compared in order, so each operation must open exactly one address, and the
    // right one.
    EXPECT_EQ(links.opened(), (std::vector<std::string>{kStorePage, kDeveloperPage, kPrivacyPage, kSharePage}));
}

TEST_F(SplashAndMainMenuTest, LoadingWaitsFourSecondsOfGameTime)
{
    // Music and sound are given opposite values so that a source following the wrong key is
    // noticed.
    prefs().setString(keys::Music, "On");
    prefs().setString(keys::Sound, "Off");
    // A slowed scale left by an earlier scene; loading must set it back to 1, which is checked
    // after the first frame.
    world.time().setTimeScale(0.5f);
    world.loadSceneNow(scenes::Loading);
    frames(1);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_TRUE(audioOn(must("Music")));
    EXPECT_FALSE(audioOn(must("Sound")));
    advance(2.0);
    // Two of the four seconds have passed, so the bar is half full, give or take the first frame.
    EXPECT_NEAR(must("Loading Bar").get<Image>()->fillAmount(), 0.5f, 0.01f);
    advance(1.9);
    EXPECT_EQ(sceneName(), scenes::Loading);
    // The steps add up to about 4.05 seconds, while the check before stood at about 3.9, so the
    // load is held to the 4 second mark from both sides.
    advance(0.15);
    EXPECT_EQ(sceneName(), scenes::GamePlay);
}

} // namespace
} // namespace tb::test
