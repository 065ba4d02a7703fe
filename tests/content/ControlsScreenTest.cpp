// The CONTROLS screen in the built scenes, worked by fingers as a player would: what is moved,
// resized or mirrored there is where the next fight (or the paused one) takes the touches.

#include "FightControlsFixture.hpp"

#include "app/system/FileStorage.hpp"
#include "menus/ControlsEditor.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "support/Files.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tb::test {
namespace {

// These ids differ from finger 0, which the fixture's tap() uses, and from finger 7, which throws
// the punches below, so no two gestures share a finger.
constexpr int kOneFinger = 3;
constexpr int kOtherFinger = 4;
// Spreads a gesture over six frames, so the screen has to follow a moving finger and not a single
// jump.
constexpr int kSlideSteps = 6;
const glm::vec2 kPunchCorner{1920.0f - 145.0f, 145.0f}; // where the fight puts PUNCH's middle at 1920 x 1080

// Does what the fixture's pixels() does, but for a world passed in, since the restart test also
// works a second one.
glm::vec2 toPixels(World& w, glm::vec2 reference) { return Canvas::toPixels(reference, w.input().screenSize()); }

enum class Pointer { Finger, Mouse };

// A finger (or the mouse's button) put down at `from`, slid to `to` over a few frames, and
// lifted there.
void slide(World& w, glm::vec2 from, glm::vec2 to, Pointer by = Pointer::Finger)
{
    Input& in = w.input();
    const bool mouse = by == Pointer::Mouse;
    // The press gets a frame of its own before the first move, so the drag starts from `from` and
    // not from a later point.
    mouse ? in.pressMouse(toPixels(w, from)) : in.touchDown(kOneFinger, toPixels(w, from));
    w.tick(1.0 / 60.0);
    for (int i = 1; i <= kSlideSteps; ++i) {
        // Equal steps that end exactly on `to`: a slide of 600 units moves 100 a frame, and the
        // sixth step is the full way.
        const glm::vec2 at = toPixels(w, from + (to - from) * (static_cast<float>(i) / kSlideSteps));
        mouse ? in.moveMouse(at) : in.touchMove(kOneFinger, at);
        w.tick(1.0 / 60.0);
    }
    mouse ? in.releaseMouse(toPixels(w, to)) : in.touchUp(kOneFinger, toPixels(w, to));
    w.tick(1.0 / 60.0);
}

// Where a slider's bar reads `value`, reference units.
glm::vec2 sliderSpot(const Object& o, float value)
{
    const Slider& s = *o.get<Slider>();
    const Rect r = RectTransform::placementOf(o).rect();
    const float t = (value - s.minValue()) / (s.maxValue() - s.minValue());
    return {r.min.x + t * r.size().x, r.center().y};
}

// A finger on a slider's bar where it reads now, dragged to where it reads `value`.
void setSlider(World& w, Object& o, float value)
{
    slide(w, sliderSpot(o, o.get<Slider>()->value()), sliderSpot(o, value));
}

// Finds only what is active and gives null otherwise, whereas the fixture's named() falls back to
// a hidden object of that name.
Object* objectIn(World& w, std::string_view name)
{
    for (const auto& o : w.scene().objects())
        if (o->name() == name && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

class ControlsScreenTest : public FightControlsFixture {
protected:
    // Goes through the menu's own buttons. A failed assertion leaves only this helper, so callers
    // check HasFatalFailure() before they go on.
    void openFromSettings()
    {
        open(scenes::MainMenu);
        ASSERT_TRUE(tap("Settings"));
        ASSERT_TRUE(tap("Settings Controls"));
        ASSERT_TRUE(shown("ControlsScreen"));
    }

    // A finger takes the control by the middle of its face and carries it to `to`.
    void carry(std::string_view control, glm::vec2 to) { slide(world, centreOf(must(faceOf(control))), to); }

    // Two fingers on the control's face, the second moved until they stand `factor` times as far apart.
    void pinch(std::string_view control, float factor)
    {
        const Rect face = rectOf(faceOf(control));
        const glm::vec2 c = face.center();
        // Each finger starts a fifth of the face's width from the middle, so they stand 0.4 of the
        // width apart, both on the control.
        const glm::vec2 half{face.size().x * 0.2f, 0.0f};
        world.input().touchDown(kOneFinger, pixels(c - half));
        frames(1);
        world.input().touchDown(kOtherFinger, pixels(c + half));
        frames(1);
        for (int i = 1; i <= kSlideSteps; ++i) {
            // Grows or shrinks the gap evenly from 1 to `factor`: for 1.15 the first step is 1.025
            // and the sixth 1.15. The first finger stays still throughout.
            const float span = 1.0f + (factor - 1.0f) * static_cast<float>(i) / kSlideSteps;
            world.input().touchMove(kOtherFinger, pixels(c - half + 2.0f * half * span));
            frames(1);
        }
        // Both fingers lift before the next frame, so no frame sees one finger left alone, which
        // could pass for a drag.
        world.input().touchUp(kOtherFinger, pixels(c - half + 2.0f * half * factor));
        world.input().touchUp(kOneFinger, pixels(c - half));
        frames(1);
    }

    void pressBack()
    {
        // Escape stands for the back key. Press and release get a frame each, so the press is seen
        // before the key is up again.
        world.input().pressKey(Key::Escape);
        frames(1);
        world.input().releaseKey(Key::Escape);
        frames(1);
    }

    std::string message() { return must("ControlsMessage").get<Text>()->text; }
    // Reads the stored layout afresh each time, so it tells what was saved and not what the open
    // screen shows.
    ControlLayout saved() { return ControlLayout::load(prefs()); }
};

TEST_F(ControlsScreenTest, ADragAndAResizeFromTheSettingsMoveWhereTheNextFightTakesTheButtons)
{
    openFromSettings();
    if (HasFatalFailure())
        return;
    // Taken before any change, as the measure for the pinch here and for the same button in the
    // fight later.
    const Rect kick = rectOf("KickButton");
    carry("PunchButton", {960.0f, 600.0f});
    EXPECT_NEAR(rectOf("PunchButton").center().x, 960.0f, 1.0f) << "the screen shows it where it was dropped";
    // The slider works on the control moved last, so this has to follow the carry and come before
    // the pinch on KICK. The punch's width goes from 210 to 294.
    setSlider(world, must("ControlSizeSlider"), 1.4f);
    EXPECT_NEAR(rectOf("PunchButton").size().x, 210.0f * 1.4f, 1.0f) << "the slider sizes the control just moved";
    pinch("KickButton", 1.15f);
    EXPECT_NEAR(rectOf("KickButton").size().x, kick.size().x * 1.15f, 2.0f);
    EXPECT_NEAR(rectOf("KickButton").center().x, kick.center().x, 1.0f) << "a pinch resizes in place";
    // The line for refusals is still blank, so all three changes were accepted.
    EXPECT_EQ(message(), "");
    ASSERT_TRUE(tap("ControlsDone"));
    EXPECT_FALSE(shown("ControlsScreen"));
    EXPECT_TRUE(shown("Setting Panel")) << "DONE goes back to the settings";

    // The fight is another scene with buttons of its own, so what is measured from here on can
    // only have come through the stored layout.
    intoTheFight();
    if (HasFatalFailure())
        return;
    const Rect punch = rectOf("PunchButton");
    EXPECT_NEAR(punch.center().x, 960.0f, 1.0f);
    EXPECT_NEAR(punch.center().y, 600.0f, 1.0f);
    EXPECT_NEAR(punch.size().x, 210.0f * 1.4f, 1.0f);
    // Four units inside the top right corner. With a width of 294 that is x = 960 + 147 - 4 =
    // 1103, which a face of the standard width, ending at 1065, would not reach.
    EXPECT_TRUE(hits(punch.max - glm::vec2(4.0f), "PunchButton")) << "its whole grown face takes touches";
    EXPECT_FALSE(hits(kPunchCorner, "PunchButton")) << "the old corner no longer punches";
    EXPECT_NEAR(rectOf("KickButton").size().x, kick.size().x * 1.15f, 2.0f);

    world.input().touchDown(7, pixels(punch.center()));
    frames(2);
    // Read while the finger is still down; the lift comes after the check.
    EXPECT_TRUE(player().Punch) << "a finger on the new place throws the punch";
    world.input().touchUp(7, pixels(punch.center()));
    frames(1);
}

// A drop the layout refuses: the control springs back where it stood, the screen says why,
// and nothing of it is saved.
struct Refusal {
    // Names the row in the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* what;
    // Turns the mirrored layout on before the drop.
    bool leftHanded;
    const char* control;
    const char* onto;  // dropped on the middle of this control's face, or
    glm::vec2 at;      // at this point when `onto` is empty
    float pinch;       // or pinched by this factor, when not 0
    // The whole message expected, word for word.
    const char* says;
};

// GoogleTest finds this by its name and prints the row's label with a failure instead of the raw
// bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class ControlsScreenRefuses : public ControlsScreenTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ControlsScreenRefuses, ADropAndSnapsItBackWithTheReason)
{
    const Refusal& r = GetParam();
    openFromSettings();
    if (HasFatalFailure())
        return;
    // Has to come before the control is measured, because mirroring moves it.
    if (r.leftHanded) {
        ASSERT_TRUE(tap("LeftHandedSwitch"));
    }
    const Rect before = rectOf(faceOf(r.control));
    // A pinch factor above 0 decides the gesture, and the two drop fields are then ignored.
    if (r.pinch > 0.0f)
        pinch(r.control, r.pinch);
    else
        carry(r.control, *r.onto ? centreOf(must(faceOf(r.onto))) : r.at);

    EXPECT_EQ(message(), r.says);
    const Rect after = rectOf(faceOf(r.control));
    EXPECT_NEAR(after.center().x, before.center().x, 0.5f);
    EXPECT_NEAR(after.center().y, before.center().y, 0.5f);
    EXPECT_NEAR(after.size().x, before.size().x, 0.5f);
    // DONE saves, so the checks after it show that the refused change stayed out of a real save.
    // In the mirrored row the stored switch proves that the save took place.
    ASSERT_TRUE(tap("ControlsDone"));
    EXPECT_FALSE(saved().edited(r.control));
    EXPECT_EQ(saved().leftHanded(), r.leftHanded);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, ControlsScreenRefuses,
    ::testing::Values(Refusal{"PunchOntoKick", false, "PunchButton", "KickButton", {}, 0.0f, "It would cover KICK"},
                      Refusal{"StickOverTheThrow", false, "JoystickArea", "", {1100.0f, 420.0f}, 0.0f, "It would cover THROW"},
                      Refusal{"KickHalfOffTheScreen", false, "KickButton", "", {50.0f, 500.0f}, 0.0f,
                              "Keep it on the screen"},
                      // Mirrored, the punch stands bottom-left: a block dropped there covers it.
                      Refusal{"MirroredBlockOntoThePunch", true, "BlockButton", "PunchButton", {}, 0.0f,
                              "It would cover PUNCH"},
                      // The pause button stands under the clock, top middle: no control covers it.
                      Refusal{"PunchOverThePause", false, "PunchButton", "", {960.0f, 1080.0f - 210.0f - 48.0f}, 0.0f,
                              "It would cover PAUSE"},
                      Refusal{"KickPinchedTooSmall", false, "KickButton", "", {}, 0.3f, "Too small to tap"},
                      // The ring clear of the pause button, the stick's area (where the thumb
                      // lands) over it.
                      Refusal{"StickBesideThePause", false, "JoystickArea", "", {700.0f, 560.0f}, 0.0f,
                              "It would cover PAUSE"},
                      // The partner's portrait is the finger's way to tag in.
                      Refusal{"BlockOntoThePartnersPortrait", false, "BlockButton", "", {110.0f, 828.0f}, 0.0f,
                              "It would cover TAG PORTRAIT"}),
    [](const auto& info) { return std::string(info.param.what); });

// DONE tapped by a second finger, or the back key, while the first still holds a control over
// another: the control goes back where it stood and the spot is not saved.
class ControlsScreenLeavesWhileHeld : public ControlsScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ControlsScreenLeavesWhileHeld, OnARefusedSpotWithoutSavingIt)
{
    const bool byBackKey = GetParam();
    openFromSettings();
    if (HasFatalFailure())
        return;
    const glm::vec2 from = centreOf(must("PunchButton"));
    const glm::vec2 onto = centreOf(must("KickButton"));
    world.input().touchDown(kOneFinger, pixels(from));
    frames(1);
    for (int i = 1; i <= kSlideSteps; ++i) {
        world.input().touchMove(kOneFinger, pixels(from + (onto - from) * (static_cast<float>(i) / kSlideSteps)));
        frames(1);
    }
    if (byBackKey) {
        pressBack();
    } else {
        const glm::vec2 done = centreOf(must("ControlsDone"));
        world.input().touchDown(kOtherFinger, pixels(done));
        frames(1);
        world.input().touchUp(kOtherFinger, pixels(done));
        frames(1);
    }
    EXPECT_FALSE(shown("ControlsScreen"));
    world.input().touchUp(kOneFinger, pixels(onto));
    frames(1);
    EXPECT_FALSE(saved().edited("PunchButton")) << "the refused spot is not kept";

    intoTheFight();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(hits(kPunchCorner, "PunchButton"));
    EXPECT_TRUE(hits(centreOf(must("KickButton")), "KickButton"));
}

INSTANTIATE_TEST_SUITE_P(Leaving, ControlsScreenLeavesWhileHeld, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("BackKey") : std::string("DoneBySecondFinger"); });

// A stored layout that does not fit the screen the CONTROLS screen opens on: what does not fit
// shows back in its place, the screen says so, and DONE keeps what it showed.
TEST_F(ControlsScreenTest, AStoredLayoutThatDoesNotFitOpensWithWhatWentBack)
{
    prefs().setString(keys::ControlsLayout, "PunchButton 500 500 100;KickButton 500 500 100;BlockButton 500 760 100");
    openFromSettings();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(message(), "Your layout did not fit this screen: KICK, BLOCK went back");
    EXPECT_NEAR(rectOf("PunchButton").center().x, 960.0f, 1.0f) << "what fits stays";
    ASSERT_TRUE(tap("ControlsDone"));
    EXPECT_TRUE(saved().edited("PunchButton"));
    EXPECT_FALSE(saved().edited("KickButton"));
    EXPECT_FALSE(saved().edited("BlockButton"));
}

// The size slider: a press on its bar leaves the size as it is; a drag from anywhere on the
// bar carries the size from where it stands, and the label names the control it sizes, also
// after the switch to the left hand.
TEST_F(ControlsScreenTest, TheSizeSliderIsCarriedFromWhereItStandsAndNamesItsControl)
{
    openFromSettings();
    if (HasFatalFailure())
        return;
    const auto label = [&] { return must("ControlSizeLabel").get<Text>()->text; };
    Object& size = must("ControlSizeSlider");
    const float punch = rectOf("PunchButton").size().x;
    EXPECT_EQ(label(), "PUNCH SIZE");

    // A press at the bar's left end, meant to start a drag that grows PUNCH.
    const glm::vec2 leftEnd = sliderSpot(size, size.get<Slider>()->minValue());
    world.input().touchDown(kOneFinger, pixels(leftEnd));
    frames(2);
    EXPECT_NEAR(rectOf("PunchButton").size().x, punch, 0.5f) << "the press alone changes nothing";
    const float perUnit = RectTransform::placementOf(size).rect().size().x /
                          (size.get<Slider>()->maxValue() - size.get<Slider>()->minValue());
    world.input().touchMove(kOneFinger, pixels(leftEnd + glm::vec2(0.2f * perUnit, 0.0f)));
    frames(1);
    world.input().touchUp(kOneFinger, pixels(leftEnd + glm::vec2(0.2f * perUnit, 0.0f)));
    frames(1);
    EXPECT_NEAR(rectOf("PunchButton").size().x, punch * 1.2f, 1.0f) << "the drag grew it by what it moved";

    slide(world, centreOf(must("KickButton")), centreOf(must("KickButton"))); // a tap selects it
    EXPECT_EQ(label(), "KICK SIZE");
    ASSERT_TRUE(tap("LeftHandedSwitch"));
    EXPECT_EQ(label(), "KICK SIZE") << "the mirrored screen still names the control";
    ASSERT_TRUE(tap("ControlsReset"));
    EXPECT_EQ(label(), "KICK SIZE");
}

TEST_F(ControlsScreenTest, TheLeftHandedSwitchMirrorsTheFightsHitAreas)
{
    openFromSettings();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tap("LeftHandedSwitch"));
    // The caption is the switch's first child, not a text on the switch itself.
    EXPECT_EQ(must("LeftHandedSwitch").transform().children().front()->get<Text>()->text, "LEFT-HANDED: ON");
    ASSERT_TRUE(tap("ControlsDone"));
    EXPECT_TRUE(saved().leftHanded());

