/*
 * Turns device reports that arrive between ticks into one steady picture of the frame. Backend
 * calls for keys, touches, mouse and axes only append to queues; `beginFrame` drains them, and the
 * getters then read the result unchanged until the next step. Keys are applied before the named
 * map, because axes and buttons are computed from the key arrays. Key and touch reports that would
 * put a second edge into one frame stay queued for the next, in order. Bindings and screen size
 * skip the queues and are stored at once.
 */
#include "platform/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tb {
namespace {

// Until the backend says otherwise, the screen is the reference canvas.
constexpr glm::ivec2 kDefaultScreenPixels{1920, 1080};

// Ended and cancelled touches stay listed for one frame so readers can see them, but they no
// longer count as fingers on the screen.
bool live(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled; }

} // namespace

// The defaults go through the same calls content uses, so binding one of these names later
// replaces its keys rather than adding to them.
Input::Input() : screenSize_(kDefaultScreenPixels)
{
    // The game's map: the fighter's keyboard scheme, then the gamepad's buttons.
    bindAxis("Horizontal", {Key::Left, Key::A, Key::PadLeft}, {Key::Right, Key::D, Key::PadRight});
    bindAxis("Vertical", {Key::Down, Key::S, Key::PadDown}, {Key::Up, Key::W, Key::PadUp});
    bindButton("Punch", {Key::J, Key::PadA});
    bindButton("Kick", {Key::K, Key::PadB});
    bindButton("Block", {Key::L, Key::PadX});
    bindButton("Dodge", {Key::Space, Key::PadY});
    bindButton("Combo", {Key::U, Key::PadLeftShoulder});
    bindButton("Throw", {Key::O, Key::PadRightShoulder});
    bindButton("Hammer", {Key::H, Key::PadRightStick});
    bindButton("Partner", {Key::T, Key::PadLeftStick});
    // Escape is bound to this and to "Back", so one press gives both buttons an edge in the same
    // frame.
    bindButton("Pause", {Key::P, Key::PadStart, Key::Escape});
    // The phone's and the browser's back arrive as Escape.
    bindButton("Back", {Key::Escape});
}

std::vector<Key> Input::axisKeys(std::string_view name, bool positive) const
{
    const AxisState* axis = findAxis(name);
    return axis ? (positive ? axis->positive : axis->negative) : std::vector<Key>{};
}

std::vector<Key> Input::buttonKeys(std::string_view name) const
{
    const ButtonState* button = findButton(name);
    return button ? button->keys : std::vector<Key>{};
}

void Input::pressKey(Key key) { keyEvents_.push_back({key, true}); }

void Input::releaseKey(Key key) { keyEvents_.push_back({key, false}); }

void Input::touchDown(int id, glm::vec2 pixels) { touchReports_.push_back({PointerAction::Down, id, pixels}); }

void Input::touchMove(int id, glm::vec2 pixels) { touchReports_.push_back({PointerAction::Move, id, pixels}); }

void Input::touchUp(int id, glm::vec2 pixels) { touchReports_.push_back({PointerAction::Up, id, pixels}); }

// A cancel carries no position; the zero is never read, and the touch keeps its last place.
void Input::touchCancel(int id) { touchReports_.push_back({PointerAction::Cancel, id, glm::vec2(0.0f)}); }

void Input::moveMouse(glm::vec2 pixels) { mouseReports_.push_back({PointerAction::Move, 0, pixels}); }

void Input::pressMouse(glm::vec2 pixels) { mouseReports_.push_back({PointerAction::Down, 0, pixels}); }

void Input::releaseMouse(glm::vec2 pixels) { mouseReports_.push_back({PointerAction::Up, 0, pixels}); }

void Input::setAxis(std::string_view name, float value)
{
    // The name is copied because the report outlives this call, until the next `beginFrame`.
    axisReports_.push_back({std::string(name), std::clamp(value, -1.0f, 1.0f)});
}

