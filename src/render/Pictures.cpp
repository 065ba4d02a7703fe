/*
 * Turns a picture's name into flat shapes appended to a FlatBatch. drawPicture first asks whether
 * the name is a wrestler's and draws a portrait or a standing figure in that wrestler's look;
 * otherwise words in the name choose an icon, or a plain rectangle with a pattern. The drawing
 * functions place their shapes through a Frame, which maps box units to the target rectangle, so
 * one set of numbers serves any size. Shapes are laid from back to front: a later one covers an
 * earlier one, and many joints and edges rely on that.
 */
#include "render/Pictures.hpp"

#include "render/Looks.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace tb::render {
namespace {

// A rectangle at least this much taller than wide shows a wrestler standing, else head and shoulders.
constexpr float kTallAspect = 1.35f;
// A standing figure keeps its width between these parts of its height.
constexpr float kFigureNarrowest = 0.3f;
// Widths as shares of the figure's height; between them the figure takes the rectangle's own
// width.
constexpr float kFigureWidest = 0.65f;
constexpr int kSpinnerDots = 8;

glm::vec4 with(glm::vec3 rgb, float alpha) { return {rgb, alpha}; }

// The largest square inside `r`, in its middle.
Rect squareIn(const Rect& r)
{
    // A 200 by 100 rectangle at the origin gives a side of 100 and a square from (50, 0) to (150,
    // 100).
    const glm::vec2 size = r.size();
    const float side = std::min(size.x, size.y);
    const float x = r.center().x - side * 0.5f;
    const float y = r.min.y + (size.y - side) * 0.5f;
    return {{x, y}, {x + side, y + side}};
}

// Places shapes on a box in its own units: u from -1 (left) to 1 (right), v from 0 (floor) to 1.
struct Frame {
    Rect box;
    glm::vec2 at(float u, float v) const
    {
        // In a box 100 wide and 200 high at the origin, at(0.5, 0.25) is (75, 50). One unit of u
        // is half the width but one of v is the whole height, so in a square box a circle needs rv
        // at half of ru.
        return {box.center().x + u * box.size().x * 0.5f, box.min.y + v * box.size().y};
    }
    // A rectangle between two corners in box units.
    Rect span(float u0, float v0, float u1, float v1) const { return {at(u0, v0), at(u1, v1)}; }
    // An ellipse's square centred at (u, v) with radii in box units.
    Rect oval(float u, float v, float ru, float rv) const { return span(u - ru, v - rv, u + ru, v + rv); }
    // The full width, two units of u; for lengths such as line thickness that are not given in box
    // units.
    float width() const { return box.size().x; }
};

void ellipse(FlatBatch& b, const Rect& r, const glm::vec4& colour) { b.rect(r, colour, Ellipse); }

// ---- wrestlers

struct Palette {
    glm::vec3 skin, hair, costume, trim;
    // Multiplied into the opacity of each shape; the tint's colour does not reach a wrestler.
    float alpha;
};

// A face on an oval: hair cap, headband in the trim, eyes, brows and mouth.
void face(FlatBatch& b, const Frame& f, float u, float v, float ru, float rv, const Palette& p)
{
    // Reaches 0.95 of the head's half-width, where the hair behind is still wider, so the band's
    // ends do not stick out of the head.
    const Rect headband = f.span(u - ru * 0.95f, v + rv * 0.28f, u + ru * 0.95f, v + rv * 0.5f);
    const glm::vec3 dark = p.skin * 0.25f;
    // Larger and set higher than the skin oval that follows, so what remains visible is a cap
    // whose top is 1.12 rv above the face's centre.
    ellipse(b, f.oval(u, v + rv * 0.3f, ru * 1.08f, rv * 0.82f), with(p.hair, p.alpha));
    ellipse(b, f.oval(u, v, ru, rv), with(p.skin, p.alpha));
    b.rect(headband, with(p.trim, p.alpha));
    for (float side : {-1.0f, 1.0f}) {
        ellipse(b, f.oval(u + side * ru * 0.4f, v + rv * 0.02f, ru * 0.13f, rv * 0.1f), with(dark, p.alpha));
        // Line thickness is in the batch's units, not the box's, hence the height factor: a figure
        // 500 high with rv 0.08 gets brows 2 thick.
        b.line(f.at(u + side * ru * 0.2f, v + rv * 0.2f), f.at(u + side * ru * 0.62f, v + rv * 0.16f),
               f.box.size().y * rv * 0.05f, with(p.hair * 0.8f, p.alpha));
    }
    b.line(f.at(u - ru * 0.3f, v - rv * 0.5f), f.at(u + ru * 0.3f, v - rv * 0.45f), f.box.size().y * rv * 0.05f,
           with(dark, p.alpha));
}

void headAndShoulders(FlatBatch& b, const Rect& r, const Palette& p)
{
    const glm::vec4 costume = with(p.costume, p.alpha);
    // The backdrop: the costume's colour under a spotlight.
    b.gradient(r, with(p.costume * 0.35f, p.alpha), with(glm::mix(p.costume, glm::vec3(1.0f), 0.25f) * 0.85f, p.alpha));
    // The backdrop fills the whole rectangle, while the figure keeps its proportions in the middle
    // square.
    const Frame f{squareIn(r)};
    ellipse(b, f.oval(0.0f, 0.62f, 0.85f, 0.36f), glm::vec4(1.0f, 1.0f, 1.0f, 0.12f * p.alpha));

    const glm::vec4 skin = with(p.skin, p.alpha);
    const glm::vec4 shade = with(p.skin * 0.8f, p.alpha);
    b.polygon(f.at(-0.86f, 0.0f), f.at(0.86f, 0.0f), f.at(0.72f, 0.3f), f.at(-0.72f, 0.3f), skin);
    for (float side : {-1.0f, 1.0f})
        ellipse(b, f.oval(side * 0.6f, 0.23f, 0.26f, 0.1f), skin);
    // The neck goes up to 0.46 and the chin comes down to 0.41, so the face, drawn later, hides
    // the neck's top edge.
    b.rect(f.span(-0.16f, 0.26f, 0.16f, 0.46f), shade);
    // The singlet's straps and its trim line.
    for (float s : {-1.0f, 1.0f})
        b.polygon(f.at(s * 0.32f, 0.0f), f.at(s * 0.4f, 0.0f), f.at(s * 0.48f, 0.3f), f.at(s * 0.4f, 0.3f), costume);
    b.rect(f.span(-0.5f, 0.0f, 0.5f, 0.06f), costume);
    b.rect(f.span(-0.5f, 0.06f, 0.5f, 0.085f), with(p.trim, p.alpha));
    face(b, f, 0.0f, 0.6f, 0.3f, 0.19f, p);
    // A frame in the trim.
    const glm::vec4 trim = with(p.trim, p.alpha);
    // Taken from the shorter side so that the four strips are equally thick: 3.5 for a 200 by 100
    // rectangle.
    const float e = std::min(r.size().x, r.size().y) * 0.035f;
    b.rect({r.min, {r.max.x, r.min.y + e}}, trim);
    b.rect({{r.min.x, r.max.y - e}, r.max}, trim);
    b.rect({r.min, {r.min.x + e, r.max.y}}, trim);
    b.rect({{r.max.x - e, r.min.y}, r.max}, trim);
}

// A wrestler standing, facing out of the picture, filling the height of `r`.
void standing(FlatBatch& b, const Rect& r, const Palette& p)
{
    const glm::vec2 size = r.size();
    // A very narrow rectangle lowers the figure instead of squeezing it: 100 by 500 gives a height
    // of 333 and a width of 100. A 300 by 420 one keeps its height of 420 and cuts the width to
    // 273. Either way the feet stay on the bottom edge.
    const float height = std::min(size.y, size.x / kFigureNarrowest);
    const float width = std::clamp(size.x, height * kFigureNarrowest, height * kFigureWidest);
    const float x = r.center().x - width * 0.5f;
    const Frame f{{{x, r.min.y}, {x + width, r.min.y + height}}};
    const glm::vec4 trim = with(p.trim, p.alpha);
    const glm::vec4 skin = with(p.skin, p.alpha);
    const glm::vec4 shade = with(p.skin * 0.78f, p.alpha);
    const glm::vec4 costume = with(p.costume, p.alpha);
    const glm::vec4 boots = with(p.costume * 0.45f, p.alpha);

    ellipse(b, f.oval(0.0f, 0.015f, 0.8f, 0.015f), glm::vec4(0.0f, 0.0f, 0.0f, 0.3f * p.alpha));
    // The legs end at 0.47, under the trunks, which are drawn later and start at 0.44. Mirroring
    // with s at -1 reverses the winding, which does no harm because flat batches are drawn with
    // culling off.
    for (float s : {-1.0f, 1.0f}) {
        // Legs, boots with trimmed tops, knee pads.
        b.polygon(f.at(s * 0.12f, 0.08f), f.at(s * 0.5f, 0.08f), f.at(s * 0.56f, 0.47f), f.at(s * 0.04f, 0.47f), skin);
        // The min and max keep the left edge first for both legs: at s = -1 the span runs from
        // -0.56 to -0.1.
        b.rect(f.span(std::min(s * 0.1f, s * 0.56f), 0.0f, std::max(s * 0.1f, s * 0.56f), 0.09f), boots);
        b.rect(f.span(std::min(s * 0.11f, s * 0.52f), 0.09f, std::max(s * 0.11f, s * 0.52f), 0.11f), trim);
        b.rect(f.span(std::min(s * 0.1f, s * 0.54f), 0.23f, std::max(s * 0.1f, s * 0.54f), 0.29f), trim);
    }
    // Trunks with a belt, the torso widening to the shoulders.
    b.polygon(f.at(-0.6f, 0.44f), f.at(0.6f, 0.44f), f.at(0.56f, 0.57f), f.at(-0.56f, 0.57f), costume);
    b.rect(f.span(-0.57f, 0.55f, 0.57f, 0.58f), trim);
    b.polygon(f.at(-0.52f, 0.58f), f.at(0.52f, 0.58f), f.at(0.74f, 0.8f), f.at(-0.74f, 0.8f), skin);
    b.polygon(f.at(-0.5f, 0.58f), f.at(0.5f, 0.58f), f.at(0.54f, 0.62f), f.at(-0.54f, 0.62f), shade);
    for (float s : {-1.0f, 1.0f}) {
        // Arms hanging a little out, taped wrists, fists.
        const float w = f.width();
        // The upper arm ends at 0.63 and the forearm starts at 0.64, an overlap that leaves no gap
        // at the elbow. Thickness follows the figure's width.
        b.line(f.at(s * 0.74f, 0.78f), f.at(s * 0.8f, 0.63f), w * 0.14f, skin);
        b.line(f.at(s * 0.8f, 0.64f), f.at(s * 0.78f, 0.5f), w * 0.12f, skin);
        ellipse(b, f.oval(s * 0.66f, 0.78f, 0.2f, 0.035f), skin);
        // Covers the forearm's square end at 0.5; the fist then hangs just below the tape.
        b.rect(f.span(std::min(s * 0.71f, s * 0.85f), 0.49f, std::max(s * 0.71f, s * 0.85f), 0.52f), trim);
        ellipse(b, f.oval(s * 0.78f, 0.465f, 0.1f, 0.03f), skin);
    }
    b.rect(f.span(-0.12f, 0.79f, 0.12f, 0.86f), shade);
    // Half the head's width is 0.07 of the figure's height, turned into units of u. At 273 by 420
    // that is 0.215, or 29 units beside a half-height of 34. In figures narrower than about 0.47
    // of their height the cap of 0.3 takes over.
    const float headWide = std::min(0.3f, 0.07f * height / width * 2.0f);
    // With the centre at 0.91 and rv at 0.08 the hair ends at 0.9996, just inside the box.
    face(b, f, 0.0f, 0.91f, headWide, 0.08f, p);
}

void wrestler(FlatBatch& b, const WrestlerLook& look, bool standingUp, const Rect& r, float alpha)
{
    const Palette p{look.skin, look.hair, look.costume, look.trim, alpha};
    standingUp ? standing(b, r, p) : headAndShoulders(b, r, p);
}

// ---- icons, multiplied by the tint

glm::vec4 tinted(glm::vec3 own, const glm::vec4& tint) { return {own * glm::vec3(tint), tint.a}; }

void padlock(FlatBatch& b, const Rect& r, const glm::vec4& tint)
{
    const Frame f{squareIn(r)};
    // The shackle: the top half of a band, and its two legs down into the body.
    const glm::vec4 steel = tinted({0.78f, 0.8f, 0.85f}, tint);
    b.rectPart(f.span(-0.5f, 0.45f, 0.5f, 0.95f), {0.0f, 0.5f}, {1.0f, 1.0f}, steel, Ring);
    // The ring's hole begins at 0.62 of its radius, or 0.31 here, so legs from 0.3 to 0.5 carry
    // the band straight down. They start at 0.45, where the body will cover their ends.
    for (float s : {-1.0f, 1.0f})
        b.rect(f.span(std::min(s * 0.5f, s * 0.3f), 0.45f, std::max(s * 0.5f, s * 0.3f), 0.72f), steel);
    b.rect(f.span(-0.72f, 0.05f, 0.72f, 0.5f), tinted({0.93f, 0.72f, 0.2f}, tint));
    b.rect(f.span(-0.72f, 0.42f, 0.72f, 0.5f), tinted({1.0f, 0.86f, 0.42f}, tint));
    b.rect(f.span(-0.72f, 0.05f, 0.72f, 0.1f), tinted({0.7f, 0.5f, 0.1f}, tint));
    const glm::vec4 hole = tinted({0.18f, 0.12f, 0.05f}, tint);
    ellipse(b, f.oval(0.0f, 0.31f, 0.13f, 0.065f), hole);
    // Narrower at the foot than at the top, and reaching into the circle above so that both read
    // as one keyhole.
    b.polygon(f.at(-0.05f, 0.13f), f.at(0.05f, 0.13f), f.at(0.08f, 0.3f), f.at(-0.08f, 0.3f), hole);
}

void coin(FlatBatch& b, const Rect& r, const glm::vec4& tint)
{
    const Frame f{squareIn(r)};
    b.rect(f.box, tinted({1.0f, 0.95f, 0.62f}, tint), Disc);
    b.rect(f.oval(0.0f, 0.5f, 0.66f, 0.33f), tinted({0.85f, 0.66f, 0.22f}, tint), Ring);
    // A star struck in the middle.
    const glm::vec4 star = tinted({0.8f, 0.6f, 0.16f}, tint);
    const glm::vec2 c = f.at(0.0f, 0.5f);
    // The tips reach 0.4 of the coin's half-width, just inside the ring, whose inner edge lies at
    // 0.62 times 0.66, about 0.41.
    const float outer = f.width() * 0.2f, inner = outer * 0.42f;
    for (int i = 0; i < 5; ++i) {
        const auto point = [&](float k, float radius) {
            // k counts fifths of a turn clockwise from the top. Whole values are tips and halves
            // are the notches between them, so each pass draws one kite from the centre.
            const float a = 2.0f * std::numbers::pi_v<float> * k / 5.0f;
            return c + radius * glm::vec2(std::sin(a), std::cos(a));
        };
        const float k = static_cast<float>(i);
        b.polygon(c, point(k - 0.5f, inner), point(k, outer), point(k + 0.5f, inner), star);
    }
    ellipse(b, f.oval(-0.3f, 0.72f, 0.18f, 0.08f), glm::vec4(glm::vec3(tint), 0.35f * tint.a));
}

// The arena in the dark: spotlights on a roped ring.
void arena(FlatBatch& b, const Rect& r, const glm::vec4& tint)
{
    // Not squared: the backdrop stretches to fill its rectangle.
    const Frame f{r};
    b.gradient(r, tinted({0.1f, 0.1f, 0.16f}, tint), tinted({0.02f, 0.02f, 0.05f}, tint));
    const glm::vec4 beam{glm::vec3(1.0f, 0.95f, 0.8f) * glm::vec3(tint), 0.07f * tint.a};
    for (float u : {-0.6f, 0.0f, 0.6f})
        b.triangle(f.at(u * 0.5f, 1.0f), f.at(u - 0.35f, 0.25f), f.at(u + 0.35f, 0.25f), beam);
    // The apron, the mat seen from above its edge, the posts and three ropes a side.
    b.polygon(f.at(-0.8f, 0.08f), f.at(0.8f, 0.08f), f.at(0.8f, 0.2f), f.at(-0.8f, 0.2f), tinted({0.08f, 0.1f, 0.25f}, tint));
    b.polygon(f.at(-0.8f, 0.2f), f.at(0.8f, 0.2f), f.at(0.6f, 0.38f), f.at(-0.6f, 0.38f), tinted({0.18f, 0.3f, 0.66f}, tint));
    const glm::vec4 post = tinted({0.8f, 0.8f, 0.84f}, tint);
    for (float u : {-0.8f, -0.6f, 0.6f, 0.8f}) {
        // Posts at 0.8 are the near corners and those at 0.6 the far ones. Each base sits on its
        // edge of the mat, at 0.2 or 0.38, and the far posts are a little shorter for depth.
        const float top = std::abs(u) > 0.7f ? 0.42f : 0.58f;
        const float base = std::abs(u) > 0.7f ? 0.2f : 0.38f;
        b.rect(f.span(u - 0.012f, base, u + 0.012f, top), post);
    }
    const glm::vec4 rope = tinted({0.85f, 0.12f, 0.12f}, tint);
    const float thick = r.size().y * 0.008f;
    // Heights above the mat, reduced to nine tenths at the far side: the top rope runs at 0.38 in
    // front and 0.542 behind, below the post tops of 0.42 and 0.58.
    for (float h : {0.06f, 0.12f, 0.18f}) {
        b.line(f.at(-0.8f, 0.2f + h), f.at(0.8f, 0.2f + h), thick, rope);
        b.line(f.at(-0.6f, 0.38f + h * 0.9f), f.at(0.6f, 0.38f + h * 0.9f), thick * 0.8f, rope);
        b.line(f.at(-0.8f, 0.2f + h), f.at(-0.6f, 0.38f + h * 0.9f), thick * 0.9f, rope);
        b.line(f.at(0.8f, 0.2f + h), f.at(0.6f, 0.38f + h * 0.9f), thick * 0.9f, rope);
    }
}

// Dots round a circle, fading like a turning sign.
void spinner(FlatBatch& b, const Rect& r, const glm::vec4& tint)
{
    const Frame f{squareIn(r)};
    for (int i = 0; i < kSpinnerDots; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSpinnerDots;
        // Falls from 1 at the top dot to 0.3 at the last, going clockwise. No time comes in, so
        // the same call gives the same dots.
        const float fade = 1.0f - 0.8f * static_cast<float>(i) / kSpinnerDots;
        ellipse(b, f.oval(0.7f * std::sin(a), 0.5f + 0.35f * std::cos(a), 0.15f, 0.075f),
                glm::vec4(glm::vec3(tint), tint.a * fade));
    }
}

} // namespace

