/*
 * Builds an arena's floor, stands, ring, props, car and stage out of boxes and tubes. piece()
 * chooses by kind and works from a frame matrix with a centre `c` and half extents `h` inside it,
 * handing the larger kinds to stand(), car() and stage(). Solid shapes go to the target's lit
 * batch, the ring's mat to its sheen batch and the lamps' halos to its glow batch. The crowd's
 * variety comes from hashed seat numbers, so a spectator of an unmoved block looks the same on
 * each call.
 */
#include "render/ArenaDrawer.hpp"

#include "platform/anim/Animator.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tb::render {
namespace {

constexpr glm::vec3 kFloorColour{0.24f, 0.23f, 0.26f}; // lit by fixed lights: no glancing sheen to lighten it
constexpr float kFloorHalfSize = 120.0f; // metres
constexpr float kFloorThickness = 0.05f; // half, metres, its top at 0
// The floor is cut into tiles, lit at their corners: small round the ring, so that the pool of
// light under its lamps shades smoothly, larger beyond, where only the haze changes over them.
constexpr float kFloorTile = 3.0f;
// Ten tiles of 3 m make a square of 30 m, the same as three outer tiles of 10 m. Changing one size
// without the others leaves a gap or an overlap where the two grids meet.
constexpr int kFloorTilesAcross = 10;
constexpr float kOuterTile = 10.0f;

// Stands: tiers of this depth, seats this wide; a spectator's boxes in metres.
constexpr float kRowDepth = 0.9f;
constexpr float kSeatWidth = 0.55f;
constexpr glm::vec3 kSeatColours[] = {{0.2f, 0.2f, 0.25f}, {0.25f, 0.24f, 0.3f}};
constexpr glm::vec3 kShirts[] = {{0.75f, 0.15f, 0.15f}, {0.15f, 0.3f, 0.7f}, {0.85f, 0.75f, 0.2f}, {0.2f, 0.55f, 0.3f},
                                 {0.85f, 0.85f, 0.85f}, {0.12f, 0.12f, 0.14f}, {0.55f, 0.25f, 0.6f}, {0.9f, 0.45f, 0.15f}};
constexpr glm::vec3 kSkins[] = {{0.85f, 0.64f, 0.5f}, {0.62f, 0.43f, 0.3f}, {0.4f, 0.27f, 0.18f}};
constexpr float kSeatedHeight = 0.62f;   // from the tier to the shoulders
constexpr float kStandingRise = 0.45f;   // how much higher a spectator on its feet stands
constexpr float kTorsoHalfWidth = 0.19f;
constexpr float kTorsoHalfDepth = 0.12f;
constexpr float kHeadHalf = 0.1f;
constexpr float kArmHalf = 0.045f;
constexpr float kShoulderOut = 0.23f;
constexpr float kArmLength = 0.55f;

constexpr glm::vec4 kBarrierColour{0.08f, 0.08f, 0.1f, 1.0f};
constexpr glm::vec4 kBarrierRail{0.75f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 kRampColour{0.14f, 0.14f, 0.17f, 1.0f};
constexpr glm::vec4 kRampTrim{0.35f, 0.7f, 1.0f, 1.0f};
constexpr glm::vec4 kStageColour{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 kScreenColour{0.12f, 0.16f, 0.35f, 1.0f};
constexpr glm::vec4 kTrussColour{0.55f, 0.56f, 0.6f, 1.0f};
constexpr glm::vec4 kLampColours[] = {{1.0f, 0.85f, 0.55f, 1.0f}, {0.5f, 0.75f, 1.0f, 1.0f}, {1.0f, 0.4f, 0.35f, 1.0f}};
constexpr float kLampGlow = 0.55f;       // metres across a lamp's glow
constexpr float kLampGlowAlpha = 0.8f;
constexpr float kScreenHeight = 3.6f;    // the stage's back wall over its deck
constexpr int kStageLamps = 7;

constexpr glm::vec4 kGlass{0.1f, 0.13f, 0.18f, 1.0f};
constexpr glm::vec4 kTyre{0.06f, 0.06f, 0.07f, 1.0f};
constexpr glm::vec4 kHubColour{0.35f, 0.36f, 0.4f, 1.0f};
constexpr glm::vec4 kSpokeColour{0.85f, 0.86f, 0.9f, 1.0f};
constexpr glm::vec4 kBumperColour{0.12f, 0.12f, 0.13f, 1.0f};
constexpr glm::vec4 kHeadlight{1.0f, 0.95f, 0.75f, 1.0f};
constexpr glm::vec4 kTailLight{0.9f, 0.08f, 0.06f, 1.0f};
constexpr glm::vec4 kApronColour{0.08f, 0.09f, 0.16f, 1.0f};
constexpr glm::vec4 kMatEdgeColour{0.9f, 0.9f, 0.92f, 1.0f};
constexpr glm::vec4 kPadColour{0.8f, 0.1f, 0.1f, 1.0f}; // the posts' top pads
constexpr glm::vec4 kHandleColour{0.5f, 0.32f, 0.15f, 1.0f};
constexpr float kShade = 0.55f; // legs and alternate steps, of the piece's colour

// piece() asks for a colour whatever the kind. Those that end in the grey are painted with
// constants of their own or not drawn by piece(), so the grey does not show.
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
    case Look::Kind::Figure:
    case Look::Kind::Stand:
    case Look::Kind::Barrier:
    case Look::Kind::Ramp:
    case Look::Kind::Stage: break;
    }
    return glm::vec3(0.5f);
}

// A box from one point to another, `half` thick across.
void beam(Solids& solids, const glm::vec3& a, const glm::vec3& b, float half, const glm::vec4& colour)
{
    // The length lies on the local y axis, as a half extent: a beam of 2 m gets 1. The box is
    // centred on the frame's origin, so along() has to put that origin midway between the points.
    solids.box(Solids::along(a, b), glm::vec3(0.0f), {half, 0.5f * glm::length(b - a), half}, colour);
}

// A soft glow round a lamp, facing the view.
void glowAt(ArenaTarget& out, const glm::vec3& at, float size, const glm::vec4& colour)
{
    // `size` is the full width: the quad starts half of each span away from `at`, so 0.4 reaches
    // 0.2 to each side. The view's own right and up axes keep it facing the camera, and
    // coordinates from -1 to 1 put zero at the lamp.
    const glm::vec3 across = out.right * size, upward = out.up * size;
    out.glow.quad(at - 0.5f * (across + upward), across, upward, {-1, -1}, {1, 1}, colour, Blob);
}

// Spreads each input bit over the whole word, so that neighbouring seat numbers give very
// different results. The shifts and odd multipliers can each be undone, so distinct inputs stay
// distinct; zero stays zero. Changing a constant reshuffles the whole crowd.
std::uint32_t mixBits(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// A block's mood, as its crowd state set its animator.
enum class Mood { Seated, OnItsFeet, Clapping, Celebrating };

// A stand without an animator sits. The order of the tests is a ranking: "Celebrate" wins over
// "Clap" when both are set, and "animID" counts only when neither is.
Mood moodOf(const Animator* mood)
{
    if (!mood)
        return Mood::Seated;
    if (mood->getBool("Celebrate"))
        return Mood::Celebrating;
    if (mood->getBool("Clap"))
        return Mood::Clapping;
    return mood->getFloat("animID") > 0.5f ? Mood::OnItsFeet : Mood::Seated;
}

// What one spectator is doing: the block's mood, but not everyone joins in.
enum class Doing { Sitting, Standing, Clapping, Cheering, FistPump };

Doing doingOf(Mood mood, std::uint32_t seed)
{
    // Variants 0 to 4 are about equally common. A celebrating block is two fifths cheering, two
    // fifths pumping a fist and one fifth clapping; in the other moods, variant 4 is the fifth
    // that does not join in. The variant depends on the seed alone, so the same spectators hold
    // out each time.
    const int variant = static_cast<int>(seed % 5u);
    switch (mood) {
    case Mood::Celebrating: return variant < 2 ? Doing::Cheering : variant < 4 ? Doing::FistPump : Doing::Clapping;
    case Mood::Clapping: return variant < 4 ? Doing::Clapping : Doing::Standing;
    case Mood::OnItsFeet: return variant < 4 ? Doing::Standing : Doing::Sitting;
    case Mood::Seated: break;
    }
    return variant < 4 ? Doing::Sitting : Doing::Standing;
}

} // namespace

// Rounds to the nearest count: an h.z of 2 is 4 m deep, 4.44 rows, so 4. stand() then divides the
// real depth by that, giving tiers of 1 m. Even a very shallow block keeps one row.
int ArenaDrawer::rowsIn(const glm::vec3& h) { return std::max(1, static_cast<int>(std::lround(2.0f * h.z / kRowDepth))); }

// Rounds down, so seats come out no narrower than kSeatWidth unless the block is too short for
// one: an h.x of 1 gives 3.6, so 3 seats of 0.67 m.
int ArenaDrawer::seatsAlong(const glm::vec3& h) { return std::max(1, static_cast<int>(2.0f * h.x / kSeatWidth)); }

void ArenaDrawer::floor(Solids& solids, const std::function<bool(const glm::vec3&, float)>& inView) const
{
    const glm::vec4 colour(kFloorColour, 1.0f);
    const auto tile = [&](glm::vec2 at, float size) {
        const glm::vec3 centre{at.x, -kFloorThickness, at.y};
        // The radius has to cover the tile's corners, or tiles would vanish at the edge of the
        // picture. Half the diagonal is 0.707 of the size, so 0.75 leaves a little to spare.
        if (inView(centre, size * 0.75f))
            solids.box(glm::mat4(1.0f), centre, {size * 0.5f, kFloorThickness, size * 0.5f}, colour);
    };
    // Half the small square, 15 m; its tile centres run from -13.5 to 13.5.
    const float inner = 0.5f * kFloorTile * kFloorTilesAcross;
    for (int i = 0; i < kFloorTilesAcross; ++i)
        for (int j = 0; j < kFloorTilesAcross; ++j)
            tile(glm::vec2(-inner + kFloorTile * 0.5f) + kFloorTile * glm::vec2(i, j), kFloorTile);
    // The large tiles line up with the small ones' square, three of them across it.
    const int reach = static_cast<int>(kFloorHalfSize / kOuterTile);
    // With `inner` at 15 this is 1, so large tiles -1 to 1, which span -15 to 15, are left to the
    // small grid. `reach` is 12, which puts the outer edge at 125 m, slightly past kFloorHalfSize.
    const int middle = static_cast<int>(inner / kOuterTile);
    for (int i = -reach; i <= reach; ++i)
        for (int j = -reach; j <= reach; ++j)
            if (std::abs(i) > middle || std::abs(j) > middle)
                tile(kOuterTile * glm::vec2(i, j), kOuterTile);
}

bool ArenaDrawer::isProp(Look::Kind kind)
{
    return kind == Look::Kind::Hammer || kind == Look::Kind::Chair || kind == Look::Kind::Table || kind == Look::Kind::Stair;
}

// The front row is at -z and the tiers climb towards +z. Returns the number of spectators drawn,
// rows times seats.
int ArenaDrawer::stand(const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h, const Animator* mood, Solids& solids) const
{
    const int rows = rowsIn(h);
    const int seats = seatsAlong(h);
    const float depth = 2.0f * h.z / static_cast<float>(rows);
    // The last tier's top meets the top of the bounds, so the spectators themselves rise above the
    // box that `h` describes.
    const float rise = 2.0f * h.y / static_cast<float>(rows);
    const float width = 2.0f * h.x / static_cast<float>(seats);
    const float bottom = c.y - h.y;
    const Mood blockMood = moodOf(mood);
    const float beat = mood ? mood->currentState().normalizedTime : 0.0f;
    // The block's own place seeds who sits where, so that neighbouring blocks differ.
    const std::uint32_t block = mixBits(static_cast<std::uint32_t>(std::lround(frame[3].x * 7.0f + frame[3].z * 131.0f)));
    int seated = 0;
    for (int r = 0; r < rows; ++r) {
        const float front = c.z - h.z + depth * static_cast<float>(r);
        const float top = bottom + rise * static_cast<float>(r + 1);
        // Each tier from the floor up, so that nothing shows under it.
        solids.box(frame, {c.x, 0.5f * (bottom + top), front + 0.5f * depth}, {h.x, 0.5f * (top - bottom), 0.5f * depth},
                   glm::vec4(kSeatColours[r % 2], 1.0f));
        for (int i = 0; i < seats; ++i) {
            // Seat numbers within a block differ as long as a row has fewer than 977 seats, since
            // 977 and 61 share no factor. The traits below use different shifts of the seed, so
            // that shirt, skin, size and timing do not visibly go together.
            const std::uint32_t seed = mixBits(block ^ static_cast<std::uint32_t>(r * 977 + i * 61 + 1));
            const Doing doing = doingOf(blockMood, seed >> 3);
            // The middle of the seat, then up to 3 cm to either side, so that the rows do not look
            // ruled.
            const float x = c.x - h.x + width * (static_cast<float>(i) + 0.5f) + (static_cast<float>(seed % 7u) - 3.0f) * 0.01f;
            const float z = front + depth * 0.55f;
            // Eight sizes from 0.92 to 1.08.
            const float size = 0.92f + 0.16f * static_cast<float>((seed >> 8) % 8u) / 7.0f;
            // One unit of normalised time is one full swing, so the motion joins up when the
            // animation loops. The seat's own offset, 0 to 15 sixteenths, keeps the crowd out of
            // step.
            const float phase = beat + static_cast<float>((seed >> 12) % 16u) / 16.0f;
            const float swing = std::sin(2.0f * glm::pi<float>() * phase);
            const bool up = doing != Doing::Sitting;
            // Getting up lengthens the torso instead of moving it, as there are no legs: at size 1
            // the shoulders are 0.62 m above the tier when sitting and 1.07 m when standing.
            const float shoulders = top + size * (kSeatedHeight + (up ? kStandingRise : 0.0f));
            const glm::vec4 shirt(kShirts[(seed >> 16) % std::size(kShirts)], 1.0f);
            const glm::vec4 skin(kSkins[(seed >> 20) % std::size(kSkins)], 1.0f);

            const float base = up ? top : top + 0.05f;
            solids.box(frame, {x, 0.5f * (base + shoulders), z}, {kTorsoHalfWidth * size, 0.5f * (shoulders - base), kTorsoHalfDepth * size}, shirt);
            // The head's underside is 0.05 of `size` above the shoulders, which leaves a gap for
            // the neck.
            solids.box(frame, {x, shoulders + (0.05f + kHeadHalf) * size, z}, glm::vec3(kHeadHalf * size), skin);
            for (float side : {-1.0f, 1.0f}) {
                const glm::vec3 shoulder{x + side * kShoulderOut * size, shoulders - 0.05f, z};
                // The pose that stays unless a case below replaces it; forward is -z, towards the
                // front row.
                glm::vec3 hand = shoulder + glm::vec3(side * 0.04f, -kArmLength, -0.06f) * size; // hanging
                switch (doing) {
                case Doing::Sitting:
                case Doing::Standing: break;
                case Doing::Clapping: // hands meeting and parting in front of the chest
                    // `swing` is brought from -1..1 to 0..1, so each hand moves between 0.03 and
                    // 0.12 from the body's middle, times `size`, and the two do not cross.
                    hand = {x + side * (0.03f + 0.09f * (0.5f + 0.5f * swing)) * size, shoulders - 0.15f * size, z - 0.42f * size};
                    break;
                case Doing::Cheering: // both arms high, pumping
                    // The hands go between 0.73 and 0.97 of an arm's length above the shoulders.
                    hand = shoulder + glm::vec3(side * 0.18f, kArmLength * (0.85f + 0.12f * swing), -0.08f) * size;
                    break;
                case Doing::FistPump: // one fist punching the air
                    // The arm on the -x side keeps hanging, while this one reaches from 0.42 to
                    // 0.98 of its length upwards.
                    if (side > 0.0f)
                        hand = shoulder + glm::vec3(0.06f, kArmLength * (0.7f + 0.28f * swing), -0.12f) * size;
                    break;
                }
                // beam() builds its own frame from two points, so both go through `frame` first,
                // unlike the boxes above. Arms in action are bare; hanging ones take the shirt's
                // colour.
                beam(solids, glm::vec3(frame * glm::vec4(shoulder, 1.0f)), glm::vec3(frame * glm::vec4(hand, 1.0f)), kArmHalf * size,
                     up && doing != Doing::Standing ? skin : shirt);
            }
            ++seated;
        }
    }
    return seated;
}

// Sizes are mostly shares of `h`, so the car follows its bounds. `travelled` only turns the
// wheels; the car's place comes from `frame`.
void ArenaDrawer::car(const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h, float travelled, ArenaTarget& out) const
{
    Solids& s = out.lit;
    const glm::vec4 paint(colourOf(Look::Kind::Car), 1.0f);
    const float bottom = c.y - h.y;
    const float wheel = 0.55f * h.y;   // radius
    const float tyre = 0.13f * h.x;    // half its width
    // In units of h.y above the bottom, the body runs from 0.35 to 1.25, the cabin from there to
    // 2, and the wheels reach 1.1, so the tyres overlap the lower body.
    const float belt = bottom + 1.25f * h.y; // where the body meets the cabin
    // The body over the wheels, bumpers at both ends, the cabin set back with its roof.
    s.box(frame, {c.x, 0.5f * (bottom + 0.35f * h.y + belt), c.z}, {0.94f * h.x, 0.5f * (belt - bottom - 0.35f * h.y), 0.97f * h.z}, paint);
    for (float end : {-1.0f, 1.0f})
        s.box(frame, {c.x, bottom + 0.5f * h.y, c.z + end * 0.98f * h.z}, {0.96f * h.x, 0.12f * h.y, 0.04f * h.z}, kBumperColour);
    const float roof = c.y + h.y;
    // Taking 0.04 from both the centre and the half height keeps the glass's foot on `belt` and
    // brings its top down to roof - 0.08, the underside of the roof plate.
    s.box(frame, {c.x, 0.5f * (belt + roof) - 0.04f, c.z - 0.15f * h.z}, {0.8f * h.x, 0.5f * (roof - belt) - 0.04f, 0.45f * h.z}, kGlass);
    s.box(frame, {c.x, roof - 0.04f, c.z - 0.17f * h.z}, {0.82f * h.x, 0.04f, 0.42f * h.z}, paint);
    // Lights: white at the front (+z, the way it drives), red behind, each glowing.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 head{c.x + side * 0.62f * h.x, belt - 0.18f * h.y, c.z + 0.975f * h.z};
        const glm::vec3 tail{c.x + side * 0.7f * h.x, belt - 0.15f * h.y, c.z - 0.975f * h.z};
        s.box(frame, head, {0.2f * h.x, 0.08f * h.y, 0.03f * h.z}, kHeadlight);
        s.box(frame, tail, {0.16f * h.x, 0.07f * h.y, 0.03f * h.z}, kTailLight);
        // Glows are placed outside the car's frame, so the point is transformed here, after a
        // shift of 0.08 outwards from the lamp's centre.
        glowAt(out, glm::vec3(frame * glm::vec4(head + glm::vec3(0, 0, 0.08f), 1.0f)), 0.7f, glm::vec4(glm::vec3(kHeadlight), 0.85f));
        glowAt(out, glm::vec3(frame * glm::vec4(tail - glm::vec3(0, 0, 0.08f), 1.0f)), 0.4f, glm::vec4(glm::vec3(kTailLight), 0.7f));
    }
    // Wheels that roll with the metres driven: a tyre, a hub and a spoke that show the turn.
    const float turn = travelled / wheel;
    // `turn` is in radians, distance over radius: a wheel of 0.35 m goes round once in about 2.2
    // m.
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f}) {
            // Set in by half the tyre's width, so that its outer face is flush with h.x. What is
            // built on `axle` takes part in the roll.
            const glm::mat4 axle = glm::rotate(glm::translate(frame, {c.x + side * (h.x - tyre), bottom + wheel, c.z + end * 0.62f * h.z}),
                                               turn, glm::vec3(1, 0, 0));
            // The tube's length is on y, as for the posts: the scale gives the radius and the full
            // width, and the quarter turn about z then lays the tube along the axle.
            s.tube(glm::scale(glm::rotate(axle, glm::half_pi<float>(), glm::vec3(0, 0, 1)), glm::vec3(wheel, 2.0f * tyre, wheel)), kTyre);
            // Two square plates, the second turned by 45 degrees, make an eight-pointed hub.
            for (float quarter : {0.0f, 0.25f})
                s.box(glm::rotate(axle, quarter * glm::pi<float>(), glm::vec3(1, 0, 0)), {side * tyre, 0.0f, 0.0f},
                      {0.01f, 0.5f * wheel, 0.5f * wheel}, kHubColour);
            // The hub ends 0.01 beyond the tyre's face and the spoke 0.02 beyond it, so they share
            // no plane and the spoke stays visible.
            s.box(axle, {side * (tyre + 0.012f), 0.0f, 0.0f}, {0.008f, 0.58f * wheel, 0.08f * wheel}, kSpokeColour);
        }
}

