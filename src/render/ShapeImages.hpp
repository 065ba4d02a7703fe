#pragma once

#include <cstddef>
#include <vector>

namespace tb::render {

// The round looks of the flat shader, prepared once as images instead of worked out for every
// pixel: cells side by side, each `kCell` pixels square, two bytes a pixel (coverage, shade).
// The cells are the soft blob, the disc with its darker rim, the plain smooth disc and the
// round band, in that order.
struct ShapeImages {
    static constexpr int kCell = 256;
    static constexpr int kCells = 4;
    // A blob's centre is this much more opaque than its colour says (kept under 1 in the image).
    static constexpr float kBlobPeak = 1.6f;
    static constexpr float kBandInside = 0.62f; // of the radius: the band's hole

    int width = kCell * kCells;
    int height = kCell;
    std::vector<unsigned char> pixels; // width x height, coverage then shade

    static ShapeImages bake();
};

} // namespace tb::render
