/*
 * Drives Input the way a backend does and checks what a game would read from it. Reports of keys,
 * axes, touches and the mouse come in between frames, and beginFrame() turns them into the state
 * and the edges of one frame, so each test reports first, calls beginFrame() and then reads. Keys
 * and touches show at most one change per frame and carry the rest over to later frames in their
 * order; the mouse instead shows a press and a release together. The tables list one row per
 * frame, and the state carries over from row to row.
 */
#include "platform/input/Input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tb::test {
namespace {

TEST(InputAxis, KeysGiveFullValuesAndCancelOut)
{
    struct Case {
        const char* name;
        std::vector<Key> held;
        // Opposite keys sum to 0, and two keys for the same direction still give 1, not 2.
        float horizontal, vertical;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"right arrow", {Key::Right}, 1, 0},
        {"left arrow", {Key::Left}, -1, 0},
        {"D", {Key::D}, 1, 0},
        {"A", {Key::A}, -1, 0},
        {"up arrow", {Key::Up}, 0, 1},
        {"W", {Key::W}, 0, 1},
        {"down arrow", {Key::Down}, 0, -1},
        {"S", {Key::S}, 0, -1},
        {"left and right", {Key::Left, Key::Right}, 0, 0},
        {"arrow one way, letter the other", {Key::Up, Key::S}, 0, 0},
        {"arrow and letter the same way", {Key::Right, Key::D}, 1, 0},
        {"diagonal", {Key::Up, Key::A}, -1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new Input for each case, so that no held key reaches the next one.
        Input input;
        for (Key key : k.held)
            input.pressKey(key);
        // The press has been reported, but an axis changes only in beginFrame(); that way all
        // readers within a frame see the same value.
        EXPECT_EQ(input.getAxis("Horizontal"), 0.0f) << "nothing before the input step";
        input.beginFrame();
        EXPECT_EQ(input.getAxis("Horizontal"), k.horizontal);
        EXPECT_EQ(input.getAxis("Vertical"), k.vertical);
        // No key is reported again here: a key counts as held until its release arrives.
        input.beginFrame();
        EXPECT_EQ(input.getAxis("Horizontal"), k.horizontal) << "held keys keep the value";
        for (Key key : k.held)
            input.releaseKey(key);
        input.beginFrame();
        EXPECT_EQ(input.getAxis("Horizontal"), 0.0f) << "released: back to rest at once";
        EXPECT_EQ(input.getAxis("Vertical"), 0.0f);
    }
}

TEST(InputAxis, DeviceValueStaysUntilChangedAndTheLargerSourceWins)
{
    struct Case {
        // Compared with the keys by distance from rest: 0.4 against Left gives -1, because the
        // key's full value is larger. At equal size, as with -1 against Right, the key decides.
        float device;
        std::vector<Key> held;
        float expected;
    };
    const Case cases[] = {
        {0.4f, {}, 0.4f},
        {-0.7f, {}, -0.7f},
        {2.5f, {}, 1.0f}, // kept within -1..1
        {0.4f, {Key::Left}, -1.0f},
        {-1.0f, {Key::Right}, 1.0f}, // a tie goes to the keys
    };
    for (const Case& k : cases) {
        Input input;
        input.setAxis("Horizontal", k.device);
        for (Key key : k.held)
            input.pressKey(key);
        // Two input steps after a single report show that the device's value is kept and does not
        // fall back to 0.
        input.beginFrame();
        input.beginFrame();
        EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), k.expected) << k.device;
    }

    Input input;
    input.setAxis("Throttle", 0.5f);
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.getAxis("Throttle"), 0.5f) << "a device axis needs no keys";
    // Since the last value stays, a device at rest has to report 0 itself.
    input.setAxis("Throttle", 0.0f);
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.getAxis("Throttle"), 0.0f);
}

