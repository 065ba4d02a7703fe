// The fight's touch controls laid out as the player arranged them, in the built fight scene:
// where a control is drawn is where a finger hits it, on any screen shape.

#include "FightControlsFixture.hpp"

#include "fight/FKManage.hpp"
#include "fight/TouchLayout.hpp"
#include "fight/User_Stats.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "state/ControlLayout.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <functional>
#include <algorithm>
#include <map>
#include <ostream>
#include <string>

namespace tb::test {
namespace {

using TouchLayoutTest = FightControlsFixture;

// The layout is saved before the scene is built, so the fight has to read it from the prefs. The
// mirroring test below changes the layout of a running fight instead.
TEST_F(TouchLayoutTest, AMovedAndResizedPunchIsHitWhereItNowStandsAndNoLongerWhereItWas)
{
    const glm::vec2 standardAt = glm::vec2(1920.0f, 1080.0f) - glm::vec2(145.0f); // the scene's corner spot
    ControlLayout arranged;
    arranged.place("PunchButton", {{0.5f, 0.55f}, 1.4f});
    arranged.save(prefs());
    intoTheFight();
    // A fatal assertion inside a helper only leaves that helper, so the test must stop itself
    // before it uses a scene that was not reached.
    if (HasFatalFailure())
        return;

    const Rect punch = rectOf("PunchButton");
    // The placed position is a share of the canvas: 0.5 of 1920 is 960 and 0.55 of 1080 is 594.
    EXPECT_NEAR(punch.center().x, 960.0f, 1.0f);
    EXPECT_NEAR(punch.center().y, 594.0f, 1.0f);
    EXPECT_NEAR(punch.size().x, 210.0f * 1.4f, 1.0f);
    EXPECT_TRUE(hits(punch.center(), "PunchButton"));
    // The width of 294 ends at 960 + 147 = 1107, so this point is at x 1103. The unscaled button
    // would end at 1065, and a hit area that had not grown would miss here.
    EXPECT_TRUE(hits(punch.max - glm::vec2(4.0f), "PunchButton")) << "its whole grown rectangle takes touches";
    EXPECT_FALSE(hits({standardAt.x, 145.0f}, "PunchButton")) << "the old corner no longer punches";

    // A finger there throws the punch.
    const glm::vec2 at = pixels(punch.center());
    // The release below must carry the same finger id, 7, to end this touch.
    world.input().touchDown(7, at);
    frames(2);
    EXPECT_TRUE(player().Punch);
    world.input().touchUp(7, at);
    frames(1);
    EXPECT_FALSE(player().Punch);
}

TEST_F(TouchLayoutTest, LeftHandedMirrorsEveryHitAreaAndAnyScreenShapeKeepsThemInside)
{
    intoTheFight();
    if (HasFatalFailure())
        return;
    const std::map<std::string, Rect> standard = everyControl();

    ControlLayout mirrored;
    mirrored.setLeftHanded(true);
    layout().setLayout(mirrored);
    for (const auto& [name, was] : everyControl()) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(was.center().x, canvas().x - standard.at(name).center().x, 1.0f);
        EXPECT_NEAR(was.center().y, standard.at(name).center().y, 1.0f);
    }
    EXPECT_TRUE(hits(rectOf("PunchButton").center(), "PunchButton"));
    EXPECT_LT(rectOf("JoyStickBackground").center().x, canvas().x);
    EXPECT_GT(rectOf("JoyStickBackground").center().x, canvas().x * 0.5f) << "the stick sits under the right thumb";