// The stage faces -z, with its wall at the +z edge. `h` bounds the deck alone: the wall, truss and
// lamps stand above it.
void ArenaDrawer::stage(const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h, ArenaTarget& out) const
{
    Solids& s = out.lit;
    const float deck = c.y + h.y;
    s.box(frame, c, h, kStageColour);
    // The back wall, a screen on it, and the truss over the deck carrying the lamps.
    const float back = c.z + h.z;
    s.box(frame, {c.x, deck + 0.5f * kScreenHeight, back + 0.1f}, {h.x, 0.5f * kScreenHeight, 0.1f}, kStageColour);
    // The screen's rear face touches the wall's front. It covers 0.2 to 0.9 of the wall's height.
    s.box(frame, {c.x, deck + 0.55f * kScreenHeight, back - 0.02f}, {0.8f * h.x, 0.35f * kScreenHeight, 0.02f}, kScreenColour);
    const float truss = deck + kScreenHeight + 0.3f;
    for (float side : {-1.0f, 1.0f})
        s.box(frame, {c.x + side * h.x, 0.5f * (deck + truss), c.z - 0.6f * h.z}, {0.08f, 0.5f * (truss - deck), 0.08f}, kTrussColour);
    s.box(frame, {c.x, truss, c.z - 0.6f * h.z}, {h.x + 0.08f, 0.1f, 0.1f}, kTrussColour);
    for (int i = 0; i < kStageLamps; ++i) {
        // Lamps sit in the middle of equal shares of the width: with an h.x of 3.5, the seven are
        // at -3, -2 and so on to 3.
        const float x = c.x - h.x + 2.0f * h.x * (static_cast<float>(i) + 0.5f) / kStageLamps;
        const glm::vec4& lamp = kLampColours[static_cast<std::size_t>(i) % std::size(kLampColours)];
        const glm::vec3 at{x, truss - 0.2f, c.z - 0.6f * h.z - 0.05f};
        s.box(frame, at, {0.1f, 0.1f, 0.12f}, lamp);
        glowAt(out, glm::vec3(frame * glm::vec4(at - glm::vec3(0, 0, 0.15f), 1.0f)), kLampGlow * 2.0f,
               glm::vec4(glm::vec3(lamp), kLampGlowAlpha));
    }
}

