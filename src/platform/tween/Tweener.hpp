#pragma once

#include "platform/Behaviour.hpp"
#include "platform/tween/Easing.hpp"

#include <cstdint>

namespace tb {

// Moves one value of its object from `from` to `to` over `duration` seconds of game time.
//
// A tweener starts by itself each time it is enabled (when added, when its object becomes
// active, or by `restart`). The motion begins at its first per-frame step, so values set
// right after adding or enabling it in the same frame are the ones it uses; the frame it was
// enabled in adds no time. From, to, duration and easing are read live on every step, so a
// change while it moves bends the motion without restarting it. It lands exactly on `to`
// once `duration` has passed, never earlier, then switches itself off: enable it again (or
// call `restart`) to play it once more. Several tweeners may sit on one object; when two move
// the same value at once, the later in step order wins.
class Tweener : public Behaviour {
public:
    float duration = 1.0f; // seconds of game time
    Easing easing = Easing::Linear;

    // Starts the motion over from `from`, enabling the tweener if it was off.
    void restart();
    // Landed on `to` since it last started.
    bool finished() const { return finished_; }
    // Fraction of `duration` that has passed, before easing.
    float progress() const;

protected:
    void onEnable() override;
    void update() override;

    // The motion has taken its first step since it started.
    bool begun() const { return begun_; }
    // False (with a content error) when the value has nothing to act on.
    virtual bool ready() { return true; }
    // Notes the value the motion starts from (for ends left unset).
    virtual void captureStart() = 0;
    // Sets the value at eased fraction `t`: exactly `from` at 0 and `to` at 1.
    virtual void apply(float t) = 0;

private:
    void reset();

    double elapsed_ = 0.0;
    std::uint64_t startFrame_ = 0;
    bool begun_ = false;
    bool finished_ = false;
};

} // namespace tb