    intoTheFight();
    if (HasFatalFailure())
        return;
    // Mirroring keeps the height and turns x over: 1920 - 1775 = 145, as far from the left edge as
    // the punch was from the right.
    const glm::vec2 mirroredPunch{1920.0f - kPunchCorner.x, kPunchCorner.y};
    EXPECT_TRUE(hits(mirroredPunch, "PunchButton"));
    // The old place must be free of the punch, or the button would take touches on both sides.
    EXPECT_FALSE(hits(kPunchCorner, "PunchButton"));
    const glm::vec2 ring = rectOf("JoyStickBackground").center();
    // The ring's middle moves from 260 to 1920 - 260 = 1660.
    EXPECT_NEAR(ring.x, 1920.0f - 260.0f, 1.0f) << "the stick rests under the right thumb";
    EXPECT_TRUE(hits(ring, "JoystickArea")) << "and takes the thumb there";
}

TEST_F(ControlsScreenTest, ResetBringsBackTheStandardLayoutAndTheSwitchesShowTheirState)
{
    // Saved before the screen opens, so that it starts from a layout in which the place, size,
    // side and opacity all differ from the standard. Half of 1920 puts the punch at 960.
    ControlLayout arranged;
    arranged.place("PunchButton", {{0.5f, 0.5f}, 1.2f});
    arranged.setLeftHanded(true);
    arranged.setOpacity(0.4f);
    arranged.save(prefs());
    openFromSettings();
    if (HasFatalFailure())
        return;
    EXPECT_NEAR(rectOf("PunchButton").center().x, 960.0f, 1.0f) << "the screen opens on the stored layout";
    EXPECT_NEAR(must("OpacitySlider").get<Slider>()->value(), 0.4f, 1e-3f);

    ASSERT_TRUE(tap("ControlsReset"));
    // Reset shows at once on the buttons, the slider and the switch; the stored layout is checked
    // only after DONE.
    EXPECT_NEAR(rectOf("PunchButton").center().x, kPunchCorner.x, 1.0f);
    EXPECT_NEAR(must("OpacitySlider").get<Slider>()->value(), 1.0f, 1e-3f);
    EXPECT_EQ(must("LeftHandedSwitch").transform().children().front()->get<Text>()->text, "LEFT-HANDED: OFF");

    // Haptics: the strength chosen is stored at once and is the one that looks chosen.
    ASSERT_TRUE(tap("HapticsStrong"));
    EXPECT_EQ(prefs().getString(keys::Haptics), keys::HapticsStrong);
    // The colour of the strength just tapped serves as the sample, so the test needs no colour of
    // its own. After the next tap HapticsOff has to take on the same one.
    const glm::vec4 chosen = must("HapticsStrong").get<Image>()->colour;
    EXPECT_NE(must("HapticsOff").get<Image>()->colour, chosen);
    ASSERT_TRUE(tap("HapticsOff"));
    EXPECT_EQ(prefs().getString(keys::Haptics), keys::HapticsOff);
    EXPECT_EQ(must("HapticsOff").get<Image>()->colour, chosen);

    ASSERT_TRUE(tap("ControlsDone"));
    EXPECT_FALSE(saved().edited("PunchButton"));
    EXPECT_FALSE(saved().leftHanded());
    EXPECT_NEAR(saved().opacity(), 1.0f, 1e-3f);
}

