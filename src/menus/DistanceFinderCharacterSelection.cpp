#include "menus/DistanceFinderCharacterSelection.hpp"

#include "menus/DistanceFinder.hpp"
#include "platform/World.hpp"
#include "state/Keys.hpp"

#include <string>

namespace tb {
namespace {

constexpr float kScreenWidthShare = 1.0f / 6.0f; // of the screen width
constexpr float kSnapDistance = 3.0f;            // scene units from the middle, strict
constexpr float kScrollPerWrestler = 0.0108f;    // scroll value between neighbouring cards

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
    if (d < kSnapDistance)
        if (const auto target = snapTarget(object().tag()))
            startRoutine(DistanceFinder::SnapTo(world(), sb, *target));

    const Input& input = world().input();
    if ((input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Began) || input.getMouseButtonDown())
        stopAllRoutines();
}

} // namespace tb
