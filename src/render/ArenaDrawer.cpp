/*
 * Builds the hall floor and the arena pieces out of plain boxes and tubes handed to Solids. The
 * piece's kind picks both the colour and the arrangement of parts, and nearly all part sizes are
 * fractions of the given half sizes, so a piece stretches with its box. Nothing is kept between
 * calls; the caller supplies the frame, the box and the Solids to fill.
 */
#include "render/ArenaDrawer.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace tb::render {
namespace {

constexpr glm::vec3 kFloorColour{0.2f, 0.19f, 0.22f};
constexpr float kFloorHalfSize = 120.0f; // metres
constexpr float kFloorThickness = 0.05f; // half, metres, its top at 0
constexpr glm::vec4 kApronColour{0.08f, 0.09f, 0.16f, 1.0f};
constexpr glm::vec4 kMatEdgeColour{0.9f, 0.9f, 0.92f, 1.0f};
constexpr glm::vec4 kPadColour{0.8f, 0.1f, 0.1f, 1.0f}; // the posts' top pads
constexpr glm::vec4 kHandleColour{0.5f, 0.32f, 0.15f, 1.0f};
constexpr float kShade = 0.55f; // legs and alternate steps, of the piece's colour

// A Figure leaves the switch by its break and gets the mid grey below it, as would a value outside
// the enum.
glm::vec3 colourOf(Look::Kind kind)
{
    switch (kind) {
    case Look::Kind::Ring: return {0.16f, 0.27f, 0.6f};
    case Look::Kind::Post: return {0.78f, 0.78f, 0.82f};
    case Look::Kind::Rope: return {0.85f, 0.12f, 0.12f};
    case Look::Kind::Hammer: return {0.5f, 0.52f, 0.56f};
    case Look::Kind::Chair: return {0.6f, 0.63f, 0.68f};
    case Look::Kind::Table: return {0.58f, 0.38f, 0.2f};
    case Look::Kind::Stair: return {0.42f, 0.44f, 0.5f};
    case Look::Kind::Car: return {0.8f, 0.15f, 0.1f};
    case Look::Kind::Figure: break;
    }
    return glm::vec3(0.5f);
}

} // namespace

void ArenaDrawer::floor(Solids& solids) const
{
    // The centre lies one half thickness below zero, which puts the upper face exactly at y = 0.
    solids.box(glm::mat4(1.0f), {0.0f, -kFloorThickness, 0.0f}, {kFloorHalfSize, kFloorThickness, kFloorHalfSize},
               glm::vec4(kFloorColour, 1.0f));
}

bool ArenaDrawer::isProp(Look::Kind kind)
{
    return kind == Look::Kind::Hammer || kind == Look::Kind::Chair || kind == Look::Kind::Table || kind == Look::Kind::Stair;
}