// Returns the number of spectators drawn, which is 0 for everything but a stand. Of the motion, a
// stand uses `mood` and a car `travelled`; the other kinds ignore it.
int ArenaDrawer::piece(Look::Kind kind, const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h, const PieceMotion& motion,
                       ArenaTarget& out) const
{
    Solids& solids = out.lit;
    const glm::vec3 tint = colourOf(kind);
    const glm::vec4 colour(tint, 1.0f);
    const glm::vec4 dark(tint * kShade, 1.0f);
    switch (kind) {
    case Look::Kind::Figure: break; // drawn by the figures
    case Look::Kind::Stand: return stand(frame, c, h, motion.mood, solids);
    case Look::Kind::Car: car(frame, c, h, motion.travelled, out); break;
    case Look::Kind::Stage: stage(frame, c, h, out); break;
    case Look::Kind::Barrier:
        // A padded wall with a coloured rail along its top.
        solids.box(frame, {c.x, c.y - 0.06f, c.z}, {h.x, h.y - 0.06f, h.z}, kBarrierColour);
        // The wall stops 0.12 short of the top of the bounds and the rail fills exactly that
        // space, standing out a little at the sides.
        solids.box(frame, {c.x, c.y + h.y - 0.06f, c.z}, {h.x + 0.01f, 0.06f, h.z + 0.02f}, kBarrierRail);
        break;
    case Look::Kind::Ramp:
        // A walkway to the ring with a lit strip along each edge.
        solids.box(frame, c, h, kRampColour);
        for (float side : {-1.0f, 1.0f})
            solids.box(frame, {c.x + side * (h.x - 0.04f), c.y + h.y, c.z}, {0.04f, 0.015f, h.z}, kRampTrim);
        break;
    case Look::Kind::Ring: {
        // A dark apron under a mat with a white edge; the mat takes the lamps' sheen.
        const float top = c.y + h.y;
        // The three tops are 5 mm apart so that they do not flicker through each other: the mat at
        // top + 0.01, the white edge at top + 0.005, the apron at top. The mat is also smaller,
        // which leaves a white band 0.07 wide round it.
        out.sheen.box(frame, {c.x, top - 0.015f, c.z}, {h.x - 0.06f, 0.025f, h.z - 0.06f}, colour);
        solids.box(frame, {c.x, top - 0.02f, c.z}, {h.x + 0.01f, 0.025f, h.z + 0.01f}, kMatEdgeColour);
        solids.box(frame, c, h, kApronColour);
        break;
    }
    case Look::Kind::Post: {
        // The smaller half extent keeps the round post inside bounds that are not square.
        const float r = std::min(h.x, h.z);
        solids.tube(glm::scale(glm::translate(frame, c), glm::vec3(r, 2.0f * h.y, r)), colour);
        solids.box(frame, {c.x, c.y + h.y - 0.1f, c.z}, {r * 1.25f, 0.1f, r * 1.25f}, kPadColour);
        break;
    }
    case Look::Kind::Rope:
        // The quarter turn about x lays the tube's length along z and swaps its other two axes,
        // hence the order h.x, 2 * h.z, h.y. A rope's bounds must therefore be long in z.
        solids.tube(glm::scale(glm::translate(frame, c) * glm::mat4_cast(glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0))),
                               glm::vec3(h.x, 2.0f * h.z, h.y)),
                    colour);
        break;
    case Look::Kind::Hammer:
        // In units of h.x, the handle runs from -1 to 0.6 and the head from 0.56 to 1, so they
        // overlap slightly and no gap shows. The head is thicker than the bounds in y and z.
        solids.box(frame, c + glm::vec3(-0.2f * h.x, 0.0f, 0.0f), {0.8f * h.x, 0.4f * h.y, 0.3f * h.z}, kHandleColour);
        solids.box(frame, c + glm::vec3(0.78f * h.x, 0.0f, 0.0f), {0.22f * h.x, 2.2f * h.y, 1.2f * h.z}, colour);
        break;
    case Look::Kind::Chair: {
        // In units of h.y, the seat is at 0, the legs fill -1 to 0, the uprights 0 to 1 and the
        // back panel 0.15 to 0.95. The back is at -z, so a sitter would face +z.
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
        // The top fills 0.84 to 1 of h.y and the legs -1 to 0.84, so they meet without
        // overlapping.
        solids.box(frame, c + glm::vec3(0.0f, 0.92f * h.y, 0.0f), {h.x, 0.08f * h.y, h.z}, colour);
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                solids.box(frame, c + glm::vec3(0.9f * x * h.x, -0.08f * h.y, 0.85f * z * h.z), {0.04f * h.x, 0.92f * h.y, 0.06f * h.z}, dark);
        break;
    }
    case Look::Kind::Stair: {
        // Three steps rising towards +z, each with a lighter tread.
        for (int i = 0; i < 3; ++i) {
            const float fi = static_cast<float>(i);
            const float z0 = -h.z + fi * (2.0f * h.z / 3.0f);
            const float top = -h.y + (fi + 1.0f) * (2.0f * h.y / 3.0f);
            // Each step is a solid block from its front edge to the back of the stair and down to
            // the bottom, so nothing is open underneath. With an h.y of 0.3, the tops are at -0.1,
            // 0.1 and 0.3.
            const glm::vec3 half{h.x, (top + h.y) * 0.5f, (h.z - z0) * 0.5f};
            // The middle step has the full colour and the other two the dark shade, which sets
            // them apart.
            solids.box(frame, c + glm::vec3(0.0f, -h.y + half.y, z0 + half.z), half, i % 2 ? colour : dark);
        }
        break;
    }
    }
    return 0;
}

} // namespace tb::render