TEST_F(ControlsScreenTest, TheLayoutOutlivesARestartAndFitsAnotherScreenShape)
{
    TempDir folder("turnbuckle-controls");
    const std::filesystem::path store = folder.path() / "prefs";
    {
        World first;
        first.setPreferences(std::make_unique<Preferences>(first.log(), std::make_unique<FileStorage>(store)));
        addBuild(first);
        first.input().setScreenSize({1920, 1080});
        first.input().setTouchScreen(true);
        first.loadSceneNow(scenes::MainMenu);
        first.tick(1.0 / 60.0);
        ControlsEditor* editor = first.scene().findComponents<ControlsEditor>().front();
        editor->Open();
        first.tick(1.0 / 60.0);
        Object* kick = objectIn(first, "KickButton");
        ASSERT_NE(kick, nullptr);
        slide(first, centreOf(*kick), {0.35f * 1920.0f, 0.6f * 1080.0f}, Pointer::Mouse); // the window's mouse carries it
        setSlider(first, *objectIn(first, "OpacitySlider"), 0.5f);
        first.input().pressKey(Key::Escape); // the back key saves and leaves too
        first.tick(1.0 / 60.0);
        first.input().releaseKey(Key::Escape);
        first.tick(1.0 / 60.0);
        EXPECT_FALSE(editor->isOpen());
    }

    world.setPreferences(std::make_unique<Preferences>(world.log(), std::make_unique<FileStorage>(store)));
    setUpMatch(prefs());
    world.input().setScreenSize({2340, 1080});
    intoTheFight();
    if (HasFatalFailure())
        return;
    for (const glm::ivec2 shape : {glm::ivec2(2340, 1080), glm::ivec2(1440, 1080)}) {
        SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
        world.input().setScreenSize(shape);
        frames(1);
        const Rect kick = rectOf("KickButton");
        EXPECT_NEAR(kick.center().x, 0.35f * canvas().x, 1.0f) << "the moved kick keeps its share of the screen";
        EXPECT_NEAR(kick.center().y, 0.6f * canvas().y, 1.0f);
        EXPECT_TRUE(hits(kick.center(), "KickButton"));
        EXPECT_NEAR(must("PunchButton").get<Image>()->colour.a, 0.5f, 0.01f) << "and the set its opacity";
    }
}