void ArenaDrawer::piece(Look::Kind kind, const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h, Solids& solids) const
{
    const glm::vec3 tint = colourOf(kind);
    const glm::vec4 colour(tint, 1.0f);
    // The shade is applied before alpha is added, so dark parts stay opaque.
    const glm::vec4 dark(tint * kShade, 1.0f);
    switch (kind) {
    case Look::Kind::Figure: break; // drawn by the figures
    case Look::Kind::Car: solids.box(frame, c, h, colour); break;
    case Look::Kind::Ring: {
        // A dark apron under a mat with a white edge: the mat first, the apron it hides last.
        const float top = c.y + h.y;
        // The three upper faces are staggered so that they never share a plane: the mat ends 0.01
        // above the box's top, the white edge 0.005 above it and the apron level with it. The edge
        // shows as a border 0.07 wide, from 0.06 inside the box to 0.01 outside.
        solids.box(frame, {c.x, top - 0.015f, c.z}, {h.x - 0.06f, 0.025f, h.z - 0.06f}, colour);
        solids.box(frame, {c.x, top - 0.02f, c.z}, {h.x + 0.01f, 0.025f, h.z + 0.01f}, kMatEdgeColour);
        solids.box(frame, c, h, kApronColour);
        break;
    }
    case Look::Kind::Post: {
        // The smaller half size becomes the radius, which keeps the post round in an oblong box. A
        // tube is scaled by its full height, hence 2 * h.y, where boxes take halves.
        const float r = std::min(h.x, h.z);
        solids.tube(glm::scale(glm::translate(frame, c), glm::vec3(r, 2.0f * h.y, r)), colour);
        solids.box(frame, {c.x, c.y + h.y - 0.1f, c.z}, {r * 1.25f, 0.1f, r * 1.25f}, kPadColour);
        break;
    }
    case Look::Kind::Rope:
        // The quarter turn about x lays the tube's y axis along z, so the rope runs the box's z
        // length. The tube's own z then points down the vertical, which is why h.y comes third in
        // the scale.
        solids.tube(glm::scale(glm::translate(frame, c) * glm::mat4_cast(glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0))),
                               glm::vec3(h.x, 2.0f * h.z, h.y)),
                    colour);
        break;
    case Look::Kind::Hammer:
        // Along x the handle covers -1.0 to 0.6 of h.x and the head 0.56 to 1.0, overlapping
        // slightly so no gap shows. The head is taller and deeper than the box, at 2.2 and 1.2
        // times its half sizes.
        solids.box(frame, c + glm::vec3(-0.2f * h.x, 0.0f, 0.0f), {0.8f * h.x, 0.4f * h.y, 0.3f * h.z}, kHandleColour);
        solids.box(frame, c + glm::vec3(0.78f * h.x, 0.0f, 0.0f), {0.22f * h.x, 2.2f * h.y, 1.2f * h.z}, colour);
        break;
    case Look::Kind::Chair: {
        // The seat sits at the box's centre with the legs filling the lower half. The back rest
        // starts at 0.15 of h.y, and the two uprights, running from 0 to h.y, join it to the seat.
        solids.box(frame, c, {h.x, 0.06f * h.y, h.z}, colour);
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                solids.box(frame, c + glm::vec3(0.85f * x * h.x, -0.5f * h.y, 0.85f * z * h.z), {0.08f * h.x, 0.5f * h.y, 0.08f * h.z}, dark);
        solids.box(frame, c + glm::vec3(0.0f, 0.55f * h.y, -0.9f * h.z), {h.x, 0.4f * h.y, 0.1f * h.z}, colour);
        for (float x : {-1.0f, 1.0f})
            solids.box(frame, c + glm::vec3(0.9f * x * h.x, 0.5f * h.y, -0.9f * h.z), {0.08f * h.x, 0.5f * h.y, 0.1f * h.z}, dark);
        break;
    }
    case Look::Kind::Table: {
        // The top covers 0.84 to 1.0 of h.y and the legs -1.0 to 0.84, so they meet at its
        // underside.
        solids.box(frame, c + glm::vec3(0.0f, 0.92f * h.y, 0.0f), {h.x, 0.08f * h.y, h.z}, colour);
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                solids.box(frame, c + glm::vec3(0.9f * x * h.x, -0.08f * h.y, 0.85f * z * h.z), {0.04f * h.x, 0.92f * h.y, 0.06f * h.z}, dark);
        break;
    }
    case Look::Kind::Stair: {
        // Three steps rising towards +z, each with a lighter tread.
        for (int i = 0; i < 3; ++i) {
            // Each block reaches from the box's bottom to its tread and from z0 to the back, so
            // the steps overlap and leave no hollow. For i = 1, z0 is -h.z / 3 and top is h.y / 3,
            // giving a half height of 2/3 h.y.
            const float fi = static_cast<float>(i);
            const float z0 = -h.z + fi * (2.0f * h.z / 3.0f);
            const float top = -h.y + (fi + 1.0f) * (2.0f * h.y / 3.0f);
            const glm::vec3 half{h.x, (top + h.y) * 0.5f, (h.z - z0) * 0.5f};
            solids.box(frame, c + glm::vec3(0.0f, -h.y + half.y, z0 + half.z), half, i % 2 ? colour : dark);
        }
        break;
    }
    }
}

} // namespace tb::render
