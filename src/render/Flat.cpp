/*
 * Turns simple 2D shapes into triangles appended to a batch, and splits a finished layer for
 * drawing with a depth test. A rectangle passes through rectPart to quad and a line through
 * polygon to triangle, while gradient writes its own corners because its two ends differ in
 * colour. Shapes are appended in call order, which is the order of painting, and splitByCover
 * turns that order into depths. It reads the vertices in threes, so whatever fills a batch must
 * add whole triangles.
 */
#include "render/Flat.hpp"

#include "render/ShapeImages.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace tb::render {

namespace {

// The regular octagon in a unit square: it holds the square's inscribed circle and leaves out
// the corners, which a round look never covers. Corners round from the right, counter-clockwise,
// from the centre (-1..1).
constexpr float kCut = 0.41421356f; // tan(22.5 degrees)
// The sides touch the unit circle at their middles and the corners stand at radius 1.082. The area
// is 8 * kCut = 3.31 against the square's 4, so about a sixth fewer fragments are shaded.
constexpr std::array<glm::vec2, 8> kOctagon{glm::vec2(1.0f, -kCut), glm::vec2(1.0f, kCut),   glm::vec2(kCut, 1.0f),
                                            glm::vec2(-kCut, 1.0f), glm::vec2(-1.0f, kCut),  glm::vec2(-1.0f, -kCut),
                                            glm::vec2(-kCut, -1.0f), glm::vec2(kCut, -1.0f)};

// A kind belongs here only if it draws nothing outside the inscribed circle, since quad cuts the
// corners off.
bool round(int kind) { return kind == Blob || kind == Disc || kind == Ellipse || kind == Ring; }

} // namespace

