/*
 * Drives a button with simulated touches, mouse input and keys, and compares the calls it makes
 * with an expected journal. Bindings name an operation on a receiver; a gesture then runs the
 * frames, the button makes its calls, and the receiver writes each as text such as "PunchFunc 1".
 * The fixture's receiver, journal and button are shared by the steps of a test, and the journal
 * keeps growing, so a step that expects just its own calls clears it first. Expected journals also
 * fix the order: press, then release, then click.
 */
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonKeys.hpp"
#include "platform/ui/UiFixture.hpp"

#include <functional>

namespace tb::test {
namespace {

using Journal = std::vector<std::string>;

// The members initialise in declaration order and build on each other: the receiver needs its
// manager, and the button needs its widget. `calls` refers to the journal the receiver held at
// construction, so giving the receiver another journal later would leave the tests reading the old
// one. The names "GameSettings" and "Play" also appear in the error texts expected below.
class UiButtonTest : public UiFixture {
protected:
    Object& manager = make("GameSettings");
    Receiver& receiver = manager.add<Receiver>();
    Journal& calls = *receiver.journal;
    Object& buttonObject = widget("Play", {100, 100}, {200, 100});
    Button& button = buttonObject.add<Button>();

    // The button's widget has its corner at (100, 100) and measures 200 by 100, so it spans x 100
    // to 300 and y 100 to 200. The first point lies within that, the second far beyond it.
    static constexpr glm::vec2 kInside{150, 150};
    static constexpr glm::vec2 kOutside{900, 900};
};

TEST_F(UiButtonTest, BindingsCallTheirOperationWithTheirArgument)
{
    enum When { Press, Release, Click };
    struct Case {
        When when;
        const char* operation;
        CallArg arg;
        const char* call;
    };
    // The text of a call is the operation and its argument: 100.0f is written as "100", 0.5f as
    // "0.5", and an empty argument leaves the bare name.
    const Case cases[] = {
        {Press, "PunchFunc", 1, "PunchFunc 1"},
        {Release, "PunchFunc", 0, "PunchFunc 0"},
        {Click, "PlayerHealth", 100.0f, "PlayerHealth 100"},
        {Press, "PlayerHealth", 0.5f, "PlayerHealth 0.5"},
        {Click, "Load", "Modes Selection", "Load Modes Selection"},
        {Release, "Ping", {}, "Ping"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.call);
        // A new button for each case keeps the bindings of earlier cases out of the journal.
        Object& o = widget(k.call, {1000, 500}, {100, 100});
        Button& b = o.add<Button>();
        if (k.when == Press)
            b.onPress(receiver, k.operation, k.arg);
        else if (k.when == Release)
            b.onRelease(receiver, k.operation, k.arg);
        else
            b.onClick(receiver, k.operation, k.arg);
        calls.clear();
        down(0, {1050, 550});
        // A release or click binding must still be silent here. The check after the release
        // expects the call exactly once, so a press binding must not run a second time.
        EXPECT_EQ(calls, k.when == Press ? Journal{k.call} : Journal{}) << "after the press";
        up(0, {1050, 550});
        EXPECT_EQ(calls, Journal{k.call}) << "after the release";
        // All cases use the same spot, so the finished button is hidden to leave the next one
        // alone there.
        o.setActive(false);
    }
}

// A call that binds more to its own button: the calls bound by then run, each with its own
// argument, and what it bound runs from the next press on.
class Rebinder : public Behaviour {
public:
    // Both pointers must be set before the first press, since BindMore dereferences them
    // unchecked.
    Button* button = nullptr;
    Receiver* receiver = nullptr;
    static constexpr int kMore = 8; // enough to move the button's list