    // An edited layout carried to other shapes: a phone, 4:3, a tall window. Each control lies
    // on the screen and the moved one keeps its share of it.
    ControlLayout edited = mirrored;
    edited.place("KickButton", {{0.3f, 0.6f}, 1.2f});
    layout().setLayout(edited);
    for (const glm::ivec2 screen : {glm::ivec2(2340, 1080), glm::ivec2(1440, 1080), glm::ivec2(1080, 1920)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        world.input().setScreenSize(screen);
        frames(1);
        const glm::vec2 c = canvas();
        for (const auto& [name, r] : everyControl()) {
            SCOPED_TRACE(name);
            EXPECT_GE(r.min.x, -0.5f);
            EXPECT_GE(r.min.y, -0.5f);
            EXPECT_LE(r.max.x, c.x + 0.5f);
            EXPECT_LE(r.max.y, c.y + 0.5f);
        }
        EXPECT_NEAR(rectOf("KickButton").center().x, c.x * 0.3f, 1.0f);
        EXPECT_TRUE(hits(rectOf("KickButton").center(), "KickButton"));
    }
}

TEST_F(TouchLayoutTest, TheFightTakesTheStoredLayoutAndItsOpacity)
{
    ControlLayout arranged;
    arranged.place("BlockButton", {{0.4f, 0.3f}, 1.0f});
    arranged.setOpacity(0.5f);
    arranged.save(prefs());
    intoTheFight();
    if (HasFatalFailure())
        return;
    EXPECT_NEAR(rectOf("BlockButton").center().x, 0.4f * 1920.0f, 1.0f);
    EXPECT_TRUE(hits(rectOf("BlockButton").center(), "BlockButton"));
    // The punch button was not placed in this layout, so its alpha shows that the opacity also
    // reaches controls the player left alone.
    EXPECT_NEAR(must("PunchButton").get<Image>()->colour.a, 0.5f, 1e-3f) << "the whole set takes the opacity";
}

// Every touch target of the fight: the controls by the areas that take their touches, the
// pause button and the four portraits.
const char* const kTargets[] = {"JoystickArea", "PunchButton", "KickButton", "BlockButton", "DodgeButton",
                                "ComboButton", "ObjectButton", "HammerButton", "PauseButton", "PlayerPortrait",
                                "PartnerPortrait", "EnemyPortrait", "SecondEnemyPortrait"};

constexpr float kProbeStep = 20.0f;   // reference units between the probe's points
constexpr float kFingertip = 115.0f;  // reference units: 44 CSS pixels on a phone of pixel ratio 2.6

// What the coach and the cues write on, which no control may cover.
const char* const kBoards[] = {"CoachBoard", "CueBoard"};

// The layouts a player can bring to the fight.
enum class Brought { Standard, Mirrored, EditedAt2340, EditedAt2560, Stored, DamagedStore };
struct LayoutCase {
    const char* what;
    Brought brought;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

// KICK beside PUNCH on a 19.5:9 phone; PUNCH and KICK either side of the pause button on 64:27.
ControlLayout editedAt2340()
{
    ControlLayout l;
    l.place("KickButton", {{1966.0f / 2340.0f, 145.0f / 1080.0f}, 1.0f});
    return l;
}
ControlLayout editedAt2560()
{
    ControlLayout l;
    l.place("PunchButton", {{1080.0f / 2560.0f, 810.0f / 1080.0f}, 1.0f});
    l.place("KickButton", {{1480.0f / 2560.0f, 810.0f / 1080.0f}, 1.0f});
    l.place("JoystickArea", {{0.25f, 0.3f}, 1.2f});
    return l;
}

class EveryTargetReachable : public TouchLayoutTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // A tag match, so the partner's portrait takes the finger that tags in.
    void SetUp() override
    {
        TouchLayoutTest::SetUp();
        prefs().setInt(keys::Players, keys::TagMatch);
        prefs().setString(keys::Enemy2, "E3");
    }

    bool reaches(glm::vec2 at, const Object& target)
    {
        for (Object* o = world.events().raycast(at); o; o = o->transform().parent())
            if (o == &target)
                return true;
        return false;
    }