// Every element of the CONTROLS screen, from the settings and from the pause panel, on every
// screen shape with and without notches: each lies on the screen clear of the notches, none
// lies over another nor under a control of the standard layout or one of the fight's places
// shown there, a finger anywhere on a tool works it, and the words are set large enough to read.
const char* const kTools[] = {"ControlsKeys", "LeftHandedSwitch", "ControlsReset", "ControlsDone", "ControlSizeSlider",
                              "OpacitySlider", "HapticsOff", "HapticsLight", "HapticsStrong"};
const char* const kWords[] = {"ControlsTitle", "ControlSizeLabel", "OpacityLabel", "HapticsLabel", "ControlsHint",
                              "PauseCaption", "ControlsMessage"};
const char* const kPlaces[] = {"PauseButton", "PlayerPortrait", "PartnerPortrait", "EnemyPortrait",
                               "SecondEnemyPortrait", "CoachSpot", "CueSpot"};
const char* const kFaces[] = {"JoyStickBackground", "PunchButton", "KickButton", "BlockButton", "DodgeButton",
                              "ComboButton", "ObjectButton", "HammerButton"};
constexpr float kReadable = 18.0f; // reference units: the smallest a word is set at
constexpr float kCornerIn = 6.0f;  // how far in from a tool's corners a finger is tried

