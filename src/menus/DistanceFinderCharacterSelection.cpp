#include "menus/DistanceFinderCharacterSelection.hpp"

#include "menus/DistanceFinder.hpp"
#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "state/Keys.hpp"

#include <string>

namespace tb {
namespace {

constexpr float kScreenWidthShare = 1.0f / 6.0f; // of the screen width
constexpr float kSnapDistance = 3.0f;            // scene units from the middle, strict
constexpr float kScrollPerWrestler = 0.0108f;    // scroll value between neighbouring cards

// A finger or click that let go over a widget was that widget's tap (an arrow, say), not the
// player letting go of the list: it must not pull the list back to the card it left.
bool liftedOverAWidget(World& world)
{
    const Input& input = world.input();
    const glm::ivec2 screen = input.screenSize();
    glm::vec2 at{0.0f};
    if (input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Ended)
        at = input.touch(0).position;
    else if (input.getMouseButtonUp())
        at = input.mousePosition();
    else
        return false;
    return world.events().pressTargetAt(Canvas::toReference(at, screen)) != nullptr;
}

} // namespace

std::optional<float> DistanceFinderCharacterSelection::snapTarget(std::string_view tag)
{
    for (int n = 1; n <= keys::WrestlerCount; ++n)
        if (tag == std::to_string(n))
            return static_cast<float>(n - 1) * kScrollPerWrestler;
    return std::nullopt;
}

void DistanceFinderCharacterSelection::start()
{
    screenWidth = static_cast<float>(world().input().screenSize().x) * kScreenWidthShare;
}

void DistanceFinderCharacterSelection::update()
{
    if (!secreenMid)
        return;
    const float d = glm::distance(DistanceFinder::screenPoint(object()), DistanceFinder::screenPoint(*secreenMid));
    if (d < kSnapDistance && !liftedOverAWidget(world()))
        if (const auto target = snapTarget(object().tag()))
            startRoutine(DistanceFinder::SnapTo(world(), sb, *target));

    const Input& input = world().input();
    if ((input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Began) || input.getMouseButtonDown())
        stopAllRoutines();
}

} // namespace tb