    // A finger anywhere on a target lands on it: every point of a grid over its rectangle.
    void expectReachable(std::string_view name)
    {
        const Object& target = must(name);
        const Rect r = RectTransform::placementOf(target).rect();
        const Rect safe = Canvas::safeRect(world.input().screenSize(), world.input().safeArea());
        EXPECT_GE(std::min(r.size().x, r.size().y), kFingertip) << name << " is smaller than a fingertip";
        EXPECT_TRUE(r.min.x >= safe.min.x - 0.5f && r.max.x <= safe.max.x + 0.5f && r.min.y >= safe.min.y - 0.5f &&
                    r.max.y <= safe.max.y + 0.5f)
            << name << " reaches under the notch or a rounded corner";
        int missed = 0, probed = 0;
        for (float x = r.min.x + 1.0f; x < r.max.x; x += kProbeStep)
            for (float y = r.min.y + 1.0f; y < r.max.y; y += kProbeStep) {
                ++probed;
                missed += reaches({x, y}, target) ? 0 : 1;
            }
        EXPECT_EQ(missed, 0) << name << ": " << missed << " of " << probed << " points land elsewhere";
    }

    // The coach's board and the cue line lie on the screen, clear of every control's touch
    // area, shown or not (a prompt comes and goes while the controls stay).
    void expectBoardsClear()
    {
        const Rect safe = safeArea();
        for (const char* board : kBoards) {
            const Rect b = rectOf(board);
            EXPECT_TRUE(within(b, safe)) << board << " reaches under the notch or a rounded corner";
            for (const ControlLayout::Named& c : ControlLayout::kControls)
                EXPECT_FALSE(meet(rectOf(c.name), b)) << c.label << " covers " << board;
        }
    }
};

TEST_P(EveryTargetReachable, OnEveryScreenShapeWithAndWithoutNotches)
{
    const Brought brought = GetParam().brought;
    if (brought == Brought::Stored)
        editedAt2340().save(prefs());
    if (brought == Brought::DamagedStore) // two controls on one spot and one on the pause button
        prefs().setString(keys::ControlsLayout, "PunchButton 500 500 100;KickButton 500 500 100;BlockButton 500 760 100;"
                                                "HammerButton 30 970 100;DodgeButton x y;Nothing 1 2 3");
    intoTheFight();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(must("PartnerPortrait").get<Image>()->raycastTarget) << "the partner's portrait takes the finger";

    ControlLayout made;
    made.setLeftHanded(brought == Brought::Mirrored);
    glm::ivec2 madeOn{1920, 1080};
    if (brought == Brought::EditedAt2340 || brought == Brought::EditedAt2560) {
        madeOn = brought == Brought::EditedAt2340 ? glm::ivec2(2340, 1080) : glm::ivec2(2560, 1080);
        made = brought == Brought::EditedAt2340 ? editedAt2340() : editedAt2560();
    }
    if (brought != Brought::Stored && brought != Brought::DamagedStore) {
        world.input().setScreenSize(madeOn);
        frames(1);
        layout().setLayout(made);
        EXPECT_TRUE(layout().wentBack().empty()) << "the layout fits the screen it was made on";
    }

    onEveryScreen([&] {
        // The exchange buttons each show at their moment (the hammer's when a hammer is at
        // hand): all shown at once here, the most crowded screen.
        for (const char* exchange : {"ComboButton", "ObjectButton", "HammerButton"})
            must(exchange).setActive(true);
        for (const char* target : kTargets)
            expectReachable(target);
        expectBoardsClear();
    });
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryTargetReachable,
                         ::testing::Values(LayoutCase{"Standard", Brought::Standard}, LayoutCase{"Mirrored", Brought::Mirrored},
                                           LayoutCase{"EditedAt2340", Brought::EditedAt2340},
                                           LayoutCase{"EditedAt2560", Brought::EditedAt2560},
                                           LayoutCase{"Stored", Brought::Stored},
                                           LayoutCase{"DamagedStore", Brought::DamagedStore}),
                         [](const auto& info) { return std::string(info.param.what); });

// A control carried onto the coach's board or the cue line is refused with the reason, and one
// stored there goes back.
TEST_F(TouchLayoutTest, NoControlMayBeDroppedOnTheCoachsBoardOrTheCueLine)
{
    intoTheFight();
    if (HasFatalFailure())
        return;
    const glm::vec2 c = canvas();
    const struct {
        const char* board;
        const char* told;
    } cases[] = {{"CoachBoard", "It would cover THE COACH"}, {"CueBoard", "It would cover THE CUE LINE"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.board);
        const ControlLayout::Place onIt{rectOf(k.board).center() / c, 1.0f};
        EXPECT_EQ(layout().layout().refusal(layout().screen(), "DodgeButton", onIt), k.told);
        ControlLayout stored;
        stored.place("DodgeButton", onIt);
        layout().setLayout(stored);
        EXPECT_FALSE(layout().layout().edited("DodgeButton")) << "it went back";
        EXPECT_FALSE(meet(rectOf("DodgeButton"), rectOf(k.board)));
    }
}

// A layout made on a wide phone, read from the store on a squarer screen: what no longer fits
// goes back and the fight says so once, for a few seconds; a screen it fits again shows the
// player's layout again, and the next one it does not fit tells again.
// The part of the screen the controls leave free for the fighters: clear of every control as
// the player arranged it, of the pause button and the bars; it moves when a control moves or
// the controls are mirrored, and the fight camera's lens follows it there.
TEST_F(TouchLayoutTest, TheFreeViewKeepsClearOfTheControlsWhereverThePlayerPutsThem)
{
    intoTheFight();
    if (HasFatalFailure())
        return;
    const auto meets = [](const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && a.max.x > b.min.x && a.min.y < b.max.y && a.max.y > b.min.y;
    };
    const auto freeOnCanvas = [&] {
        const Rect f = layout().freeView();
        return Rect{f.min * canvas(), f.max * canvas()};
    };
    const auto clearOfEverything = [&](const char* when) {
        SCOPED_TRACE(when);
        const Rect free = freeOnCanvas();
        EXPECT_GT(free.size().x, canvas().x * 0.3f) << "room for the fighters";
        EXPECT_GT(free.size().y, canvas().y * 0.3f) << "room for the fighters";
        for (const auto& [name, rect] : everyControl())
            EXPECT_FALSE(meets(free, rect)) << name;
        for (const char* other : {"PauseButton", "HealthBar", "EnemyHBar", "healthImage"})
            EXPECT_FALSE(meets(free, rectOf(other))) << other;
    };
    clearOfEverything("as the scene lays them");
    const Rect standard = layout().freeView();

    ControlLayout moved;
    moved.place("KickButton", {{0.45f, 0.4f}, 1.0f});
    layout().setLayout(moved);
    clearOfEverything("KICK in the middle");
    EXPECT_NE(layout().freeView().min.x, standard.min.x);

    ControlLayout mirrored;
    mirrored.setLeftHanded(true);
    layout().setLayout(mirrored);
    clearOfEverything("mirrored");
    const Rect flipped = layout().freeView();
    EXPECT_NEAR(flipped.min.x, 1.0f - standard.max.x, 0.01f);
    EXPECT_NEAR(flipped.max.x, 1.0f - standard.min.x, 0.01f);

    // The camera centres its picture on the window: -1..1 across the screen.
    advance(2.0);
    const Camera& lens = *must("Main Camera").get<Camera>();
    EXPECT_NEAR(lens.lensShift.x, flipped.min.x + flipped.max.x - 1.0f, 0.02f);
    EXPECT_NEAR(lens.lensShift.y, flipped.min.y + flipped.max.y - 1.0f, 0.02f);
}

TEST_F(TouchLayoutTest, TheFightTellsOnceWhatDidNotFitAndKeepsThePlayersLayout)
{
    editedAt2340().save(prefs());
    world.input().setScreenSize({1440, 1080});
    const auto notice = [&] { return must("LayoutNotice").get<Text>()->text; };
    const std::string told = "Your layout did not fit this screen: KICK went back";
    open(scenes::GamePlay);
    ASSERT_TRUE(tap("DoneButton"));
    ASSERT_TRUE(tap("LetsFightButton"));
    ASSERT_TRUE(runUntil([&] { return shown("TouchControls"); }, kLongestEntry));
    frames(1);
    EXPECT_EQ(notice(), told) << "said as the fight's screen shows";
    intoTheFight();
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(layout().layout().edited("KickButton"));
    EXPECT_TRUE(hits(rectOf("PunchButton").center(), "PunchButton"));

    world.input().setScreenSize({2340, 1080});
    frames(1);
    EXPECT_TRUE(layout().layout().edited("KickButton")) << "the player's layout fits here";
    EXPECT_NEAR(rectOf("KickButton").center().x, 1966.0f, 1.0f);
    world.input().setScreenSize({1920, 1080});
    frames(1);
    EXPECT_EQ(notice(), told);
    EXPECT_FALSE(layout().layout().edited("KickButton"));
    world.input().setSafeArea({0.0f, 0.0f, 10.0f, 0.0f}); // laid again, the same went back: nothing new
    frames(1);
    advance(6.0);
    EXPECT_EQ(notice(), "") << "it clears after a few seconds and is not said again";
    EXPECT_TRUE(ControlLayout::load(prefs()).edited("KickButton")) << "the stored layout is the player's";
}

// The keyboard scheme's screen: each exchange button's key cap sits on its button and shows
// with it, and the hint lines sit on a backing clear of every button, however the layout has
// them and on any screen shape, with and without notches; the coach's board and the cue line
// keep clear of them all.
TEST_F(TouchLayoutTest, TheKeyCapsRideTheirButtonsAndTheHintsKeepClearOfThem)
{
    world.input().setTouchScreen(false);
    intoTheFight();
    if (HasFatalFailure())
        return;
    ControlLayout movedCombo;
    movedCombo.place("ComboButton", {{0.3f, 0.12f}, 1.2f});
    ControlLayout mirrored;
    mirrored.setLeftHanded(true);
    struct Case {
        const char* what;
        ControlLayout layout;
    };
    const Case cases[] = {{"standard", ControlLayout{}}, {"left-handed", mirrored}, {"combo moved bottom left", movedCombo}};
    const std::pair<const char*, const char*> caps[] = {
        {"ComboButton", "ComboKey"}, {"ObjectButton", "ObjectKey"}, {"HammerButton", "HammerKey"}};
    for (const Case& c : cases) {
        layout().setLayout(c.layout);
        onEveryScreen([&] {
            SCOPED_TRACE(c.what);
            const Rect backing = rectOf("KeyboardHintsBacking");
            const Rect safe = safeArea();
            EXPECT_TRUE(backing.min.x >= safe.min.x && backing.max.x <= safe.max.x && backing.min.y >= safe.min.y)
                << "the hints stay on the screen";
            for (const auto& [button, cap] : caps) {
                SCOPED_TRACE(button);
                // The throw and the hammer show only with a weapon at hand.
                ASSERT_EQ(must(cap).activeInHierarchy(), must(button).activeInHierarchy()) << "shown with its button";
                const Rect b = rectOf(button);
                const Rect k = rectOf(cap);
                EXPECT_TRUE(b.contains(k.center())) << "the cap sits on its button";
                EXPECT_FALSE(meet(backing, b)) << "the hints are clear of the button";
                // Nor do the coach's board and the cue line lie over the hints, a button or its cap.
                for (const char* board : kBoards)
                    for (const Rect& other : {backing, b, k})
                        EXPECT_FALSE(meet(rectOf(board), other)) << board;
            }
            for (const char* board : kBoards)
                EXPECT_TRUE(within(rectOf(board), safe)) << board << " reaches under the notch or a rounded corner";
        }, 2);
    }
}

} // namespace
} // namespace tb::test