    // A binding finds its operation by the name declared here; an undeclared name is reported as a
    // content error and not bound.
    static void declare(Operations& ops) { ops.on("BindMore", &Rebinder::BindMore); }
    // Runs from inside the button's own press, so it appends to the list of calls that is being
    // worked through.
    void BindMore()
    {
        for (int i = 0; i < kMore; ++i)
            button->onPress(*receiver, "Ping");
    }
};

TEST_F(UiButtonTest, ACallThatBindsMoreToItsButtonRunsThemFromTheNextPress)
{
    Rebinder& rebinder = make("Rebinder").add<Rebinder>();
    rebinder.button = &button;
    rebinder.receiver = &receiver;
    // Bound first, so that the list has already grown when the next call's turn comes and its
    // argument is read.
    button.onPress(rebinder, "BindMore");
    button.onPress(receiver, "Load", "Character Selection Screen"); // longer than a short string holds in place
    tap(0, kInside);
    EXPECT_EQ(calls, Journal{"Load Character Selection Screen"});
    calls.clear();
    // BindMore runs again and binds eight more, but this tap runs just the eight from the first:
    // one Load and 8 Pings, not 16.
    tap(0, kInside);
    Journal expected{"Load Character Selection Screen"};
    expected.insert(expected.end(), Rebinder::kMore, "Ping");
    EXPECT_EQ(calls, expected);
}

// A key works the button it is bound to as a finger would, and only where a finger could
// reach it: not hidden, not under a dialog. Of two buttons on one key the reachable one acts.
TEST_F(UiButtonTest, KeysWorkTheButtonsAFingerCouldReach)
{
    button.onPress(receiver, "PunchFunc", 1);
    button.onRelease(receiver, "PunchFunc", 0);
    button.onClick(receiver, "Ping");
    Object& other = widget("Resume", {1000, 500}, {200, 100});
    Button& resume = other.add<Button>();
    resume.onClick(receiver, "Load", "Resume");
    // Hidden for now, so that "Punch" has one reachable button in the first part.
    other.setActive(false);
    ButtonKeys& keys = make("Keys").add<ButtonKeys>();
    keys.bindings = {{"Punch", button}, {"Punch", resume}};

    // Returns a copy of the journal taken between press and release, so a caller can tell the
    // calls of the two apart. Each key change gets a frame of its own in which to be handled.
    auto tapKey = [&] {
        world.input().pressKey(Key::J);
        frames(1);
        const Journal afterPress = calls;
        world.input().releaseKey(Key::J);
        frames(1);
        return afterPress;
    };
    EXPECT_EQ(tapKey(), Journal{"PunchFunc 1"}) << "the press calls on the key's press";
    EXPECT_EQ(calls, (Journal{"PunchFunc 1", "PunchFunc 0", "Ping"})) << "release and click on its release";

    calls.clear();
    Object& veil = widget("Veil", {0, 0}, {1920, 1080}); // a dialog's veil over everything
    other.setActive(true);
    // As a child of the veil it is drawn above it and stays reachable, while the first button lies
    // beneath.
    other.transform().setParent(&veil);
    tapKey();
    EXPECT_EQ(calls, Journal{"Load Resume"}) << "the covered button is out of reach; the dialog's is not";

    calls.clear();
    // Hiding the veil hides its child "Resume" too, so neither button bound to the key can be
    // reached.
    veil.setActive(false);
    buttonObject.setActive(false);
    tapKey();
    EXPECT_TRUE(calls.empty()) << "a hidden button does nothing";

    calls.clear();
    buttonObject.setActive(true);
    world.input().pressKey(Key::J);
    frames(1);
    // Switched off with the key still down. The check follows without another frame, so the
    // release call has to be made during the disabling itself.
    keys.setEnabled(false);
    EXPECT_EQ(calls, (Journal{"PunchFunc 1", "PunchFunc 0"})) << "a held key is let go with the keys, no click";
    world.input().releaseKey(Key::J);
    frames(1);
}

// A press is never lost: a button that cannot act now (not interactable, or for a key hidden)
// runs its refusal calls and nothing else; one that acts does not run them.
TEST_F(UiButtonTest, APressThatCannotActRunsTheRefusalInstead)
{
    button.onPress(receiver, "PunchFunc", 1);
    button.onClick(receiver, "Ping");
    button.onRefused(receiver, "Load", "Not now");
    ButtonKeys& keys = make("Keys").add<ButtonKeys>();
    keys.bindings = {{"Punch", button}};
    const auto finger = [&] { down(0, kInside), up(0, kInside); };
    const auto key = [&] {
        world.input().pressKey(Key::J);
        frames(1);
        world.input().releaseKey(Key::J);
        frames(1);
    };
    // `interactable` and `shown` are set anew for each case, so none inherits the state of the one
    // before. No finger case has the button hidden, because a touch does not land on a hidden
    // widget.
    struct Case {
        const char* name;
        bool interactable;
        bool shown;
        std::function<void()> press;
        Journal calls;
    };
    const Case cases[] = {
        {"a finger on a button that can act", true, true, finger, {"PunchFunc 1", "Ping"}},
        {"a finger on a button that cannot", false, true, finger, {"Load Not now"}},
        {"its key, when it can act", true, true, key, {"PunchFunc 1", "Ping"}},
        {"its key, when it cannot", false, true, key, {"Load Not now"}},
        {"its key, the button hidden", true, false, key, {"Load Not now"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        button.interactable = k.interactable;
        buttonObject.setActive(k.shown);
        calls.clear();
        k.press();
        EXPECT_EQ(calls, k.calls);
    }
}

TEST_F(UiButtonTest, ReleaseAlwaysFollowsThePressButClickNeedsTheFingerStillOnIt)
{
    button.onPress(receiver, "PunchFunc", 1);
    button.onRelease(receiver, "PunchFunc", 0);
    button.onClick(receiver, "Ping");
    const Journal pressRelease{"PunchFunc 1", "PunchFunc 0"};
    const Journal withClick{"PunchFunc 1", "PunchFunc 0", "Ping"};

    // Each gesture starts on the button and differs in how it ends. The press and release calls
    // are expected every time; the click depends on what lies under the finger at the end.
    struct Case {
        const char* name;
        std::function<void()> gesture;
        Journal calls;
    };
    const Case cases[] = {
        {"released on it", [&] { tap(0, kInside); }, withClick},
        {"dragged off and released",
         [&] {
             down(0, kInside);
             move(0, kOutside);
             up(0, kOutside);
         },
         pressRelease},
        {"dragged off and back",
         [&] {
             // Leaving the button does not forfeit the click. The finger comes up at (290, 190),
             // away from where it went down but still within the button's 300 by 200 limits.
             down(0, kInside);
             move(0, kOutside);
             up(0, {290, 190});
         },
         withClick},
        {"cancelled by the system",
         [&] {
             down(0, kInside);
             world.input().touchCancel(0);
             frames(1);
         },
         pressRelease},
        {"clicked with the mouse",
         [&] {
             world.input().pressMouse(kInside);
             world.input().releaseMouse(kInside);
             frames(1);
         },
         withClick},
        {"covered before the release",
         [&] {
             // The popup appears after the press and spans 0 to 500 both ways, so at (150, 150)
             // the release finds it on top. The button still gets its release, but no click.
             down(0, kInside);
             Object& popup = widget("Popup", {0, 0}, {500, 500});
             up(0, kInside);
             popup.setActive(false);
         },
         pressRelease},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        calls.clear();
        k.gesture();
        EXPECT_EQ(calls, k.calls);
        EXPECT_FALSE(button.isPressed());
    }
}

TEST_F(UiButtonTest, BadBindingsAreContentErrorsAndBindNothing)
{
    struct Case {
        bool withTarget;
        const char* operation;
        CallArg arg;
        const char* error;
    };
    // Argument types must match exactly: even 1.0f, a whole number, is refused where an int is
    // expected. A missing argument and a superfluous one are errors as well.
    const Case cases[] = {
        {true, "PunchFun", 1,
         "Button 'Play' calls 'PunchFun', which the behaviour on 'GameSettings' does not declare; "
         "fix the name or declare it in its operations table"},
        {false, "PunchFunc", 1, "Button 'Play' calls 'PunchFunc' on no behaviour; set the binding's target"},
        {true, "PunchFunc", 1.0f, "Button 'Play' calls 'PunchFunc' with a float but it takes an int; bind it with an int"},
        {true, "Load", {}, "Button 'Play' calls 'Load' with no argument but it takes a string; bind it with a string"},
        {true, "Ping", 3, "Button 'Play' calls 'Ping' with an int but it takes no argument; bind it with no argument"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.error);
        // Both branches are spelled as Ref<Behaviour> to give the conditional one type; the empty
        // one stands for a binding without a target.
        button.onPress(k.withTarget ? Ref<Behaviour>(receiver) : Ref<Behaviour>(), k.operation, k.arg);
        EXPECT_EQ(world.log().contentErrors(), 1u);
        EXPECT_TRUE(world.log().contains(k.error));
        // Without this the errors would add up and the count of one would fail from the second
        // case on.
        world.log().clear();
    }
    EXPECT_TRUE(button.pressCalls().empty());
    tap(0, kInside);
    EXPECT_TRUE(calls.empty());
}

TEST_F(UiButtonTest, CallsToATargetThatIsGoneAreSkipped)
{
    Object& other = make("Other");
    Receiver& gone = other.add<Receiver>();
    // With the journal shared, a call that still reached this receiver would show up as "Ping".
    gone.journal = receiver.journal;
    // Bound ahead of the live target, so the test also shows that a skipped call does not stop
    // those after it.
    button.onPress(gone, "Ping");
    button.onPress(receiver, "PunchFunc", 1);
    other.destroy();
    frames(1);
    tap(0, kInside);
    EXPECT_EQ(calls, Journal{"PunchFunc 1"});
}

TEST_F(UiButtonTest, NotInteractableTakesTheTouchButIgnoresIt)
{
    button.onPress(receiver, "Ping"); // lies under the one that ignores touches
    // Covers the same rectangle as the first button and, being created later, lies on top of it.
    Object& topObject = widget("Top", {100, 100}, {200, 100});
    Button& top = topObject.add<Button>();
    top.onPress(receiver, "PunchFunc", 1);
    top.onClick(receiver, "PunchFunc", 2);
    top.interactable = false;

    down(0, kInside);
    EXPECT_EQ(heldName(0), "Top");
    EXPECT_FALSE(top.isPressed());
    EXPECT_FALSE(events().selected());
    up(0, kInside);
    EXPECT_TRUE(calls.empty()) << "neither it nor the button under it reacts";

    top.interactable = true;
    tap(0, kInside);
    EXPECT_EQ(calls, (Journal{"PunchFunc 1", "PunchFunc 2"}));
}

TEST_F(UiButtonTest, MadeNonInteractableWhileHeldItStillReleasesButDoesNotClick)
{
    button.onPress(receiver, "PunchFunc", 1);
    button.onRelease(receiver, "PunchFunc", 0);
    button.onClick(receiver, "Ping");
    down(0, kInside);
    // Interactability counts again when the finger lifts: the click is dropped, but the release is
    // still owed to the press already made.
    button.interactable = false;
    up(0, kInside);
    EXPECT_EQ(calls, (Journal{"PunchFunc 1", "PunchFunc 0"}));
}

TEST_F(UiButtonTest, APressedButtonBecomesTheSelectedElement)
{
    widget("Background", {1000, 0}, {500, 500});
    struct Case {
        glm::vec2 point;
        bool interactable;
        Object* selected;
    };
    const Case cases[] = {
        {kInside, true, &buttonObject},
        {{1100, 100}, true, nullptr}, // a panel without a button
        {kInside, false, nullptr},
        {kOutside, true, nullptr}, // nothing at all
    };
    for (const Case& k : cases) {
        // Selecting the button before each tap makes a null result mean that the tap cleared the
        // selection, not that nothing had been selected yet.
        events().setSelected(buttonObject);
        button.interactable = k.interactable;
        tap(0, k.point);
        EXPECT_EQ(events().selected().get(), k.selected) << k.point.x << "," << k.point.y;
    }
}

TEST_F(UiButtonTest, CopiesOfATemplateCanvasWorkOnTheirOwn)
{
    Object& templ = make("Controls template");
    // The template carries its own canvas, so each copy brings one too and can be hit
    // independently.
    templ.add<Canvas>();
    Button& original = widget("Punch", {1500, 100}, {300, 300}, &templ).add<Button>();
    original.onPress(receiver, "PunchFunc", 1);
    const glm::vec2 onPunch{1600, 200};

    down(0, onPunch); // held while it is copied
    Object& copy = scene().instantiate(templ);
    Button& copied = *copy.transform().child(0).get<Button>();
    EXPECT_FALSE(copied.isPressed()) << "a copy starts unpressed";
    // The finger lifts while the template is still active, so the original is no longer pressed
    // when the copy is tried.
    up(0, onPunch);
    // The copy occupies the same place as the template, which is hidden so that the next touch can
    // belong only to the copy.
    templ.setActive(false);

    calls.clear();
    down(0, onPunch);
    EXPECT_EQ(calls, Journal{"PunchFunc 1"}) << "the copy keeps its bindings";
    EXPECT_TRUE(copied.isPressed());
    EXPECT_FALSE(original.isPressed());
    up(0, onPunch);

    copy.destroy();
    frames(1);
    EXPECT_EQ(events().canvases().size(), 2u) << "the copy's canvas left with it";
    // The journal is not cleared beforehand: the single entry is from the copy's press, and a hit
    // on the template would add a second.
    tap(0, onPunch);
    EXPECT_EQ(calls, Journal{"PunchFunc 1"}) << "the inactive template is not hit";
}

} // namespace
} // namespace tb::test