int patternOf(std::string_view picture)
{
    if (picture.empty())
        return Plain;
    const std::string n = lower(picture);
    if (has(n, "coin") || has(n, "circle") || has(n, "dot") || has(n, "knob") || has(n, "round"))
        return Disc;
    if (has(n, "stripe") || has(n, "background"))
        return Stripes;
    if (has(n, "pattern") || has(n, "tile") || has(n, "crowd"))
        return Checker;
    return Plain;
}

void drawPicture(FlatBatch& b, std::string_view picture, const Rect& r, const glm::vec4& tint)
{
    const glm::vec2 size = r.size();
    // An empty rectangle or a fully faded tint adds nothing to the batch.
    if (size.x <= 0.0f || size.y <= 0.0f || tint.a <= 0.0f)
        return;
    if (const roster::Wrestler* w = wrestlerOfPicture(picture)) {
        // A 100 by 136 rectangle shows the standing figure, a 100 by 130 one the portrait.
        wrestler(b, lookOf(*w, roster::costumeOfPicture(picture)), size.y > size.x * kTallAspect, r, tint.a);
        return;
    }
    const std::string n = lower(picture);
    // The first word found wins, so a name with both "lock" and "coin" is a padlock.
    if (has(n, "lock")) {
        padlock(b, r, tint);
    } else if (has(n, "coin")) {
        coin(b, r, tint);
    } else if (has(n, "arena")) {
        arena(b, r, tint);
    } else if (has(n, "loading")) {
        spinner(b, r, tint);
    } else {
        b.rect(r, tint, patternOf(picture));
    }
}

} // namespace tb::render