// At least one pixel each way, so a minimised window reporting 0 can't give readers a zero to
// divide by.
void Input::setScreenSize(glm::ivec2 pixels) { screenSize_ = glm::max(pixels, glm::ivec2(1)); }

void Input::bindAxis(std::string_view name, std::vector<Key> negative, std::vector<Key> positive)
{
    AxisState* axis = findAxis(name);
    if (!axis) {
        axes_.push_back(AxisState{std::string(name), {}, {}, 0.0f, 0.0f});
        // Taken after the append, which may move the whole list; for the same reason a pointer
        // from `findAxis` must not be kept across a new binding.
        axis = &axes_.back();
    }
    axis->negative = std::move(negative);
    axis->positive = std::move(positive);
}

void Input::bindButton(std::string_view name, std::vector<Key> keys)
{
    ButtonState* button = findButton(name);
    if (!button) {
        buttons_.push_back(ButtonState{std::string(name), {}, false, false, false});
        button = &buttons_.back();
    }
    // Only the keys change here; held, down and up keep their values until the next `beginFrame`.
    button->keys = std::move(keys);
}

Input::AxisState* Input::findAxis(std::string_view name)
{
    auto it = std::find_if(axes_.begin(), axes_.end(), [&](const AxisState& a) { return a.name == name; });
    return it == axes_.end() ? nullptr : &*it;
}

const Input::AxisState* Input::findAxis(std::string_view name) const
{
    // Dropping const is harmless here, since the lookup changes nothing; it saves a second copy of
    // the search.
    return const_cast<Input*>(this)->findAxis(name);
}

Input::ButtonState* Input::findButton(std::string_view name)
{
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](const ButtonState& b) { return b.name == name; });
    return it == buttons_.end() ? nullptr : &*it;
}

const Input::ButtonState* Input::findButton(std::string_view name) const
{
    return const_cast<Input*>(this)->findButton(name);
}

float Input::getAxis(std::string_view name) const
{
    const AxisState* axis = findAxis(name);
    return axis ? axis->value : 0.0f;
}

bool Input::getButton(std::string_view name) const
{
    const ButtonState* button = findButton(name);
    return button && button->held;
}

bool Input::getButtonDown(std::string_view name) const
{
    const ButtonState* button = findButton(name);
    return button && button->down;
}

bool Input::getButtonUp(std::string_view name) const
{
    const ButtonState* button = findButton(name);
    return button && button->up;
}

bool Input::anyButtonDownOrUp() const
{
    return std::any_of(buttons_.begin(), buttons_.end(), [](const ButtonState& b) { return b.down || b.up; });
}

const Touch* Input::findTouch(int id) const { return const_cast<Input*>(this)->touchById(id); }

Touch* Input::touchById(int id)
{
    const auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    return it == touches_.end() ? nullptr : &*it;
}

bool Input::makeRoomForTouch()
{
    std::size_t held = 0;
    // The list's size stands for "none found", as no index can equal it.
    std::size_t stalest = touches_.size();
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (!live(touches_[i]))
            continue;
        ++held;
        // A touch that began this frame is passed over, so its beginning is still seen. On equal
        // report steps the earlier touch is chosen.
        if (touches_[i].phase != TouchPhase::Began &&
            (stalest == touches_.size() || touchReported_[i] < touchReported_[stalest]))
            stalest = i;
    }
    if (held < kMaxTouches)
        return true;
    if (stalest == touches_.size())
        return false;
    // The cancelled touch stays listed until the next step, so the list can run past
    // `kMaxTouches`: with 32 held, a new one makes 33 entries, 32 of them live.
    touches_[stalest].phase = TouchPhase::Cancelled;
    return true;
}

bool Input::anyHeld(const std::vector<Key>& keys) const
{
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return held_[index(k)]; });
}

