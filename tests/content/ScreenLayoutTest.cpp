#include "ContentFixture.hpp"

#include "content/Roster.hpp"
#include "content/ScrollList.hpp"
#include "content/UiKit.hpp"
#include "fight/FKManage.hpp"
#include "platform/ui/ButtonKeys.hpp"
#include "platform/ui/Text.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace tb::test {
namespace {

constexpr float kSlack = 1.0f; // reference units of rounding allowed

// How many lines the words take in a box this wide when wrapped at spaces, or 0 when a word
// alone is wider than the box.
int linesFor(std::string_view words, float fontSize, float width)
{
    int lines = 1;
    float line = 0.0f;
    std::size_t at = 0;
    while (at <= words.size()) {
        const std::size_t end = std::min(words.find_first_of(" \n", at), words.size());
        const float word = ui::textWidth(words.substr(at, end - at), fontSize);
        if (word > width + kSlack)
            return 0;
        const float withSpace = line > 0.0f ? line + ui::textWidth(" ", fontSize) + word : word;
        if (withSpace > width + kSlack) {
            ++lines;
            line = word;
        } else {
            line = withSpace;
        }
        if (end < words.size() && words[end] == '\n') {
            ++lines;
            line = 0.0f;
        }
        at = end + 1;
    }
    return lines;
}

// Every screen reads when nothing runs into anything: the buttons a finger can reach do not
// overlap one another, and every text shown fits its own rectangle at its size.
class ScreenLayoutTest : public ContentFixture {
protected:
    void SetUp() override { world.random().reseed(5); }

    void expectReadable(const std::string& where)
    {
        SCOPED_TRACE(where);
        std::vector<const Object*> reachable;
        for (const auto& o : world.scene().objects()) {
            if (!o->activeInHierarchy() || o->destroyed())
                continue;
            if (const Text* t = o->get<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) {
                expectFits(*o, *t);
                expectOnScreen(*o);
            }
            if (o->get<Button>() && world.events().pressTargetAt(RectTransform::placementOf(*o).rect().center()) == o.get()) {
                reachable.push_back(o.get());
                expectOnScreen(*o);
            }
        }
        for (std::size_t i = 0; i < reachable.size(); ++i)
            for (std::size_t j = i + 1; j < reachable.size(); ++j) {
                const Rect a = RectTransform::placementOf(*reachable[i]).rect();
                const Rect b = RectTransform::placementOf(*reachable[j]).rect();
                const glm::vec2 overlap = glm::min(a.max, b.max) - glm::max(a.min, b.min);
                EXPECT_FALSE(overlap.x > kSlack && overlap.y > kSlack)
                    << reachable[i]->name() << " and " << reachable[j]->name() << " overlap";
            }
    }

    // Nothing a player reads or taps is cut off by the screen's edges (a list's cards slide
    // past them by design).
    void expectOnScreen(const Object& o)
    {
        for (const Object* up = &o; up; up = up->transform().parent())
            if (up->get<ScrollList>())
                return;
        const glm::vec2 screen = Canvas::referenceSize(world.input().screenSize());
        const Rect r = RectTransform::placementOf(o).rect();
        EXPECT_TRUE(r.min.x >= -kSlack && r.min.y >= -kSlack && r.max.x <= screen.x + kSlack && r.max.y <= screen.y + kSlack)
            << o.name() << " runs off the " << screen.x << " x " << screen.y << " screen: (" << r.min.x << ", " << r.min.y
            << ") to (" << r.max.x << ", " << r.max.y << ")";
    }

    // None of these parts runs into another.
    void expectApart(const std::string& where, std::initializer_list<const char*> names)
    {
        SCOPED_TRACE(where);
        for (auto i = names.begin(); i != names.end(); ++i)
            for (auto j = std::next(i); j != names.end(); ++j) {
                const Rect a = RectTransform::placementOf(must(*i)).rect();
                const Rect b = RectTransform::placementOf(must(*j)).rect();
                const glm::vec2 overlap = glm::min(a.max, b.max) - glm::max(a.min, b.min);
                EXPECT_FALSE(overlap.x > kSlack && overlap.y > kSlack) << *i << " and " << *j << " overlap";
            }
    }

    void expectFits(const Object& o, const Text& t)
    {
        const glm::vec2 box = RectTransform::placementOf(o).local.size();
        const int lines = linesFor(t.text, t.fontSize, box.x);
        EXPECT_GT(lines, 0) << o.name() << ": a word of '" << t.text << "' is wider than its " << box.x << " units";
        EXPECT_LE(static_cast<float>(lines) * t.fontSize, box.y + kSlack)
            << o.name() << ": '" << t.text << "' takes " << lines << " lines of " << t.fontSize << " in " << box.y;
    }

    // The buttons the back key works (each screen's and popup's way back) that a finger can
    // reach now.
    std::vector<const Object*> reachableWaysBack()
    {
        std::vector<const Object*> ways;
        for (const auto& o : world.scene().objects()) {
            const auto* keys = o->get<ButtonKeys>();
            if (!keys || !o->activeInHierarchy())
                continue;
            for (const ButtonKeys::Binding& b : keys->bindings)
                if (b.input == "Back" && b.button && b.button->object().activeInHierarchy() &&
                    world.events().pressTargetAt(RectTransform::placementOf(b.button->object()).rect().center()) ==
                        &b.button->object())
                    ways.push_back(&b.button->object());
        }
        return ways;
    }

    // One way back is shown, whole on the screen, and a finger can tap it.
    void expectAWayBack(const std::string& where)
    {
        SCOPED_TRACE(where);
        const std::vector<const Object*> ways = reachableWaysBack();
        ASSERT_EQ(ways.size(), 1u) << "the screen needs exactly one way back a finger can reach";
        const Object& way = *ways.front();
        expectOnScreen(way);
        expectUncovered(way);
    }

