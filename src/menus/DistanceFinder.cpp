/*
 * Scales a card by its distance from a middle object and eases a scroll bar toward it when a press
 * ends nearby. Each frame update sorts the distance from screenPoint into a band, and settle eases
 * the scale with that band's own timer. In the nearest band snapTarget supplies the scroll value
 * for SnapTo, and a new press stops the running routines.
 */
#include "menus/DistanceFinder.hpp"

#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

#include <algorithm>
#include <array>

namespace tb {
namespace {

constexpr float kScreenWidthShare = 1.0f / 6.0f; // of the screen width, for one distance band
constexpr float kNearScale = 1.0f;               // within one band of the middle
constexpr float kSecondBandScale = 0.9f;
constexpr float kThirdBandScale = 0.76f;
constexpr float kFarScale = 0.7f;
constexpr float kSnapSeconds = 1.0f; // of game time, per snap

// Shares its index with kCardTags, so both must keep the same order: tag "4" is index 3 and gives
// 0.34.
constexpr std::array<float, 10> kSnapValues{0.0f, 0.115f, 0.23f, 0.34f, 0.45f, 0.56f, 0.67f, 0.78f, 0.89f, 1.0f};
constexpr std::array<std::string_view, 10> kCardTags{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

bool firstTouchEnded(const Input& input)
{
    return input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Ended;
}

bool firstTouchBegan(const Input& input)
{
    return input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Began;
}

} // namespace

std::optional<float> DistanceFinder::snapTarget(std::string_view tag)
{
    for (std::size_t i = 0; i < kCardTags.size(); ++i)
        if (kCardTags[i] == tag)
            return kSnapValues[i];
    return std::nullopt;
}

// The two branches return different units, so compare two canvas objects or two others, not one of
// each.
glm::vec3 DistanceFinder::screenPoint(const Object& object)
{
    if (!object.getInParent<Canvas>())
        return object.transform().position();
    const Placement p = RectTransform::placementOf(object);
    const auto* rect = object.get<RectTransform>();
    const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
    const glm::vec2 point = p.toCanvas(p.local.min + p.local.size() * pivot);
    return glm::vec3(Canvas::toPixels(point, object.world().input().screenSize()), 0.0f);
}

Routine DistanceFinder::SnapTo(World& world, Ref<Scrollbar> sb, float target)
{
    const Input& input = world.input();
    // The touch is read as the routine starts; the mouse once the touch's snap is over (at
    // once when there was none).
    for (int pass = 0; pass < 2; ++pass) {
        const bool released = pass == 0 ? firstTouchEnded(input) : input.getMouseButtonUp();
        if (!released)
            continue;
        float t = 0.0f;
        while (t < kSnapSeconds) {
            if (!sb)
                co_return;
            // Mixes from the current value, not the starting one, so the steps compound: with 0.1
            // s frames the first four (t = 0 to 0.3) leave 0.9 x 0.8 x 0.7, about half, of the
            // gap.
            sb->setValue(glm::mix(sb->value(), target, t));
            t += world.time().deltaTime();
            co_await nextFrame();
        }
    }
}

void DistanceFinder::start() { screenWidth = static_cast<float>(world().input().screenSize().x) * kScreenWidthShare; }

void DistanceFinder::settle(float& bandTime, float scale)
{
    bandTime += world().time().deltaTime();
    // The cap at 1 keeps the mix from passing the target scale, which is reached after a full
    // second in the band.
    transform().setLocalScale(glm::mix(transform().localScale(), scale, std::min(bandTime, 1.0f)));
}

void DistanceFinder::update()
{
    if (!secreenMid)
        return;
    // With a screen 1920 pixels wide a band is 320: a distance of 100 gives scale 1, 500 gives
    // 0.9, 800 gives 0.76 and 1000 gives 0.7.
    const float d = glm::distance(screenPoint(object()), screenPoint(*secreenMid));
    const float w = screenWidth;

    // Strict on both sides: a card exactly at a band's edge keeps its scale.
    if (d < w) {
        settle(temp, kNearScale);
        // Started every frame in this band; SnapTo ends at its first step unless it sees a
        // release.
        if (const auto target = snapTarget(object().tag()))
            startRoutine(SnapTo(world(), sb, *target));
    } else {
        temp = 0.0f;
    }
    if (w < d && d < 2.0f * w)
        settle(temp1, kSecondBandScale);
    else
        temp1 = 0.0f;
    if (2.0f * w < d && d < 3.0f * w)
        settle(temp2, kThirdBandScale);
    else
        temp2 = 0.0f;
    if (d > 3.0f * w)
        settle(temp3, kFarScale);
    else
        temp3 = 0.0f;

    const Input& input = world().input();
    if (firstTouchBegan(input) || input.getMouseButtonDown())
        stopAllRoutines();
}

} // namespace tb