void Input::beginFrame()
{
    applyKeys();
    applyTouches();
    applyMouse();
    applyMap();
    // Reads the report and clears it in one go, so the flag lasts a single frame.
    wentOutOfSight_ = std::exchange(outOfSightReported_, false);
}

void Input::applyKeys()
{
    down_.fill(false);
    up_.fill(false);
    // A key gets one press or one release per frame; whatever the backend reported for it
    // after that waits for the next frame, in order. So a key that went down and up between
    // two ticks is held for one frame and every reader of held keys or edges sees the press.
    std::array<bool, kKeys> waiting{};
    std::size_t kept = 0; // the waiting events move to the front, in order
    for (const KeyEvent& e : keyEvents_) {
        const std::size_t k = index(e.key);
        // A repeat can be judged only while nothing waits for this key, because `held_` doesn't
        // yet reflect the waiting events. Press, release, press in one tick becomes down, up and
        // down over three frames.
        if (!waiting[k] && e.pressed == held_[k])
            continue; // a repeat of the key's state: no edge
        if (waiting[k] || down_[k] || up_[k]) {
            waiting[k] = true;
            // Writing into the list being read is fine: `kept` never passes the event at hand.
            keyEvents_[kept++] = e;
            continue;
        }
        (e.pressed ? down_ : up_)[k] = true;
        held_[k] = e.pressed;
    }
    keyEvents_.resize(kept);
}

void Input::applyTouches()
{
    // Counts input steps rather than seconds, so the age of a touch doesn't depend on a clock.
    ++touchStep_;
    // Ended and cancelled touches leave; the rest keep their order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (!live(touches_[i]))
            continue;
        // Both lists are compacted with the same index; if they slipped apart, a touch would be
        // judged by another finger's last report.
        touches_[kept] = touches_[i];
        touchReported_[kept] = touchReported_[i];
        ++kept;
    }
    touches_.resize(kept);
    touchReported_.resize(kept);
    previousPositions_.clear();
    for (Touch& t : touches_) {
        // Taken after the ended touches have left and before any report is applied, so entry i
        // belongs to touch i, and touches added later lie beyond the end of this list.
        previousPositions_.push_back(t.position);
        t.phase = TouchPhase::Stationary;
    }

    // A finger gets one beginning or one end per frame; whatever the backend reported for
    // it after that waits for the next frame, in order.
    laterReports_.clear();
    waitingIds_.clear();
    const auto waiting = [&](int id) { return std::find(waitingIds_.begin(), waitingIds_.end(), id) != waitingIds_.end(); };
    for (const PointerReport& r : touchReports_) {
        if (waiting(r.id)) {
            laterReports_.push_back(r);
            continue;
        }
        Touch* t = touchById(r.id);
        // Touches that ended in earlier steps are already gone, so one that isn't live here must
        // have ended during this step.
        const bool endsThisFrame = t && !live(*t);
        const bool beganThisFrame = t && t->phase == TouchPhase::Began;
        // Any report counts as a sign of life, even one that doesn't move the finger. The index
        // comes from the pointer, so this has to happen before an append can move the list.
        if (t && !endsThisFrame)
            touchReported_[static_cast<std::size_t>(t - touches_.data())] = touchStep_;
        switch (r.action) {
        case PointerAction::Down:
            if (!t) {
                // Without room the down is dropped, not queued; later moves and the up for that id
                // find no touch and are ignored.
                if (!makeRoomForTouch())
                    break;
                touches_.push_back(Touch{r.id, r.position, glm::vec2(0.0f), TouchPhase::Began});
                touchReported_.push_back(touchStep_);
            } else if (endsThisFrame) {
                // The id's ended entry is still listed, and a second entry with the same id would
                // be hidden from lookups. The new down waits until the old entry has left.
                waitingIds_.push_back(r.id);
                laterReports_.push_back(r);
            } else
                t->position = r.position; // a repeated down of a finger that is down: a move
            break;
        case PointerAction::Move:
            if (t && !endsThisFrame)
                t->position = r.position;
            break;
        case PointerAction::Up:
        case PointerAction::Cancel:
            if (!t || endsThisFrame)
                break;
            if (beganThisFrame) {
                // A tap within one tick: the beginning shows now and the end next frame. Marking
                // the id also holds back its later reports, so they can't overtake this one.
                waitingIds_.push_back(r.id);
                laterReports_.push_back(r);
            } else if (r.action == PointerAction::Up) {
                // The lift's own position is taken, so the last stretch of a swipe is part of the
                // final delta.
                t->position = r.position;
                t->phase = TouchPhase::Ended;
            } else
                t->phase = TouchPhase::Cancelled;
            break;
        }
    }
    // The waiting reports become the next step's queue, ahead of anything the backend adds; the
    // spent list is cleared at the next step and keeps its memory.
    std::swap(touchReports_, laterReports_);

    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        // A touch last reported at step 100 is cancelled at step 3700. This runs after the
        // reports, so one arriving in that very step saves it.
        if (t.phase == TouchPhase::Stationary && touchStep_ - touchReported_[i] >= kStaleTouchFrames)
            t.phase = TouchPhase::Cancelled;
        // Began this step, so there is no earlier position to measure from and the delta stays
        // zero.
        if (i >= previousPositions_.size())
            continue;
        t.deltaPosition = t.position - previousPositions_[i];
        // Judged by the net change, so a finger that moves away and back within one tick stays
        // Stationary. Other phases are left alone, so an ended touch isn't turned into a moved
        // one.
        if (t.phase == TouchPhase::Stationary && t.deltaPosition != glm::vec2(0.0f))
            t.phase = TouchPhase::Moved;
    }
}

