/*
 * Computes a strip of round masks on the CPU, without GL. A pixel's distance r from its cell's
 * centre drives four profiles, each stored as a coverage byte and a shade byte. One pass over x
 * and y fills all the cells, and a profile's place in the table decides its cell in the strip.
 */
#include "render/ShapeImages.hpp"

#include <algorithm>
#include <cmath>

namespace tb::render {
namespace {

constexpr float kRimFrom = 0.7f, kRimTo = 0.75f; // of the radius: the disc's rim darkens here
constexpr float kRimShade = 0.25f;

float smoothstep(float a, float b, float x)
{
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

unsigned char byte(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

ShapeImages ShapeImages::bake()
{
    ShapeImages s;
    s.pixels.assign(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 2, 0);
    const float edge = 2.0f / static_cast<float>(kCell); // one pixel of the radius
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            // From the cell's centre, 1 at its sides.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(kCell) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(kCell) * 2.0f - 1.0f;
            const float r = std::sqrt(u * u + v * v);
            const float inside = std::clamp((1.0f - r) / edge, 0.0f, 1.0f);
            const float blob = std::clamp(1.0f - r, 0.0f, 1.0f);
            // Halfway through the rim's ramp, at r = 0.725, smoothstep gives 0.5 and the shade is
            // 1 - 0.25 * 0.5 = 0.875, stored as 223.
            const float cells[kCells][2] = {
                {blob * blob, 1.0f},
                {inside, 1.0f - kRimShade * smoothstep(kRimFrom, kRimTo, r)},
                {inside, 1.0f},
                {inside * std::clamp((r - kBandInside) / edge, 0.0f, 1.0f), 1.0f},
            };
            for (int c = 0; c < kCells; ++c) {
                // Rows span the whole strip: x = 5, y = 1 in cell 2 is pixel 1024 + 512 + 5 =
                // 1541, bytes 3082 and 3083.
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                                        static_cast<std::size_t>(c * kCell + x)) * 2;
                s.pixels[at] = byte(cells[c][0]);
                s.pixels[at + 1] = byte(cells[c][1]);
            }
        }
    return s;
}

} // namespace tb::render