TEST(InputButton, DownOncePerPressUpOncePerRelease)
{
    struct Frame {
        std::vector<std::pair<Key, bool>> events; // key, pressed
        // What the frame must show after its events; down and up are true only in the frame of the
        // change.
        bool held, down, up;
    };
    struct Case {
        const char* name;
        const char* button;
        Key key;
        std::vector<Frame> frames;
    };
    // A key makes at most one change per frame, and the rest wait. Two taps in one frame hold four
    // events: down shows in frame 1, up in frame 2, down in frame 3 and up in frame 4. Were they
    // merged into one final state, a quick tap would be lost. Repeated presses of a key already
    // held add nothing to the queue.
    const Case cases[] = {
        {"press, hold, release", "Punch", Key::J,
         {{{{Key::J, true}}, true, true, false},
          {{}, true, false, false},
          {{}, true, false, false},
          {{{Key::J, false}}, false, false, true},
          {{}, false, false, false}}},
        {"press and release within one frame: held for a frame, released in the next", "Kick", Key::K,
         {{{{Key::K, true}, {Key::K, false}}, true, true, false},
          {{}, false, false, true},
          {{}, false, false, false}}},
        {"two taps within one frame are two presses", "Punch", Key::J,
         {{{{Key::J, true}, {Key::J, false}, {Key::J, true}, {Key::J, false}}, true, true, false},
          {{}, false, false, true},
          {{}, true, true, false},
          {{}, false, false, true},
          {{}, false, false, false}}},
        {"a tap reported with the next frame's events keeps their order", "Kick", Key::K,
         {{{{Key::K, true}, {Key::K, false}}, true, true, false},
          {{{Key::K, true}}, false, false, true},
          {{}, true, true, false}}},
        {"key repeat while held", "Punch", Key::J,
         {{{{Key::J, true}}, true, true, false},
          {{{Key::J, true}, {Key::J, true}}, true, false, false},
          {{{Key::J, false}}, false, false, true}}},
        {"released and pressed again within one frame", "Kick", Key::K,
         {{{{Key::K, true}}, true, true, false},
          {{{Key::K, false}, {Key::K, true}}, false, false, true},
          {{}, true, true, false}}},
        {"another key", "Punch", Key::J, {{{{Key::K, true}}, false, false, false}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Input input;
        int n = 0;
        for (const Frame& f : k.frames) {
            SCOPED_TRACE(n++);
            // Order matters: released then pressed is a different history from pressed then
            // released, even within one frame.
            for (const auto& [key, pressed] : f.events)
                pressed ? input.pressKey(key) : input.releaseKey(key);
            input.beginFrame();
            EXPECT_EQ(input.getButton(k.button), f.held);
            EXPECT_EQ(input.getButtonDown(k.button), f.down);
            EXPECT_EQ(input.getButtonUp(k.button), f.up);
            // The named button and its key must agree, so both are held to the same three values.
            // In the "another key" case K goes down and neither "Punch" nor J may react.
            EXPECT_EQ(input.getKey(k.key), f.held);
            EXPECT_EQ(input.getKeyDown(k.key), f.down);
            EXPECT_EQ(input.getKeyUp(k.key), f.up);
        }
    }
}

// Whether any named button changed this frame: the frames of a press and of a release
// only, never a held or an idle one.
TEST(InputButton, AnyButtonDownOrUpOnlyOnTheFramesOfAChange)
{
    struct Frame {
        std::vector<std::pair<Key, bool>> events; // key, pressed
        bool changed;
    };
    // K going down while J is held still counts, because the question is asked of each button by
    // itself. A release and a press of K in one frame give two changed frames in a row, as the
    // press waits for the next.
    const std::vector<Frame> frames = {
        {{}, false},
        {{{Key::J, true}}, true},
        {{}, false},
        {{{Key::K, true}}, true},
        {{{Key::J, false}}, true},
        {{{Key::K, false}, {Key::K, true}}, true},
        {{}, true},
        {{{Key::K, false}}, true},
        {{}, false},
    };
    // One Input runs through all rows, so a row's answer depends on the rows before it.
    Input input;
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(n++);
        for (const auto& [key, pressed] : f.events)
            pressed ? input.pressKey(key) : input.releaseKey(key);
        input.beginFrame();
        EXPECT_EQ(input.anyButtonDownOrUp(), f.changed);
    }
}

TEST(InputButton, ContentCanBindMoreKeysAndNames)
{
    Input input;
    // Names are not checked when read: an unbound button or axis is simply at rest, and
    // hasButton() is the way to tell that apart from one not pressed.
    EXPECT_FALSE(input.hasButton("Taunt"));
    EXPECT_FALSE(input.getButton("Taunt")) << "an unknown name reads false";
    EXPECT_EQ(input.getAxis("Sideways"), 0.0f);

    input.bindButton("Taunt", {Key::L, Key::Space});
    input.pressKey(Key::L);
    input.beginFrame();
    // Space goes down before L comes up, both for the same frame, so at least one of the button's
    // keys is held throughout.
    input.pressKey(Key::Space);
    input.releaseKey(Key::L);
    input.beginFrame();
    EXPECT_TRUE(input.getButton("Taunt")) << "still held through the other key";

    // Binding a name again replaces its keys instead of adding to them.
    input.bindButton("Punch", {Key::Enter});
    input.pressKey(Key::J);
    input.beginFrame();
    EXPECT_FALSE(input.getButtonDown("Punch")) << "rebound: J no longer punches";
}

// Touches across frames: what the backend reported before each input step, and the
// touches the step shows.
TEST(InputTouch, PhasesAcrossFrames)
{
    // Left unscoped so that the tables below can name the actions without a prefix.
    enum Action { Down, Move, Up, Cancel };
    struct Report {
        Action action;
        int id;
        // Stays unset for a cancel, which is reported without a position; the touch then shows the
        // last one it had.
        glm::vec2 at{0.0f};
    };
    struct Seen {
        int id;
        TouchPhase phase;
        glm::vec2 at;
        // Movement since the frame before; zero unless a row says otherwise.
        glm::vec2 delta{0.0f};
    };
    struct Frame {
        std::vector<Report> reports;
        std::vector<Seen> touches;
    };
    using P = TouchPhase;
    // From a to b the movement is (5, 2), the delta expected where a finger moves or lifts at b
    // after resting at a.
    const glm::vec2 a{10, 20}, b{15, 22}, c{40, 40};
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    // A touch shows one phase per frame, and a later report waits if it would hide an earlier one.
    // A tap between two frames is Began, then Ended in the next. When finger 4 lifts and lands
    // again at once, Ended comes first, at the old place, and Began follows a frame later under
    // the same id. An ended or cancelled touch is listed for one frame and then gone.
    const Case cases[] = {
        {"down, hold, move, lift",
         {{{{Down, 0, a}}, {{0, P::Began, a}}},
          {{}, {{0, P::Stationary, a}}},
          {{{Move, 0, b}}, {{0, P::Moved, b, b - a}}},
          {{{Up, 0, b}}, {{0, P::Ended, b}}},
          {{}, {}}}},
        {"lifted where it moved to", {{{{Down, 0, a}}, {{0, P::Began, a}}}, {{{Up, 0, b}}, {{0, P::Ended, b, b - a}}}}},
        {"a tap between two frames is seen in both",
         {{{{Down, 0, a}, {Up, 0, a}}, {{0, P::Began, a}}}, {{}, {{0, P::Ended, a}}}, {{}, {}}}},
        {"cancelled by the system",
         {{{{Down, 0, a}}, {{0, P::Began, a}}}, {{{Cancel, 0}}, {{0, P::Cancelled, a}}}, {{}, {}}}},
        {"two fingers",
         {{{{Down, 0, a}, {Down, 1, c}}, {{0, P::Began, a}, {1, P::Began, c}}},
          {{{Move, 1, b}}, {{0, P::Stationary, a}, {1, P::Moved, b, b - c}}},
          {{{Up, 0, a}}, {{0, P::Ended, a}, {1, P::Stationary, b}}},
          {{}, {{1, P::Stationary, b}}}}},
        {"lifted and put down again between two frames",
         {{{{Down, 4, a}}, {{4, P::Began, a}}},
          {{{Up, 4, a}, {Down, 4, c}}, {{4, P::Ended, a}}},
          {{}, {{4, P::Began, c}}}}},
        {"reports for a finger that is not down", {{{{Move, 2, a}, {Up, 2, a}}, {}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Input input;
        int n = 0;
        for (const Frame& f : k.frames) {
            SCOPED_TRACE(n++);
            for (const Report& r : f.reports) {
                switch (r.action) {
                case Down: input.touchDown(r.id, r.at); break;
                case Move: input.touchMove(r.id, r.at); break;
                case Up: input.touchUp(r.id, r.at); break;
                case Cancel: input.touchCancel(r.id); break;
                }
            }
            input.beginFrame();
            // Stops the test on a wrong count, since the loop below indexes the touches by the
            // expected number.
            ASSERT_EQ(input.touchCount(), static_cast<int>(f.touches.size()));
            for (std::size_t i = 0; i < f.touches.size(); ++i) {
                const Touch& t = input.touch(static_cast<int>(i));
                EXPECT_EQ(t.id, f.touches[i].id);
                EXPECT_EQ(t.phase, f.touches[i].phase);
                EXPECT_EQ(t.position, f.touches[i].at);
                EXPECT_EQ(t.deltaPosition, f.touches[i].delta);
                // The same element and not a copy, so a lookup by id and a walk over the list
                // cannot disagree.
                EXPECT_EQ(input.findTouch(t.id), &t);
            }
        }
    }
}

// Fingers the backend never lifts (a replay of a broken recording, a lost touch-end): the
// list stays bounded and the newest fingers are the ones held.
TEST(InputTouch, UnreleasedTouchesAreBounded)
{
    Input input;
    constexpr int kFingers = 20000;
    // Ten new fingers arrive before each input step and none is lifted, so the list would grow
    // without end if nothing were pushed out.
    constexpr int kPerFrame = 10;
    std::vector<int> cancelled;
    for (int id = 0; id < kFingers; ++id) {
        input.touchDown(id, glm::vec2(static_cast<float>(id % 1000), 50.0f));
        if ((id + 1) % kPerFrame != 0)
            continue;
        input.beginFrame();
        // Twice the bound, because the touches pushed out are still listed as Cancelled for one
        // frame beside those that are held.
        ASSERT_LE(input.touchCount(), static_cast<int>(2 * Input::kMaxTouches));
        int held = 0;
        for (const Touch& t : input.touches()) {
            held += t.phase != TouchPhase::Cancelled ? 1 : 0;
            if (t.phase == TouchPhase::Cancelled)
                cancelled.push_back(t.id);
            ASSERT_EQ(input.findTouch(t.id), &t);
        }
        ASSERT_LE(held, static_cast<int>(Input::kMaxTouches));
    }
    // Every finger but the last kMaxTouches must have been cancelled, and each just once: a game
    // that tracks ids would otherwise keep a finger that no longer exists.
    ASSERT_EQ(cancelled.size(), static_cast<std::size_t>(kFingers) - Input::kMaxTouches);
    // Ids rise in the order of arrival, so a sorted list means that the oldest went first.
    EXPECT_TRUE(std::is_sorted(cancelled.begin(), cancelled.end())) << "the finger reported longest ago goes first";
    for (int id = kFingers - static_cast<int>(Input::kMaxTouches); id < kFingers; ++id)
        EXPECT_NE(input.findTouch(id), nullptr) << "the newest fingers are held: " << id;
    EXPECT_EQ(input.findTouch(0), nullptr);
}

TEST(InputTouch, MoreFingersThanTheBoundInOneFrameAreIgnored)
{
    Input input;
    // Five over the bound within a single frame. Here the late fingers are turned away; the
    // earlier ones are not cancelled to make room, as happens across frames.
    const int fingers = static_cast<int>(Input::kMaxTouches) + 5;
    for (int id = 0; id < fingers; ++id)
        input.touchDown(id, glm::vec2(1.0f));
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), static_cast<int>(Input::kMaxTouches));
    // The ids start at 0, so the last one accepted is kMaxTouches - 1, which equals fingers - 6.
    EXPECT_EQ(input.touches().back().id, fingers - 6);
    EXPECT_EQ(input.findTouch(fingers - 1), nullptr);
    input.touchUp(fingers - 1, glm::vec2(1.0f)); // the end of an ignored finger is ignored too
    input.touchUp(0, glm::vec2(1.0f));
    input.beginFrame();
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Ended);
    // The lifted finger is still listed in the frame that shows its end, so the count has not
    // dropped yet.
    EXPECT_EQ(input.touchCount(), static_cast<int>(Input::kMaxTouches));
}

TEST(InputTouch, ATouchNotReportedForAMinuteIsCancelled)
{
    Input input;
    input.touchDown(1, glm::vec2(10.0f)); // held still, never reported again
    input.touchDown(2, glm::vec2(20.0f)); // a finger that trembles now and then
    input.beginFrame();
    // The step above showed the touches for the first time. This loop runs kStaleTouchFrames - 1
    // more, the last of which must still hold finger 1; the next step cancels it.
    for (std::uint64_t step = 1; step < Input::kStaleTouchFrames; ++step) {
        // Every 600 frames finger 2 is reported, first at the place it already has, then by turns
        // one unit away and back. The reports are what keep it alive.
        if (step % 600 == 0)
            input.touchMove(2, glm::vec2(20.0f + static_cast<float>(step % 1200 == 0 ? 1 : 0)));
        input.beginFrame();
        ASSERT_NE(input.findTouch(1)->phase, TouchPhase::Cancelled) << step;
    }
    input.beginFrame();
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Cancelled) << "released without a click";
    EXPECT_NE(input.findTouch(2)->phase, TouchPhase::Cancelled);
    // The cancelled touch is shown for one frame and then removed, while finger 2 stays in the
    // list.
    input.beginFrame();
    EXPECT_EQ(input.findTouch(1), nullptr);
    ASSERT_EQ(input.touchCount(), 1);
}

