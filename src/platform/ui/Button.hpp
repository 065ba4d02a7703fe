#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Operations.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/Selectable.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tb {

// What a binding hands its operation: nothing, or one int, float or string. Written as the
// plain value (`1`, `0.5f`, `"Easy"`); it must match the kind the operation takes.
struct CallArg {
    ArgKind kind = ArgKind::None;
    OpArg value;

    CallArg() = default;
    CallArg(int v) : kind(ArgKind::Int), value(OpArg::ofInt(v)) {}
    CallArg(float v) : kind(ArgKind::Float), value(OpArg::ofFloat(v)) {}
    CallArg(std::string v) : kind(ArgKind::String), value(OpArg::ofString(std::move(v))) {}
    CallArg(const char* v) : CallArg(std::string(v)) {}
};

// One bound call: a named operation of a behaviour, resolved when bound.
struct ButtonCall {
    Ref<Behaviour> target;
    const Operation* operation = nullptr;
    OpArg arg;
};

// A button: its press calls run when a pointer presses it, its release calls when that
// pointer lifts (wherever it is), its click calls after the release when the pointer is
// still over the button. A screen takes one click a frame, by finger or key: the first
// acts, and a second tap in the same frame (another finger, a key) would act on what the
// first one changed, which the player has not seen, so it does nothing. Names are resolved when bound: an operation the target lacks, an
// empty target or an argument of the wrong kind is a content error and binds nothing. A
// target gone by the time of the press is skipped.
class Button : public Selectable {
public:
    void onPress(Ref<Behaviour> target, std::string_view operation, CallArg arg = {});
    void onRelease(Ref<Behaviour> target, std::string_view operation, CallArg arg = {});
    void onClick(Ref<Behaviour> target, std::string_view operation, CallArg arg = {});
    // Run when a finger or a key presses the button while it cannot act (not interactable,
    // or, for a key, hidden): the place to say why.
    void onRefused(Ref<Behaviour> target, std::string_view operation, CallArg arg = {});

    // A key held for this button works it as a finger would: the press calls, then on the
    // key's release the release calls and (unless the key was taken away) the click calls.
    void pressByKey() { run(press_); }
    void releaseByKey(bool click)
    {
        run(release_);
        if (click)
            this->click();
    }

    void refuseByKey() { run(refused_); }

    const std::vector<ButtonCall>& pressCalls() const { return press_; }
    const std::vector<ButtonCall>& releaseCalls() const { return release_; }
    const std::vector<ButtonCall>& clickCalls() const { return click_; }

protected:
    void pressed(const PointerEvent&) override { run(press_); }
    void released(const PointerEvent&) override { run(release_); }
    void clicked(const PointerEvent&) override { click(); }
    void refused(const PointerEvent&) override { run(refused_); }

private:
    // The click calls, when this is the screen's first click of the frame (see
    // EventSystem::takeClick).
    void click();
    void bind(std::vector<ButtonCall>& calls, Ref<Behaviour> target, std::string_view operation, CallArg arg);
    static void run(const std::vector<ButtonCall>& calls);

    std::vector<ButtonCall> press_;
    std::vector<ButtonCall> release_;
    std::vector<ButtonCall> click_;
    std::vector<ButtonCall> refused_;
};

} // namespace tb
