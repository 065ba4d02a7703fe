#pragma once

#include "platform/ui/RectTransform.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace tb::render {

// One corner of a flat triangle: UI, text, pictures, shadows and particles all go through
// the one flat shader, which reads `kind` to pick how the fragment looks.
struct FlatVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 colour;
    float kind;
};

// The looks of the flat shader. Blob takes uv -1..1, the round ones uv 0..1 over their square.
enum Kind : int {
    Plain = 0,   // the colour
    Glyph = 1,   // the font atlas as coverage
    Blob = 2,    // a soft round spot (shadows, sparks)
    Stripes = 3, // diagonal stripes in screen space
    Checker = 4, // a checker in screen space
    Disc = 5,    // a disc with a darker rim
    Ellipse = 6, // a smooth-edged disc, no rim
    Ring = 7,    // a round band, its inside a little over half the radius
};

// Flat triangles in the order they are added; every shape is two triangles or more.
class FlatBatch {
public:
    std::vector<FlatVertex> vertices;

    void clear() { vertices.clear(); }
    bool empty() const { return vertices.empty(); }

    void quad(const glm::vec3& origin, const glm::vec3& across, const glm::vec3& upward, glm::vec2 uv0, glm::vec2 uv1,
              const glm::vec4& colour, int kind);
    // A rectangle of the canvas (y up); nothing for an empty one or a clear colour.
    void rect(const Rect& r, const glm::vec4& colour, int kind = Plain);
    // The part of a round shape's square from uv0 to uv1 (0..1), drawn over `r`.
    void rectPart(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& colour, int kind);
    // A rectangle shading from `bottom` to `top`.
    void gradient(const Rect& r, const glm::vec4& bottom, const glm::vec4& top);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& colour);
    // A four-cornered shape, corners in order round it.
    void polygon(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& colour);
    // A straight band of `width` from one point to another.
    void line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& colour);
};

// A layer of UI in two, to draw the opaque part without blending: the opaque triangles (a plain
// or patterned colour at full alpha) nearest first, and the others in their order, to blend
// over them. Each triangle is set at a depth by its place in the layer, a later one nearer, so
// a depth test keeps the order the layer was painted in.
void splitByCover(const FlatBatch& layer, FlatBatch& opaque, FlatBatch& blended);

} // namespace tb::render
