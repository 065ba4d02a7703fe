#include "render/Flat.hpp"
#include "render/ShapeImages.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tb::test {
namespace {

using render::FlatBatch;

// Whether a point of the canvas lies in one of the batch's triangles.
bool covered(const FlatBatch& batch, glm::vec2 p)
{
    const auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    for (std::size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
        const glm::vec2 a(batch.vertices[i].position), b(batch.vertices[i + 1].position), c(batch.vertices[i + 2].position);
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0))
            return true;
    }
    return false;
}

struct Round {
    const char* name;
    int kind;
    float hole; // of the radius: what the shape leaves out in its middle
};

void PrintTo(const Round& r, std::ostream* os) { *os << r.name; }

class TightShape : public ::testing::TestWithParam<Round> {};

// A whole round look is drawn over what it shows and no more: all of its circle (a band, all
// of its band), not the square's corners, not a band's hole.
TEST_P(TightShape, CoversItsCircleAndLeavesOutTheRest)
{
    const Round& round = GetParam();
    FlatBatch batch;
    const glm::vec2 centre{300.0f, 200.0f};
    constexpr float kRadius = 100.0f;
    const bool blob = round.kind == render::Blob;
    batch.rectPart({centre - kRadius, centre + kRadius}, glm::vec2(blob ? -1.0f : 0.0f), glm::vec2(1.0f), glm::vec4(1.0f), round.kind);
    for (int i = 0; i < 64; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 64.0f;
        const glm::vec2 towards{std::cos(a), std::sin(a)};
        EXPECT_TRUE(covered(batch, centre + towards * (kRadius * 0.999f))) << "its rim at " << a;
        EXPECT_TRUE(covered(batch, centre + towards * kRadius * (round.hole + 0.01f))) << "its inside at " << a;
        if (round.hole > 0.0f) {
            EXPECT_FALSE(covered(batch, centre + towards * kRadius * (round.hole * 0.9f))) << "its hole at " << a;
        }
    }
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        EXPECT_FALSE(covered(batch, centre + corner * (kRadius * 0.95f))) << "a corner";
}

INSTANTIATE_TEST_SUITE_P(FlatBatch, TightShape,
                         ::testing::Values(Round{"disc", render::Disc, 0.0f}, Round{"ellipse", render::Ellipse, 0.0f},
                                           Round{"blob", render::Blob, 0.0f},
                                           Round{"band", render::Ring, render::ShapeImages::kBandInside}));

// Part of a round look (a half band on a picture) keeps its whole rectangle: the image decides.
TEST(FlatBatch, APartOfARoundLookKeepsItsRectangle)
{
    FlatBatch batch;
    batch.rectPart({{0.0f, 0.0f}, {100.0f, 50.0f}}, {0.0f, 0.5f}, {1.0f, 1.0f}, glm::vec4(1.0f), render::Ring);
    EXPECT_EQ(batch.vertices.size(), 6u);
    EXPECT_TRUE(covered(batch, {1.0f, 1.0f}));
}

// The UI's layer in two: what is opaque goes unblended, nearest first; the rest blends in its
// order; a later shape is nearer than every earlier one, so it shows over them as painted.
TEST(FlatBatch, SplitByCoverKeepsThePaintedOrderInDepth)
{
    FlatBatch layer;
    const Rect box{{0.0f, 0.0f}, {10.0f, 10.0f}};
    layer.rect(box, {1.0f, 0.0f, 0.0f, 1.0f});               // 0: an opaque panel
    layer.rect(box, {0.0f, 1.0f, 0.0f, 0.5f});               // 1: a veil over it
    layer.rect(box, {0.0f, 0.0f, 1.0f, 1.0f}, render::Disc); // 2: a round look: blends at its rim
    layer.rect(box, {1.0f, 1.0f, 1.0f, 1.0f}, render::Stripes); // 3: an opaque striped face
    FlatBatch opaque, blended;
    render::splitByCover(layer, opaque, blended);
    ASSERT_EQ(opaque.vertices.size(), 12u) << "the panel and the striped face";
    EXPECT_EQ(opaque.vertices.front().kind, static_cast<float>(render::Stripes)) << "nearest first";
    EXPECT_EQ(opaque.vertices.back().colour, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_EQ(blended.vertices.size(), 6u + 24u) << "the veil and the disc's octagon";
    EXPECT_EQ(blended.vertices.front().colour.a, 0.5f) << "in their order";
    const float panel = opaque.vertices.back().position.z, face = opaque.vertices.front().position.z;
    const float veil = blended.vertices.front().position.z, disc = blended.vertices.back().position.z;
    EXPECT_LT(panel, veil);
    EXPECT_LT(veil, disc);
    EXPECT_LT(disc, face);
    for (const FlatBatch* b : {&opaque, &blended})
        for (const render::FlatVertex& v : b->vertices) {
            EXPECT_GT(v.position.z, -1.0f);
            EXPECT_LT(v.position.z, 1.0f);
        }
}

} // namespace
} // namespace tb::test
