#include "ContentFixture.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "state/KeyBindings.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tb::test {
namespace {

constexpr int kAnswerFrames = 5; // a tap's answer comes within this many frames of the lift

// What a tap on a button answers, besides its pressed look and its click.
enum class Answer {
    Scene,   // another scene loads
    Message, // the service message says why nothing more happens
    Page,    // a page opens in the browser
    Change,  // something on the screen changes (a panel, a figure, a switch's look)
    Quit,    // the game closes
    Nothing, // only the press shows: the button is already in the state it asks for, or a
             // locked level, which says nothing
};

struct Expected {
    Answer answer;
    std::string_view scene = {}; // for Answer::Scene
};

// Every button a finger can reach on every menu screen and over each of its popups: held, it
// shows its pressed look and clicks; lifted, it answers as its row says within a few frames.
class ButtonFeedbackTest : public ContentFixture {
protected:
    // What the player sees: which parts show, their words, colours and fills.
    std::string look()
    {
        std::ostringstream out;
        for (const auto& o : world.scene().objects()) {
            if (o->destroyed())
                continue;
            out << o->name() << (o->activeInHierarchy() ? '+' : '-');
            if (const Text* t = o->get<Text>())
                out << t->text;
            if (const Image* i = o->get<Image>())
                out << i->colour.r << ',' << i->colour.g << ',' << i->colour.b << ',' << i->colour.a << '/'
                    << i->fillAmount();
            out << ';';
        }
        return out.str();
    }

    std::vector<Object*> reachableButtons()
    {
        const glm::vec2 screen = Canvas::referenceSize(world.input().screenSize());
        std::vector<Object*> found;
        for (const auto& o : world.scene().objects()) {
            const glm::vec2 at = centreOf(*o);
            const bool onScreen = at.x >= 0.0f && at.y >= 0.0f && at.x <= screen.x && at.y <= screen.y;
            if (o->activeInHierarchy() && o->get<Button>() && onScreen && world.events().pressTargetAt(at) == o.get())
                found.push_back(o.get());
        }
        return found;
    }