TEST(InputMouse, PrimaryButtonEdgesAndPosition)
{
    Input input;
    input.pressMouse({100, 200});
    input.beginFrame();
    EXPECT_TRUE(input.getMouseButton());
    EXPECT_TRUE(input.getMouseButtonDown());
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 200));
    EXPECT_EQ(input.touchCount(), 0) << "the mouse makes no touches";

    input.moveMouse({130, 190});
    input.beginFrame();
    EXPECT_FALSE(input.getMouseButtonDown());
    // Position minus the one of the frame before: 130 - 100 and 190 - 200.
    EXPECT_EQ(input.mouseDelta(), glm::vec2(30, -10));

    input.releaseMouse({130, 190});
    input.beginFrame();
    EXPECT_FALSE(input.getMouseButton());
    EXPECT_TRUE(input.getMouseButtonUp());
    // The release came at the place the mouse already had, so nothing moved in this frame.
    EXPECT_EQ(input.mouseDelta(), glm::vec2(0, 0));

    // Unlike a key, whose release would wait for the next frame, a mouse click between two frames
    // shows both edges at once and is not held. Code that looks only at getMouseButton() would
    // miss it.
    input.pressMouse({5, 5});
    input.releaseMouse({5, 5});
    input.beginFrame();
    EXPECT_TRUE(input.getMouseButtonDown()) << "a click between two frames";
    EXPECT_TRUE(input.getMouseButtonUp());
    EXPECT_FALSE(input.getMouseButton());
    // Without new reports both edges are gone after one step, so a click is acted on once.
    input.beginFrame();
    EXPECT_FALSE(input.getMouseButtonDown());
    EXPECT_FALSE(input.getMouseButtonUp());
}

} // namespace
} // namespace tb::test
