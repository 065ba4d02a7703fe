/*
 * Opens the game's scenes one after another in a test world and checks what was built: the scene
 * order, the button bindings, the references behaviours read, and whether buttons can be pressed.
 * Preferences are written before a scene is opened, so that it starts from the state under test,
 * and the scene's objects are then walked and compared with what the screen needs. Two of the
 * tests let scenes run; the reference test loads them without running a frame. The layout tests
 * share a helper that works in canvas units and asks the event system what a press would hit.
 */
#include "ContentFixture.hpp"

#include "ambience/MusicMan.hpp"
#include "content/ClickSound.hpp"
#include "content/ScrollList.hpp"
#include "menus/CharacterSelection.hpp"
#include "menus/DistanceFinder.hpp"
#include "menus/DistanceFinderCharacterSelection.hpp"
#include "menus/Levels.hpp"
#include "menus/MainMenu.hpp"
#include "menus/MainMenus.hpp"
#include "menus/ModeSelection.hpp"
#include "menus/PrivacyPolicy.hpp"
#include "menus/SplashScreen.hpp"
#include "platform/audio/AudioSource.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <functional>
#include <string>
#include <vector>

namespace tb::test {
namespace {

using SceneContentTest = ContentFixture;

// The stores a scene may open on: a first run, and a player who has been everywhere.
struct Store {
    const char* name;
    std::function<void(Preferences&)> fill;
};
// The order matters: the first entry writes nothing and the loop that uses these never clears the
// preferences, so the returning player's values would still be there if that entry came first.
const Store kStores[] = {
    {"fresh store", [](Preferences&) {}},
    {"returning player",
     [](Preferences& p) {
         p.setInt(keys::PrivacyPolicy, keys::PrivacyNoticeShown);
         p.setInt(keys::music, keys::AudioInitialised);
         p.setString(keys::Music, keys::Off);
         p.setString(keys::Sound, keys::Off);
         p.setInt(keys::Coin, 5000);
         p.setInt(keys::SettingPrice, keys::PriceListWritten);
         // Wrestlers are numbered from 0, so this picks the last one, the far end of the list.
         p.setInt(keys::PlayerID, keys::WrestlerCount - 1);
         p.setInt(keys::Mode, modes::Hard);
         // One past the last level, the state after the whole mode has been won.
         p.setInt(keys::H_UnlockLevel, keys::LevelsPerMode + 1);
     }},
};

TEST_F(SceneContentTest, BuildIndicesFollowTheGamesSceneOrder)
{
    // Stops the test on a mismatch, because the loop below takes its indices from BuildOrder and
    // would otherwise ask the world for a scene it may not have.
    ASSERT_EQ(world.sceneCount(), scenes::BuildOrder.size());
    for (std::size_t i = 0; i < scenes::BuildOrder.size(); ++i) {
        world.loadScene(static_cast<int>(i));
        frames(1);
        EXPECT_EQ(sceneName(), scenes::BuildOrder[i]) << "build index " << i;
    }
}

// Every menu scene builds and runs a few seconds without a content error (an unknown
// operation, a binding of the wrong kind, a clip missing), and every button calls what it is
// bound to.
TEST_F(SceneContentTest, EveryMenuSceneRunsCleanlyAndEveryButtonIsBound)
{
    for (const Store& store : kStores) {
        for (const SceneEntry& entry : buildList()) {
            if (entry.name == scenes::GamePlay || entry.name == scenes::Training)
                continue; // the fight scenes' controls are pressed and released, not clicked
            SCOPED_TRACE(std::string(store.name) + ", " + std::string(entry.name));
            // Filled again for each scene, so a key that the previous scene changed is put back
            // before the next one opens.
            store.fill(prefs());
            // Counted before the scene opens, so errors raised while building it are included.
            // Comparing with this count instead of zero keeps one scene's error from failing the
            // scenes after it.
            const std::size_t errorsBefore = world.log().contentErrors();
            open(entry.name);
            for (const auto& o : world.scene().objects()) {
                const Button* b = o->get<Button>();
                if (!b)
                    continue;
                // Exactly one call: an unbound button fails, and so does one bound twice. There is
                // no check that the button is active, so those on hidden panels are held to the
                // same rule.
                EXPECT_EQ(b->clickCalls().size(), 1u) << o->name();
                for (const ButtonCall& call : b->clickCalls())
                    EXPECT_TRUE(call.target) << o->name();
                // A button may have no press calls at all, but one that it has must lead to a
                // ClickSound; a target of another type comes back empty from the cast and fails.
                for (const ButtonCall& call : b->pressCalls())
                    EXPECT_TRUE(call.target.as<ClickSound>()) << o->name() << " is pressed into something but a click";
            }
            advance(3.0);
            EXPECT_EQ(world.log().contentErrors(), errorsBefore);
        }
    }
}

// A missing reference would quietly end a behaviour's step: every screen gives its behaviours
// every reference they read, and the lists their full length.
TEST_F(SceneContentTest, BehavioursHaveEveryReference)
{
    const auto audioHolder = [](const Ref<Object>& holder) { return holder && holder->get<AudioSource>(); };
    // The length has to match exactly, so a list that is too long fails as well as one with a gap.
    const auto allSet = [](const std::vector<Ref<Object>>& list, std::size_t size) {
        if (list.size() != size)
            return false;
        for (const Ref<Object>& o : list)
            if (!o)
                return false;
        return true;
    };
    // The loops below pass silently when they find nothing, so this count is what shows that the
    // screens' main behaviours were there to be checked.
    int checked = 0;
    for (const SceneEntry& entry : buildList()) {
        // Training is not skipped here as it is in the test above, so a counted behaviour placed
        // there would raise the total too.
        if (entry.name == scenes::GamePlay)
            continue;
        SCOPED_TRACE(entry.name);
        world.loadSceneNow(entry.name); // as built, before anything starts
        const Scene& s = world.scene();
        for (const PrivacyPolicy* b : s.findComponents<PrivacyPolicy>(true)) {
            EXPECT_TRUE(b->privacyPolicy && b->splashScreen);
            ++checked;
        }
        for (const SplashScreen* b : s.findComponents<SplashScreen>(true)) {
            EXPECT_TRUE(b->fillImage);
            ++checked;
        }
        for (const MainMenus* b : s.findComponents<MainMenus>(true)) {
            EXPECT_TRUE(b->exitPanel && b->settingPanel && b->coin);
            EXPECT_TRUE(audioHolder(b->music) && audioHolder(b->sound));
            for (const std::string* address :
                 {&b->storePageAddress, &b->developerPageAddress, &b->privacyPageAddress, &b->sharePageAddress})
                EXPECT_TRUE(isOpenableAddress(*address)) << *address;
            ++checked;
        }
        for (const CharacterSelection* b : s.findComponents<CharacterSelection>(true)) {
            EXPECT_TRUE(allSet(b->Characters, keys::WrestlerCount));
            EXPECT_TRUE(b->SelectButton && b->BuyButton && b->sb_Ring && b->infoPanel);
            EXPECT_TRUE(b->power && b->speed && b->health && b->strength && b->coin && b->buyCoin);
            EXPECT_TRUE(b->camera && b->leftArrow && b->rightArrow);
            EXPECT_TRUE(audioHolder(b->music) && audioHolder(b->sound));
            ++checked;
        }
        for (const ModeSelection* b : s.findComponents<ModeSelection>(true)) {
            EXPECT_TRUE(allSet(b->selector, 3));
            EXPECT_TRUE(audioHolder(b->music) && audioHolder(b->sound));
            ++checked;
        }
        for (const Levels* b : s.findComponents<Levels>(true)) {
            for (const auto* cards : {&b->levels_E, &b->levels_M, &b->levels_H}) {
                // Ends the test when a card is missing, since the loop below dereferences each
                // card.
                ASSERT_TRUE(allSet(*cards, keys::LevelsPerMode));
                for (const Ref<Object>& card : *cards) {
                    // child(2) is the third child, hence at least three. That child must carry an
                    // Image and have a first child with an Image of its own.
                    ASSERT_GE(card->transform().childCount(), 3u) << card->name();
                    const Object& first = card->transform().child(2);
                    EXPECT_TRUE(first.get<Image>()) << card->name();
                    ASSERT_GE(first.transform().childCount(), 1u) << card->name();
                    EXPECT_TRUE(first.transform().child(0).get<Image>()) << card->name();
                }
            }
            EXPECT_TRUE(allSet(b->selector, 3));
            EXPECT_TRUE(b->E && b->M && b->H && b->Easy && b->Medium && b->Hard);
            EXPECT_TRUE(audioHolder(b->music) && audioHolder(b->sound) && b->_Music && b->mainSound);
            ++checked;
        }
        for (const DistanceFinder* b : s.findComponents<DistanceFinder>(true)) {
            EXPECT_TRUE(b->secreenMid && b->sb);
            // The tag decides which target the finder snaps to, so a mistyped tag fails here.
            // Finders are not added to the count.
            EXPECT_TRUE(DistanceFinder::snapTarget(b->object().tag())) << b->object().name();
        }
        for (const DistanceFinderCharacterSelection* b : s.findComponents<DistanceFinderCharacterSelection>(true)) {
            EXPECT_TRUE(b->secreenMid && b->sb);
            EXPECT_TRUE(DistanceFinderCharacterSelection::snapTarget(b->object().tag())) << b->object().name();
        }
        for (const MainMenu* b : s.findComponents<MainMenu>(true)) {
            EXPECT_TRUE(b->fillImage && b->LoadingText && b->loadingSign);
            EXPECT_TRUE(audioHolder(b->music) && audioHolder(b->sound));
            ++checked;
        }
        for (const MusicMan* b : s.findComponents<MusicMan>(true))
            EXPECT_FALSE(b->MusicList.empty());
        for (const ClickSound* b : s.findComponents<ClickSound>(true))
            EXPECT_TRUE(b->clip && b->source);
        for (const ScrollList* b : s.findComponents<ScrollList>(true))
            EXPECT_TRUE(b->bar && b->travel > 0.0f);
    }
    // Seven loops above add to the count, one for each behaviour type, so 7 means one of each; a
    // second copy of one could hide the absence of another.
    EXPECT_EQ(checked, 7) << "each screen behaviour of the six menu scenes was found";
}

// On every phone shape the buttons lie on the screen and nothing covers them; the dialogs'
// buttons likewise once a dialog is open. Of a sliding list only the card at the middle
// counts.
class ButtonLayoutTest : public ContentFixture {
protected:
    // Checks the active buttons of the open scene, or only the given object and those beneath it.
    // Pass the dialog when one is open, because the buttons it covers would otherwise be reported.
    void expectReachable(const Object* within = nullptr)
    {
        // Button rectangles are in canvas reference units, so the screen's pixel size is converted
        // before the two are compared.
        const glm::vec2 canvas = Canvas::referenceSize(world.input().screenSize());
        int seen = 0;
        for (const auto& o : world.scene().objects()) {
            if (!o->activeInHierarchy() || !o->get<Button>())
                continue;
            if (within && o.get() != within && !o->transform().isChildOf(*within))
                continue;
            const Rect r = RectTransform::placementOf(*o).rect();
            // A card counts only while the canvas middle lies within its width. On a canvas 1920
            // wide, a card 400 wide centred at 1100 is 140 from the middle and is checked; at 1200
            // it is 240 away, more than its half width of 200, and is skipped.
            if (o->getInParent<ScrollList>() && std::abs(r.center().x - canvas.x / 2.0f) > r.size().x / 2.0f)
                continue; // further along a list
            ++seen;
            EXPECT_TRUE(r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= canvas.x && r.max.y <= canvas.y)
                << o->name() << " runs off the screen";
            // The centre alone is probed, and the press must land on this very object, not on a
            // child or a panel above it.
            const Object* target = world.events().pressTargetAt(r.center());
            EXPECT_EQ(target, o.get()) << o->name() << " is covered by " << (target ? target->name() : "nothing");
        }
        // Without this, a screen or dialog showing no buttons would pass.
        EXPECT_GT(seen, 0);
    }
};

TEST_F(ButtonLayoutTest, ButtonsAreOnScreenAndUncoveredOnEveryPhoneShape)
{
    const glm::ivec2 screens[] = {{1920, 1080}, {2340, 1080}, {2520, 1080}, {1280, 720}};
    for (glm::ivec2 screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        world.input().setScreenSize(screen);
        // Reset on each pass so that the splash shows its notice again for every screen shape.
        prefs().setInt(keys::PrivacyPolicy, 0);
        open(scenes::Splash);
        expectReachable(&must("Privacy Notice"));

        open(scenes::MainMenu);
        expectReachable();
        ASSERT_TRUE(tap("Settings"));
        expectReachable(&must("Setting Panel"));
        // The settings are closed first so that the tap on Exit reaches the menu beneath.
        ASSERT_TRUE(tap("Settings Close"));
        ASSERT_TRUE(tap("Exit"));
        expectReachable(&must("Exit Panel"));

        // With a single coin the tap on Buy below is expected to bring up the info panel, whose
        // buttons are checked next.
        prefs().setInt(keys::Coin, 1);
        open(scenes::CharacterSelection);
        expectReachable();
        ASSERT_TRUE(tap("Right Arrow"));
        expectReachable();
        ASSERT_TRUE(tap("Buy"));
        expectReachable(&must("Info Panel"));

        open(scenes::ModesSelection);
        expectReachable();
        // Counts through the modes as consecutive integers from Easy to Hard, storing each one
        // before the level screen opens.
        for (int mode = modes::Easy; mode <= modes::Hard; ++mode) {
            prefs().setInt(keys::Mode, mode);
            open(scenes::LevelSelection);
            expectReachable();
        }
    }
}

} // namespace
} // namespace tb::test