    void expectFeedback(Object& button, const Expected& expected)
    {
        SCOPED_TRACE(button.name());
        const std::string scene = sceneName();
        const bool soundOn = prefs().getString(keys::Sound) == keys::On;
        const std::size_t clicks = world.audio().timesPlayed("click");
        const std::string before = look();
        const std::size_t pages = links.opened().size();
        const glm::vec2 at = pixels(centreOf(button));
        world.input().touchDown(kFinger, at);
        frames(1);

        // The renderer darkens and shrinks the held button's own face: it must have one.
        const auto* held = button.get<Button>();
        EXPECT_TRUE(held->isPressed() && held->interactable) << "shows as pressed while held";
        const Image* face = button.get<Image>();
        EXPECT_TRUE(face && face->isActiveAndEnabled() && face->colour.a > 0.05f) << "has a face to press";
        if (soundOn) {
            EXPECT_EQ(world.audio().timesPlayed("click"), clicks + 1) << "clicks";
        }

        world.input().touchUp(kFinger, at);
        bool answered = false;
        for (int i = 0; i < kAnswerFrames && !answered; ++i) {
            frames(1);
            switch (expected.answer) {
            case Answer::Scene: answered = sceneName() != scene; break;
            case Answer::Message: answered = named("Service Message") && shown("Service Message"); break;
            case Answer::Change: answered = look() != before; break;
            case Answer::Page: answered = links.opened().size() > pages; break;
            case Answer::Quit: answered = world.quitRequested(); break;
            case Answer::Nothing: answered = i == kAnswerFrames - 1 && sceneName() == scene; break;
            }
        }
        EXPECT_TRUE(answered) << "no answer within " << kAnswerFrames << " frames";
        if (expected.answer == Answer::Scene) {
            EXPECT_EQ(sceneName(), expected.scene);
        }
    }

private:
    static constexpr int kFinger = 2;
};

TEST_F(ButtonFeedbackTest, EveryMenuButtonAnswersATap)
{
    struct Screen {
        std::string_view scene;
        std::vector<std::vector<const char*>> states; // taps that open each state to try; {} the screen itself
        std::map<std::string, Expected> buttons;
    };
    const auto to = [](std::string_view s) { return Expected{Answer::Scene, s}; };
    const Expected message{Answer::Message};
    const Expected change{Answer::Change};
    // The KEYS page: a tap on any key's place waits for a new key, which the place shows.
    const auto withKeyPlaces = [&](std::map<std::string, Expected> rows) {
        for (const KeyBindings::Named& a : KeyBindings::kActions)
            for (const char* slot : {"1", "2", "Pad"})
                rows["Key" + std::string(a.name) + slot] = change;
        return rows;
    };
    const Screen screens[] = {
        {scenes::Splash, {{}}, {{"Agree", change}}},
        {scenes::MainMenu,
         {{}, {"Settings"}, {"Exit"}, {"Settings", "Settings Controls"}, {"Settings", "Settings Controls", "ControlsKeys"}},
         withKeyPlaces({{"Exit", change},
          {"Free Coins", message},
          {"Play", to(scenes::CharacterSelection)},
          {"Wrestlers", to(scenes::CharacterSelection)},
          {"Modes", to(scenes::ModesSelection)},
          {"Settings", change},
          {"Privacy", {Answer::Page}}, // the policy ships with the game: it opens offline too
          {"Share", message},
          {"More Games", message},
          {"Rate Us", message},
          {"Music On", change}, // the store starts with music off and sound on
          {"Music Off", {Answer::Nothing}},
          {"Sound On", {Answer::Nothing}},
          {"Sound Off", change},
          {"Coach On", {Answer::Nothing}}, // the coach is on in a new store
          {"Coach Off", change},
          {"Settings Close", change},
          {"Settings Controls", change},
          {"Settings Detail", change}, // its caption shows the next choice
          {"Yes", {Answer::Quit}},
          {"No", change},
          {"ControlsDone", change},
          {"ControlsReset", {Answer::Nothing}}, // the layout is the standard one already
          {"LeftHandedSwitch", change},
          {"HapticsOff", change},
          {"HapticsLight", {Answer::Nothing}}, // the strength a new store starts with
          {"HapticsStrong", change},
          {"ControlsKeys", change},
          {"KeysBack", change},
          {"KeysReset", {Answer::Nothing}}})}, // the keys are the standard ones already
        {scenes::CharacterSelection,
         {{}, {"Right Arrow"}, {"Right Arrow", "Buy"}},
         {{"Back", to(scenes::MainMenu)},
          {"Free Coins", message},
          {"Left Arrow", change}, // even at the first wrestler the bars grow again
          {"Right Arrow", change},
          {"Select", to(scenes::LevelSelection)},
          {"Buy", change},
          {"Info Video", message},
          {"Info OK", change},
          // The strip's portraits, those on screen: each shows its wrestler (the one on show
          // too, its bars growing again).
          {"Strip Card 1", change},
          {"Strip Card 2", change},
          {"Strip Card 3", change},
          {"Strip Card 4", change},
          {"Strip Card 5", change},
          {"Strip Card 6", change},
          {"Strip Card 7", change},
          {"Strip Card 8", change},
          {"Strip Card 9", change},
          {"Strip Card 10", change},
          {"Strip Card 11", change}}},
        {scenes::ModesSelection,
         {{}},
         {{"Back", to(scenes::CharacterSelection)},
          {"Easy", to(scenes::LevelSelection)},
          {"Medium", to(scenes::LevelSelection)},
          {"Hard", to(scenes::LevelSelection)},
          {"Training", to(scenes::Training)}}},
        {scenes::LevelSelection,
         {{}},
         {{"Back", to(scenes::CharacterSelection)},
          {"Easy Tab", {Answer::Nothing}}, // already chosen
          {"Medium Tab", change},
          {"Hard Tab", change},
          {"Easy Card 1", to(scenes::Loading)},
          {"Easy Card 2", {Answer::Nothing}}, // locked
          {"Easy Card 3", {Answer::Nothing}}}},
    };
    ads.setVideoReady(false); // the services cannot act: their buttons say so
    network.setReachable(false);
    for (const Screen& s : screens) {
        for (const auto& taps : s.states) {
            std::string state = std::string(s.scene);
            for (const char* t : taps)
                state += std::string(" > ") + t;
            SCOPED_TRACE(state);
            // Open the state once to learn its buttons, then afresh for each of them.
            const auto openState = [&] {
                // The notice shows on the first run only, before the main menu has switched
                // the sound on; every later screen plays with music off and sound on.
                prefs().setInt(keys::PrivacyPolicy, 0);
                prefs().setInt(keys::Mode, modes::Easy);
                const bool firstRun = s.scene == scenes::Splash;
                prefs().setInt(keys::music, firstRun ? 0 : keys::AudioInitialised);
                prefs().setString(keys::Music, firstRun ? "" : keys::Off);
                prefs().setString(keys::Sound, firstRun ? "" : keys::On);
                open(s.scene);
                advance(2.0); // bars grown, cards settled
                for (const char* t : taps)
                    if (!tap(t))
                        return false;
                advance(0.5);
                return true;
            };
            ASSERT_TRUE(openState());
            std::vector<std::string> names;
            for (const Object* b : reachableButtons())
                names.push_back(b->name());
            ASSERT_FALSE(names.empty());
            for (const std::string& name : names) {
                const auto row = s.buttons.find(name);
                if (row == s.buttons.end()) {
                    ADD_FAILURE() << "the table lacks the button '" << name << "'";
                    continue;
                }
                ASSERT_TRUE(openState());
                Object* button = named(name);
                ASSERT_NE(button, nullptr) << name;
                expectFeedback(*button, row->second);
            }
        }
    }
}

} // namespace
} // namespace tb::test