void Input::applyMouse()
{
    const glm::vec2 before = mousePosition_;
    mouseDown_ = false;
    mouseUp_ = false;
    for (const PointerReport& r : mouseReports_) {
        mousePosition_ = r.position;
        // Repeats of the current state give no edge but still move the pointer. The whole queue is
        // applied at once, so a press and release in one tick set both edges and leave the button
        // not held.
        if (r.action == PointerAction::Down && !mouseHeld_) {
            mouseHeld_ = true;
            mouseDown_ = true;
        } else if (r.action == PointerAction::Up && mouseHeld_) {
            mouseHeld_ = false;
            mouseUp_ = true;
        }
    }
    mouseReports_.clear();
    mouseDelta_ = mousePosition_ - before;
}

void Input::applyMap()
{
    for (const AxisReport& r : axisReports_) {
        AxisState* axis = findAxis(r.name);
        if (!axis) {
            // An unknown name gets an axis without keys, driven by the device alone; keys can be
            // bound to it later without losing the device's value.
            axes_.push_back(AxisState{r.name, {}, {}, 0.0f, 0.0f});
            axis = &axes_.back();
        }
        axis->device = r.value;
    }
    axisReports_.clear();

    for (AxisState& a : axes_) {
        // Opposite directions held together cancel to 0, which lets a stick value through.
        const float keys = (anyHeld(a.positive) ? 1.0f : 0.0f) - (anyHeld(a.negative) ? 1.0f : 0.0f);
        // Compared by size, ignoring sign: a stick at -0.6 with no keys gives -0.6, while a stick
        // at 0.3 against a held negative key gives -1. A tie goes to the keys.
        a.value = std::abs(a.device) > std::abs(keys) ? a.device : keys;
    }
    for (ButtonState& b : buttons_) {
        b.held = anyHeld(b.keys);
        // Edges are taken key by key, not from a change in `held`: with two keys bound, pressing
        // the second while the first is held is a new down, and letting one go sets `up` while the
        // button is still held.
        b.down = std::any_of(b.keys.begin(), b.keys.end(), [&](Key k) { return down_[index(k)]; });
        b.up = std::any_of(b.keys.begin(), b.keys.end(), [&](Key k) { return up_[index(k)]; });
    }
}

} // namespace tb
