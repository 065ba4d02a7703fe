#pragma once

#include "platform/tween/Tweener.hpp"

#include <optional>

namespace tb {

// A tweener of one value of type V (a number or a glm vector), interpolated straight between
// its ends. An end left unset is the value the object had when the motion began, so a
// tweener given only `to` glides from wherever the value stands, and one given neither
// leaves it where it is.
template <class V>
class ValueTweener : public Tweener {
public:
    V from() const { return from_ ? *from_ : startValue(); }
    V to() const { return to_ ? *to_ : startValue(); }
    void setFrom(const V& value) { from_ = value; }
    void setTo(const V& value) { to_ = value; }

protected:
    virtual V read() const = 0;
    virtual void write(const V& value) = 0;

    void captureStart() override { start_ = read(); }
    void apply(float t) override
    {
        const V a = from();
        const V b = to();
        write(t <= 0.0f ? a : t >= 1.0f ? b : a + (b - a) * t);
    }

private:
    V startValue() const { return begun() ? start_ : read(); }

    std::optional<V> from_;
    std::optional<V> to_;
    V start_{};
};

} // namespace tb