// `origin` is the corner that gets uv0, and `across` and `upward` are whole edges, not half ones.
// Size and alpha are not checked here; rectPart does that before calling.
void FlatBatch::quad(const glm::vec3& origin, const glm::vec3& across, const glm::vec3& upward, glm::vec2 uv0,
                     glm::vec2 uv1, const glm::vec4& colour, int kind)
{
    const float k = static_cast<float>(kind);
    // Only the full uv square may be cut to an octagon: in a part of it, such as uv 0 to 0.5, the
    // corners can lie inside the shape. Those parts take the plain two triangles below.
    const bool whole = kind == Blob ? uv0 == glm::vec2(-1.0f) && uv1 == glm::vec2(1.0f)
                                    : uv0 == glm::vec2(0.0f) && uv1 == glm::vec2(1.0f);
    if (round(kind) && whole) {
        // A whole round look is drawn over just its octagon; a band, over the octagon's ring
        // outside the largest octagon its hole holds.
        const auto corner = [&](glm::vec2 c) {
            // Corner (1, -kCut) gives t = (1, 0.293): the right edge, 29% of the way up. Position
            // and uv share t, so the look stays in place whichever uv range the kind uses.
            const glm::vec2 t = c * 0.5f + 0.5f; // 0..1 over the square
            return FlatVertex{origin + across * t.x + upward * t.y, glm::mix(uv0, uv1, t), colour, k};
        };
        // The octagon's corners lie at 1 / cos(22.5 degrees), so this factor puts the inner
        // octagon's corners exactly on the hole's circle and no part of the band is lost.
        const float hole = kind == Ring ? ShapeImages::kBandInside * std::cos(std::numbers::pi_v<float> / 8.0f) : 0.0f;
        // The modulo joins the last corner to the first. A filled shape gets 8 triangles from the
        // centre, a band 16, two for each side.
        for (std::size_t i = 0; i < kOctagon.size(); ++i) {
            const glm::vec2 a = kOctagon[i], b = kOctagon[(i + 1) % kOctagon.size()];
            if (hole > 0.0f)
                vertices.insert(vertices.end(), {corner(a), corner(b), corner(b * hole), corner(a), corner(b * hole), corner(a * hole)});
            else
                vertices.insert(vertices.end(), {corner(glm::vec2(0.0f)), corner(a), corner(b)});
        }
        return;
    }
    const FlatVertex a{origin, uv0, colour, k};
    const FlatVertex b{origin + across, {uv1.x, uv0.y}, colour, k};
    const FlatVertex c{origin + across + upward, uv1, colour, k};
    const FlatVertex d{origin + upward, {uv0.x, uv1.y}, colour, k};
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

// Both outputs are cleared before the layer is read, so neither may be the layer itself.
void splitByCover(const FlatBatch& layer, FlatBatch& opaque, FlatBatch& blended)
{
    opaque.clear();
    blended.clear();
    const std::vector<FlatVertex>& v = layer.vertices;
    const std::size_t triangles = v.size() / 3;
    // With 3 triangles the depths are -0.5, 0 and 0.5; the + 1 on both sides keeps them strictly
    // between the two ends.
    const auto depthOf = [&](std::size_t t) {
        // -1 (far) to 1 (near) of the UI's projection, every triangle its own.
        return -1.0f + 2.0f * static_cast<float>(t + 1) / static_cast<float>(triangles + 1);
    };
    // One kind holds for a whole triangle, so its first corner tells it. Alpha is tested at all
    // three, because a gradient may be opaque at one end and clear at the other.
    const auto isOpaque = [&](std::size_t t) {
        const auto kind = static_cast<int>(std::lround(v[t * 3].kind));
        const bool flat = kind == Plain || kind == Stripes || kind == Checker;
        return flat && v[t * 3].colour.a >= 1.0f && v[t * 3 + 1].colour.a >= 1.0f && v[t * 3 + 2].colour.a >= 1.0f;
    };
    const auto add = [&](FlatBatch& to, std::size_t t) {
        for (std::size_t k = 0; k < 3; ++k) {
            FlatVertex corner = v[t * 3 + k];
            // The depth replaces whatever z the shape was added with.
            corner.position.z = depthOf(t);
            to.vertices.push_back(corner);
        }
    };
    // Nearest first lets the depth test reject covered fragments early. The index is unsigned, so
    // it is tested before it is lowered, which also copes with an empty layer.
    for (std::size_t t = triangles; t-- > 0;)
        if (isOpaque(t))
            add(opaque, t);
    for (std::size_t t = 0; t < triangles; ++t)
        if (!isOpaque(t))
            add(blended, t);
}

void FlatBatch::rect(const Rect& r, const glm::vec4& colour, int kind) { rectPart(r, {0, 0}, {1, 1}, colour, kind); }

void FlatBatch::rectPart(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& colour, int kind)
{
    const glm::vec2 size = r.size();
    if (size.x <= 0.0f || size.y <= 0.0f || colour.a <= 0.0f)
        return;
    quad({r.min, 0.0f}, {size.x, 0, 0}, {0, size.y, 0}, uv0, uv1, colour, kind);
}

// Unlike rectPart, this does not skip on alpha: one end may be clear while the other shows.
void FlatBatch::gradient(const Rect& r, const glm::vec4& bottom, const glm::vec4& top)
{
    const glm::vec2 size = r.size();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    const float k = static_cast<float>(Plain);
    const FlatVertex a{{r.min, 0.0f}, {0, 0}, bottom, k};
    const FlatVertex b{{r.max.x, r.min.y, 0.0f}, {1, 0}, bottom, k};
    const FlatVertex c{{r.max, 0.0f}, {1, 1}, top, k};
    const FlatVertex d{{r.min.x, r.max.y, 0.0f}, {0, 1}, top, k};
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

void FlatBatch::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& colour)
{
    if (colour.a <= 0.0f)
        return;
    const float k = static_cast<float>(Plain);
    vertices.insert(vertices.end(), {FlatVertex{{a, 0.0f}, {0, 0}, colour, k}, FlatVertex{{b, 0.0f}, {0, 0}, colour, k},
                                     FlatVertex{{c, 0.0f}, {0, 0}, colour, k}});
}

// Cut along a to c, so the shape must not be dented at b or d.
void FlatBatch::polygon(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& colour)
{
    triangle(a, b, c, colour);
    triangle(a, c, d, colour);
}

void FlatBatch::line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& colour)
{
    const glm::vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Two equal points have no direction, and the division below would be by zero.
    if (length <= 0.0f)
        return;
    // Half the width, square to the line: from (0, 0) to (10, 0) at width 2 this is (0, 1), so the
    // band spans y -1 to 1. It ends flush with both points.
    const glm::vec2 side = glm::vec2(-d.y, d.x) * (0.5f * width / length);
    polygon(a - side, b - side, b + side, a + side, colour);
}

} // namespace tb::render
