#include "content/Look.hpp"

#include "platform/Object.hpp"

#include <cmath>
#include <cstdint>

namespace tb {
namespace {

constexpr float kOwnColourSaturation = 0.55f; // of a full hue, over mid grey: steady and muted

// A steady, muted colour for a name: its hash picks a hue.
glm::vec3 colourOf(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    const glm::vec3 c = hue < 1 ? glm::vec3(1, x, 0) : hue < 2 ? glm::vec3(x, 1, 0) : hue < 3 ? glm::vec3(0, 1, x)
                      : hue < 4 ? glm::vec3(0, x, 1) : hue < 5 ? glm::vec3(x, 0, 1) : glm::vec3(1, 0, x);
    return glm::mix(glm::vec3(0.5f), c, kOwnColourSaturation);
}

} // namespace

Look& Look::wrestlerFigure(Object& o, int wrestlerNumber)
{
    Look& look = o.add<Look>();
    look.wrestler = wrestlerNumber;
    return look;
}

Look& Look::extraFigure(Object& o, std::string_view who)
{
    Look& look = o.add<Look>();
    look.colour = colourOf(who);
    return look;
}

Look& Look::piece(Object& o, Kind kind, const glm::vec3& halfExtents, const glm::vec3& centre)
{
    Look& look = o.add<Look>();
    look.kind = kind;
    look.halfExtents = halfExtents;
    look.centre = centre;
    return look;
}

} // namespace tb