    // Nothing drawn after the object (and not inside it) lies over it, so it can be seen.
    void expectUncovered(const Object& target)
    {
        const Rect r = RectTransform::placementOf(target).rect();
        bool after = false;
        for (const Canvas* canvas : world.events().canvases())
            canvas->visit([&](Object& o, const Placement& place) {
                if (&o == &target) {
                    after = true;
                    return;
                }
                if (!after)
                    return;
                for (const Object* up = &o; up; up = up->transform().parent())
                    if (up == &target)
                        return;
                const Image* image = o.get<Image>();
                const Text* words = o.get<Text>();
                const bool draws = (image && image->isActiveAndEnabled() && image->colour.a > 0.05f) ||
                                   (words && words->isActiveAndEnabled() && !words->text.empty());
                const glm::vec2 overlap = glm::min(r.max, place.rect().max) - glm::max(r.min, place.rect().min);
                EXPECT_FALSE(draws && overlap.x > kSlack && overlap.y > kSlack)
                    << o.name() << " is drawn over " << target.name();
            });
    }

    // Shows a hidden part of the screen for a look, then hides it again.
    void expectReadableWith(const std::string& where, std::string_view shownName)
    {
        Object& part = must(shownName);
        const bool was = part.activeSelf();
        part.setActive(true);
        expectReadable(where + " with " + std::string(shownName));
        part.setActive(was);
    }

    // 16:9 at two sizes, a long phone (19.5:9), an ultra-wide 21:9, a 4:3 tablet, a narrow
    // window and a tall (portrait) one.
    const glm::ivec2 screens[7] = {{1920, 1080}, {1280, 720}, {2340, 1080}, {2520, 1080},
                                   {1440, 1080}, {800, 1080}, {1080, 1920}};
};

TEST_F(ScreenLayoutTest, MenusReadOnEveryPhoneShape)
{
    struct Look {
        std::string_view scene;
        std::vector<const char*> parts; // each shown in turn on top of the screen
        bool wayBack;                   // false for a screen that moves on by itself
    };
    const Look looks[] = {
        {scenes::Splash, {}, true}, // the privacy notice's Agree
        {scenes::MainMenu, {"Setting Panel", "Exit Panel", "ControlsScreen"}, true},
        {scenes::CharacterSelection, {"Info Panel"}, true},
        {scenes::ModesSelection, {}, true},
        {scenes::LevelSelection, {}, true},
        {scenes::Loading, {}, false},
    };
    for (glm::ivec2 screen : screens) {
        world.input().setScreenSize(screen);
        const std::string shape = std::to_string(screen.x) + " x " + std::to_string(screen.y);
        for (const Look& look : looks) {
            prefs().setInt(keys::PrivacyPolicy, 0); // the notice shows on the splash
            open(look.scene);
            const std::string where = shape + " " + std::string(look.scene);
            expectReadable(where);
            if (look.wayBack)
                expectAWayBack(where);
            for (const char* part : look.parts) {
                Object& shown = must(part);
                shown.setActive(true);
                expectReadable(where + " with " + part);
                expectAWayBack(where + " with " + part);
                shown.setActive(false);
            }
        }
    }
}

// The fight with the longest names the match manager writes; the end-of-round screen, the
// offered exchanges and each dialog shown over it.
TEST_F(ScreenLayoutTest, FightScreenReadsOnEveryPhoneShape)
{
    prefs().setInt(keys::Players, keys::TagMatch);
    prefs().setInt(keys::PlayerID, 0);
    prefs().setString(keys::Enemy1, roster::opponentName(2));
    prefs().setString(keys::Enemy2, roster::opponentName(3));
    prefs().setInt(keys::Mode, modes::Easy);
    open(scenes::GamePlay);
    for (glm::ivec2 screen : screens) {
        world.input().setScreenSize(screen);
        expectReadable("line-up " + std::to_string(screen.x));
    }
    ASSERT_TRUE(tap("DoneButton"));
    ASSERT_TRUE(tap("LetsFightButton"));
    ASSERT_TRUE(tap("SkipButton"));
    advance(3.0); // the names are written two seconds into the match

    std::string longest;
    for (const roster::Wrestler& w : roster::all())
        if (w.name.size() > longest.size())
            longest = w.name;
    std::transform(longest.begin(), longest.end(), longest.begin(), [](unsigned char c) { return std::toupper(c); });
    FKManage& match = *world.scene().findWithTag(FKManage::kTag)->get<FKManage>();
    ASSERT_FALSE(match.Player1NameUI2->text.empty()) << "the names are shown";
    match.Player2NameUI2->text = longest;
    match.Timer->text = "10:59";

    for (glm::ivec2 screen : screens) {
        world.input().setScreenSize(screen);
        const std::string shape = "fight " + std::to_string(screen.x) + " x " + std::to_string(screen.y);
        must("GameScreen").setActive(true); // the intro may still hide it
        must("TouchControls").setActive(true);
        for (const char* offered : {"HammerButton", "ObjectButton"})
            must(offered).setActive(true);
        expectReadable(shape);
        // The two corners and the clock between them.
        expectApart(shape, {"HealthBar", "EnemyHBar", "healthImage"});
        expectApart(shape, {"StaminaBar", "EnemySBar", "healthImage"});
        expectApart(shape, {"Player1NameUI2", "Player2NameUI2", "healthImage", "PauseButton"});
        // The knock-out's end counter runs while "K.O." is up.
        expectApart(shape, {"KnockOut", "Counter"});
        for (const char* part : {"EndScreen", "PausePanel", "WinPanel", "FailPanel", "RatePanel"})
            expectReadableWith(shape, part);
    }
}

} // namespace
} // namespace tb::test
