#pragma once

#include "platform/input/Key.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// Insets from the screen's edges, in pixels, that controls keep clear of.
struct SafeArea {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen this frame. Positions are screen pixels with the origin at the
// bottom-left corner and y up, so a finger pushed up moves like the "Vertical" axis.
struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// What the player's devices say this frame. Backends (and tests) report events between
// ticks; the frame's input step (`beginFrame`) turns them into held state and this frame's
// edges, so every reader within a frame sees the same values.
//
// - Keys: held, and down/up this frame. A key has at most one edge a frame: a press and
//   release between two ticks is down (and held) in one frame and up in the next, as a tap
//   on the screen is, so a reader of held keys sees it as well as a reader of edges; a press
//   of a key already held is no new down.
// - Named buttons: held/down/up of any of their keys.
// - Named axes, -1..1: the negative keys give -1, the positive +1, both or neither 0. Axes
//   are raw, not smoothed: the fighter reads them at its fixed step and hands them straight
//   to its locomotion blend, as it does with the joystick's direction, so keyboard and stick
//   steer alike. A device value (gamepad stick, `setAxis`) stays until changed; the larger
//   of the keys' value and the device's wins.
// - Touches, in the order they began. A touch that begins and ends between two ticks shows
//   as Began in one frame and Ended in the next, so no press goes unseen; an ended or
//   cancelled touch is gone the frame after. Touch ids are non-negative. The list is
//   bounded, as no hand has more fingers and no finger rests without a tremor: a touch not
//   reported for `kStaleTouchFrames` input steps is cancelled, and a new touch beyond
//   `kMaxTouches` cancels the one reported longest ago (or, when every one began this frame,
//   is ignored). Finding a touch by id looks through those few; a held finger or a tap
//   takes nothing from the heap once the lists have room for the most fingers yet.
// - The primary mouse button (held, down/up edges like a key) and the mouse position, in
//   the same pixels as touches. Touches do not move the mouse, nor the mouse make touches.
// - Screen size in pixels, set by the backend when the window or phone screen changes.
// - Device facts the game decides from (the fight's control scheme, where controls may sit):
//   whether a touch screen is present, and the safe area, the insets in pixels along each
//   edge that a notch or rounded corners keep from the player's fingers.
//
// Unknown axis and button names read 0 and false.
class Input {
public:
    // The most touches held at once (phones track ten fingers).
    static constexpr std::size_t kMaxTouches = 32;
    // Input steps without a report after which a held touch counts as lost: a minute at 60
    // frames a second.
    static constexpr std::uint64_t kStaleTouchFrames = 3600;

    Input();

    // Backends.
    void pressKey(Key key);
    void releaseKey(Key key);
    void touchDown(int id, glm::vec2 pixels);
    void touchMove(int id, glm::vec2 pixels);
    void touchUp(int id, glm::vec2 pixels);
    void touchCancel(int id);
    void moveMouse(glm::vec2 pixels);
    void pressMouse(glm::vec2 pixels);
    void releaseMouse(glm::vec2 pixels);
    void setAxis(std::string_view name, float value);
    void setScreenSize(glm::ivec2 pixels);
    void setTouchScreen(bool present) { touchScreen_ = present; }
    void setSafeArea(SafeArea insets) { safeArea_ = insets; }
    // The game went out of sight (a hidden browser tab): seen as wentOutOfSight() in the next frame.
    void reportOutOfSight() { outOfSightReported_ = true; }

    // The input map: content may add or replace names; the defaults are the game's (the
    // keyboard's keys and the gamepad's buttons, the pad's stick reported as the axes).
    void bindAxis(std::string_view name, std::vector<Key> negative, std::vector<Key> positive);
    void bindButton(std::string_view name, std::vector<Key> keys);
    bool hasAxis(std::string_view name) const { return findAxis(name) != nullptr; }
    bool hasButton(std::string_view name) const { return findButton(name) != nullptr; }
    // The keys bound to a name, in the order bound; none for an unknown name.
    std::vector<Key> axisKeys(std::string_view name, bool positive) const;
    std::vector<Key> buttonKeys(std::string_view name) const;

    bool getKey(Key key) const { return held_[index(key)]; }
    bool getKeyDown(Key key) const { return down_[index(key)]; }
    bool getKeyUp(Key key) const { return up_[index(key)]; }

    float getAxis(std::string_view name) const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    // Whether any named button went down or up this frame (spares a pass over many names
    // when nothing changed).
    bool anyButtonDownOrUp() const;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* findTouch(int id) const;

    bool getMouseButton() const { return mouseHeld_; }
    bool getMouseButtonDown() const { return mouseDown_; }
    bool getMouseButtonUp() const { return mouseUp_; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; }

    glm::ivec2 screenSize() const { return screenSize_; }
    bool hasTouchScreen() const { return touchScreen_; }
    SafeArea safeArea() const { return safeArea_; }
    // True for the one frame after the game was out of sight.
    bool wentOutOfSight() const { return wentOutOfSight_; }

    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    // The frame's input step.
    void beginFrame();

private:
    static constexpr std::size_t kKeys = kKeyCount;
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    struct KeyEvent {
        Key key = Key::Escape;
        bool pressed = false;
    };
    enum class PointerAction { Down, Move, Up, Cancel };
    struct PointerReport {
        PointerAction action = PointerAction::Move;
        int id = 0;
        glm::vec2 position{0.0f};
    };
    struct AxisState {
        std::string name;
        std::vector<Key> negative;
        std::vector<Key> positive;
        float device = 0.0f;
        float value = 0.0f;
    };
    struct ButtonState {
        std::string name;
        std::vector<Key> keys;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct AxisReport {
        std::string name;
        float value = 0.0f;
    };

    AxisState* findAxis(std::string_view name);
    const AxisState* findAxis(std::string_view name) const;
    ButtonState* findButton(std::string_view name);
    const ButtonState* findButton(std::string_view name) const;
    bool anyHeld(const std::vector<Key>& keys) const;
    Touch* touchById(int id);
    // Room for one more touch: true when there is (cancelling the stalest one if the list is
    // full), false when every held touch began this frame.
    bool makeRoomForTouch();
    void applyKeys();
    void applyTouches();
    void applyMouse();
    void applyMap();

    std::vector<KeyEvent> keyEvents_;
    std::vector<PointerReport> touchReports_;
    std::vector<PointerReport> mouseReports_;
    std::vector<AxisReport> axisReports_;

    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::vector<AxisState> axes_;
    std::vector<ButtonState> buttons_;
    std::vector<Touch> touches_;
    std::vector<std::uint64_t> touchReported_; // beside touches_: the input step of each one's last report
    // The input step's working lists, kept so that a held finger allocates nothing.
    std::vector<glm::vec2> previousPositions_;    // beside touches_: where each was before the step
    std::vector<PointerReport> laterReports_;     // reports waiting for the next step
    std::vector<int> waitingIds_;                 // fingers whose reports wait
    std::uint64_t touchStep_ = 0;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    bool mouseHeld_ = false;
    bool mouseDown_ = false;
    bool mouseUp_ = false;
    glm::ivec2 screenSize_{0, 0};
    bool touchScreen_ = false;
    bool outOfSightReported_ = false;
    bool wentOutOfSight_ = false;
    SafeArea safeArea_;
    bool cursorVisible_ = true;
};

} // namespace tb