class ControlsScreenFits : public ControlsScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ControlsScreenFits, EveryElementIsInReachAndReadableOnEveryShape)
{
    if (GetParam())
        controlsOverThePausedFight();
    else
        openFromSettings();
    if (HasFatalFailure())
        return;
    const auto shownNow = [&](const char* name) -> Object& {
        Object* o = objectIn(world, name);
        if (!o) {
            ADD_FAILURE() << name << " is not shown";
            return must(name);
        }
        return *o;
    };
    onEveryScreen([&] {
        const Rect safe = safeArea();
        std::vector<std::pair<std::string, Rect>> laid;
        const auto lay = [&](const auto& names) {
            for (const char* name : names)
                laid.emplace_back(name, RectTransform::placementOf(shownNow(name)).rect());
        };
        lay(kTools);
        lay(kWords);
        lay(kPlaces);
        for (std::size_t i = 0; i < laid.size(); ++i) {
            const auto& [name, r] = laid[i];
            EXPECT_TRUE(within(r, safe)) << name << " reaches under the notch or off the screen";
            for (std::size_t j = i + 1; j < laid.size(); ++j)
                EXPECT_FALSE(meet(r, laid[j].second)) << name << " and " << laid[j].first << " lie over each other";
            for (const char* face : kFaces)
                EXPECT_FALSE(meet(r, RectTransform::placementOf(shownNow(face)).rect())) << face << " lies over " << name;
        }
        for (const char* tool : kTools) {
            Object& o = shownNow(tool);
            const Rect r = RectTransform::placementOf(o).rect();
            for (const glm::vec2 at : {r.center(), r.min + kCornerIn, r.max - kCornerIn,
                                       glm::vec2(r.min.x + kCornerIn, r.max.y - kCornerIn),
                                       glm::vec2(r.max.x - kCornerIn, r.min.y + kCornerIn)}) {
                const Object* target = world.events().pressTargetAt(at);
                EXPECT_EQ(target, &o) << "a finger on " << tool << " lands on " << (target ? target->name() : "nothing");
            }
        }
        for (const char* words : kWords) {
            Object& o = shownNow(words);
            EXPECT_GE(o.get<Text>()->fontSize * RectTransform::placementOf(o).scale, kReadable) << words << " is too small to read";
        }

        // The KEYS page: every key and button on the screen and under a finger, every word readable.
        ASSERT_TRUE(tap("ControlsKeys"));
        const Object& page = shownNow("KeysPage");
        int keys = 0;
        for (const auto& owned : world.scene().objects()) {
            const Object& o = *owned;
            bool onPage = false;
            for (const Object* up = &o; up && !onPage; up = up->transform().parent())
                onPage = up == &page;
            if (!onPage || !o.activeInHierarchy() || &o == &page)
                continue;
            const Rect r = RectTransform::placementOf(o).rect();
            EXPECT_TRUE(within(r, safe)) << o.name() << " on the KEYS page reaches under the notch or off the screen";
            if (o.get<Button>()) {
                ++keys;
                EXPECT_EQ(world.events().pressTargetAt(r.center()), &o) << o.name() << " is out of a finger's reach";
            }
            if (const Text* t = o.get<Text>()) {
                EXPECT_GE(t->fontSize * RectTransform::placementOf(o).scale, kReadable) << o.name() << " is too small to read";
            }
        }
        EXPECT_GT(keys, 2) << "the page's keys were looked at";
        ASSERT_TRUE(tap("KeysBack"));
    }, 2);
}

