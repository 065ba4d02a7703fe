#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiFixture.hpp"

#include <functional>

namespace tb::test {
namespace {

TEST_F(UiFixture, SliderValueStaysInItsRange)
{
    struct Case {
        float min, max;
        bool whole;
        float set;
        float value, normalized;
    };
    // Whole numbers round to the nearest, so 3.6 becomes 4, or 0.4 of the range 0 to 10. The empty
    // range reads as 0 where a plain division would be by zero.
    const Case cases[] = {
        {0, 100, false, 42.5f, 42.5f, 0.425f},
        {0, 100, false, 130, 100, 1},
        {0, 100, false, -4, 0, 0},
        {0, 10, true, 3.6f, 4, 0.4f},
        {-1, 1, false, 0, 0, 0.5f},
        {5, 5, false, 9, 5, 0}, // an empty range
    };
    Slider& bar = make("Bar").add<Slider>();
    for (const Case& k : cases) {
        // One slider serves every case, so the minimum can briefly exceed the old maximum, as in
        // going from -1..1 to 5..5. setValue comes last to be judged against the finished range.
        bar.setWholeNumbers(k.whole);
        bar.setMinValue(k.min);
        bar.setMaxValue(k.max);
        bar.setValue(k.set);
        EXPECT_FLOAT_EQ(bar.value(), k.value) << k.set;
        EXPECT_FLOAT_EQ(bar.normalizedValue(), k.normalized) << k.set;
    }

    // Changing the range or the rounding brings the value back in.
    bar.setWholeNumbers(false);
    bar.setMinValue(0);
    bar.setMaxValue(100);
    bar.setValue(80.4f);
    bar.setMaxValue(50);
    EXPECT_FLOAT_EQ(bar.value(), 50);
    bar.setValue(7.4f);
    bar.setWholeNumbers(true);
    EXPECT_FLOAT_EQ(bar.value(), 7);
}

TEST_F(UiFixture, ScrollbarAndFillAmountStayWithinZeroAndOne)
{
    Object& o = make("Widgets");
    Scrollbar& list = o.add<Scrollbar>();
    Image& gauge = o.add<Image>();
    list.setValue(1.5f);
    list.setSize(-0.1f);
    EXPECT_FLOAT_EQ(list.value(), 1);
    EXPECT_FLOAT_EQ(list.size(), 0);
    gauge.setFillAmount(gauge.fillAmount() - 1.1f); // the last hit lowers it past empty
    EXPECT_FLOAT_EQ(gauge.fillAmount(), 0);
    gauge.setFillAmount(3);
    EXPECT_FLOAT_EQ(gauge.fillAmount(), 1);
}

TEST_F(UiFixture, SliderAndScrollbarFollowTheFinger)
{
    // Both 500 units wide from x = 100; the scroll handle is a fifth of the bar.
    Slider& bar = widget("Bar", {100, 0}, {500, 50}).add<Slider>();
    bar.setMaxValue(100);
    Scrollbar& list = widget("List", {100, 100}, {500, 50}).add<Scrollbar>();
    list.setSize(0.2f);

    struct Case {
        float y;
        std::function<float()> value;
        bool interactable;
        std::vector<float> xs; // press at the first, then drag through the rest
        float expected;
    };
    const Case cases[] = {
        {25, [&] { return bar.value(); }, true, {225}, 25},
        {25, [&] { return bar.value(); }, true, {225, 475}, 75},
        {25, [&] { return bar.value(); }, true, {225, 900}, 100}, // dragged past its end
        {25, [&] { return bar.value(); }, false, {350, 500}, 100}, // not interactable: unchanged
        {125, [&] { return list.value(); }, true, {350}, 0.5f},
        {125, [&] { return list.value(); }, true, {350, 150}, 0},
        {125, [&] { return list.value(); }, true, {350, 550}, 1},
    };
    for (const Case& k : cases) {
        bar.interactable = list.interactable = k.interactable;
        down(0, {k.xs[0], k.y});
        for (std::size_t i = 1; i < k.xs.size(); ++i)
            move(0, {k.xs[i], k.y});
        up(0, {k.xs.back(), k.y});
        EXPECT_FLOAT_EQ(k.value(), k.expected) << k.y << " " << k.xs.back();
    }

    // Carried from its value: a press anywhere on the bar changes nothing, a drag moves the
    // value by the distance dragged (500 units are the whole range).
    bar.interactable = true;
    bar.dragsFromValue = true;
    struct Carried {
        float from;
        std::vector<float> xs;
        float expected;
    };
    const Carried carried[] = {
        {40, {450}, 40}, {40, {150, 250}, 60}, {40, {450, 350}, 20}, {80, {300, 900}, 100}, {10, {500, 100}, 0},
    };
    for (const Carried& k : carried) {
        bar.setValue(k.from);
        down(0, {k.xs[0], 25});
        for (std::size_t i = 1; i < k.xs.size(); ++i)
            move(0, {k.xs[i], 25});
        up(0, {k.xs.back(), 25});
        EXPECT_FLOAT_EQ(bar.value(), k.expected) << k.from << " " << k.xs.front() << " " << k.xs.back();
    }
}

} // namespace
} // namespace tb::test