INSTANTIATE_TEST_SUITE_P(Opened, ControlsScreenFits, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FromThePausePanel" : "FromTheSettings"; });

TEST_F(ControlsScreenTest, ThePausePanelsControlsGoBackToThePausedFightWithTheNewLayout)
{
    controlsOverThePausedFight();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(shown("ControlsScreen"));
    EXPECT_FALSE(shown("FightCanvas")) << "the paused ring shows behind the screen, the fight's own screen does not";

    carry("PunchButton", {960.0f, 600.0f});
    // Leaves by the back key instead of DONE, and the check for the stored edit below shows that
    // this saves as well.
    pressBack();
    EXPECT_FALSE(shown("ControlsScreen"));
    EXPECT_TRUE(shown("PausePanel")) << "back on the pause panel, not resumed";
    // Time still stands at 0, so the drag and the way back both had to work while the game was
    // stopped.
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_NEAR(rectOf("PunchButton").center().x, 960.0f, 1.0f) << "the paused fight has the new layout";
    EXPECT_NEAR(rectOf("PunchButton").center().y, 600.0f, 1.0f);
    EXPECT_TRUE(saved().edited("PunchButton"));

    // The same fight goes on with no scene loaded in between, so the new place must already be
    // live in the running controls as well as stored.
    ASSERT_TRUE(tap("ResumeButton"));
    world.input().touchDown(7, pixels({960.0f, 600.0f}));
    frames(2);
    EXPECT_TRUE(player().Punch);
    world.input().touchUp(7, pixels({960.0f, 600.0f}));
    frames(1);
}

} // namespace
} // namespace tb::test
