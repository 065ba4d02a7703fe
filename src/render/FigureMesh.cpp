#include "render/FigureMesh.hpp"

#include "content/FigureProportions.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <iterator>
#include <utility>

namespace tb::render {
namespace {

constexpr glm::vec4 kEyeColour{0.05f, 0.05f, 0.06f, 1.0f};
// Slices round a limb, rings along a whole limb, and stacks of a round end, at each detail.
constexpr std::array<int, DetailCount> kSlices{14, 10, 7};
constexpr std::array<int, DetailCount> kRings{6, 4, 2};
constexpr std::array<int, DetailCount> kCapStacks{4, 3, 2};
constexpr std::array<glm::ivec2, DetailCount> kBallCuts{glm::ivec2(14, 9), glm::ivec2(10, 6), glm::ivec2(7, 4)};

using J = Joint;

std::size_t at(Joint j) { return static_cast<std::size_t>(j); }

// The offsets added up, every rotation the identity.
std::array<glm::vec3, kJointCount> addUpRest()
{
    std::array<glm::vec3, kJointCount> p{};
    for (std::size_t j = 0; j < kJointCount; ++j) {
        const Joint joint = static_cast<Joint>(j);
        p[j] = figure::kRestOffsets[j] + (joint == Joint::Pelvis ? glm::vec3(0.0f) : p[at(jointParent(joint))]);
    }
    return p;
}

// A length of a limb: up to `to` of the way along it, in `paint`, of `radius`.
struct Length {
    float to;
    Paint paint;
    float radius;
};

// Follows `from` fully at 0 and `to` fully at 1.
struct Follow {
    Joint from, to;
    float weight; // of `to`
};

class Builder {
public:
    explicit Builder(Detail d) : d_(d), rest_(FigureMesh::restPlaces()) {}

    glm::vec3 rest(Joint j) const { return rest_[at(j)]; }

    // A limb from joint `a` to joint `b` on the bone `a` hangs from: its rings near `a` follow
    // `a`'s parent half-way (`start`), near `b` follow `b` half-way (`end`). The limb is cut
    // into lengths, each up to `to` of the way along, in its paint and of its radius; round
    // ends close it.
    void limb(Joint start, Joint a, Joint b, Joint end, std::initializer_list<Length> lengths)
    {
        tubeOn(start, a, end, rest(a), rest(b), lengths);
    }
    // A bar across one bone from joint `a` to joint `b` (the shoulders, the hips).
    void bar(Joint bone, Joint a, Joint b, float radius, Paint paint) { tubeOn(bone, bone, bone, rest(a), rest(b), {{1.0f, paint, radius}}); }

    // A ring round the limb from `a` to `b` at `u` of the way (tape, a pad's rim).
    void band(Joint a, Joint b, Joint bone, float u, float radius, float width, Paint paint)
    {
        const glm::vec3 pa = rest(a), pb = rest(b);
        const glm::vec3 axis = glm::normalize(pb - pa);
        const glm::vec3 centre = glm::mix(pa, pb, u);
        const Follow f{bone, bone, 0.0f};
        tube({{centre - axis * width * 0.5f, radius, 0.0f, f}, {centre + axis * width * 0.5f, radius, 0.0f, f}}, pa, pb, paint);
    }

    // A ball (an ellipsoid of these half axes) on one joint.
    void ball(Joint bone, glm::vec3 centre, glm::vec3 half, Paint paint)
    {
        const glm::ivec2 cut = kBallCuts[d_];
        const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
        for (int stack = 0; stack <= cut.y; ++stack) {
            const float phi = std::numbers::pi_v<float> * static_cast<float>(stack) / static_cast<float>(cut.y);
            for (int slice = 0; slice <= cut.x; ++slice) {
                const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(slice) / static_cast<float>(cut.x);
                const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
                vertex(centre + n * half, glm::normalize(n / half), {bone, bone, 0.0f}, paint);
            }
        }
        grid(base, cut.y, cut.x, true);
    }

    // A box on one joint (a boot's sole).
    void box(Joint bone, glm::vec3 centre, glm::vec3 half, Paint paint)
    {
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                glm::vec3 n(0.0f), u(0.0f), w(0.0f);
                n[axis] = sign;
                u[(axis + 1) % 3] = 1.0f;
                w[(axis + 2) % 3] = 1.0f;
                if (sign < 0.0f)
                    std::swap(u, w);
                const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
                for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
                    vertex(centre + (n + u * a + w * b) * half, n, {bone, bone, 0.0f}, paint);
                for (const int k : {0, 1, 2, 0, 2, 3})
                    mesh.indices.push_back(static_cast<std::uint16_t>(base + k));
            }
    }

    FigureMesh mesh;

private:
    void tubeOn(Joint start, Joint bone, Joint end, glm::vec3 pa, glm::vec3 pb, std::initializer_list<Length> lengths)
    {
        const auto followAt = [&](float u) {
            u = std::clamp(u, 0.0f, 1.0f);
            return u < 0.5f ? Follow{start, bone, start == bone ? 1.0f : 0.5f + u}
                            : Follow{bone, end, end == bone ? 0.0f : u - 0.5f};
        };
        float from = 0.0f;
        for (auto it = lengths.begin(); it != lengths.end(); ++it) {
            const Length& piece = *it;
            const int rings = std::max(1, static_cast<int>(std::ceil(static_cast<float>(kRings[d_]) * (piece.to - from))));
            std::vector<Ring> body;
            if (it == lengths.begin())
                cap(body, pa, pb, piece.radius, -1.0f, followAt(0.0f));
            for (int r = 0; r <= rings; ++r) {
                const float u = from + (piece.to - from) * static_cast<float>(r) / static_cast<float>(rings);
                body.push_back({glm::mix(pa, pb, u), piece.radius, 0.0f, followAt(u)});
            }
            if (std::next(it) == lengths.end())
                cap(body, pa, pb, piece.radius, 1.0f, followAt(1.0f));
            tube(body, pa, pb, piece.paint);
            from = piece.to;
        }
    }

    struct Ring {
        glm::vec3 centre;
        float radius;
        float along; // how far the ring's normals lean along the limb (the round ends)
        Follow follow;
    };

    // The round end of a tube at `pa` (side -1) or `pb` (side 1), rings in order along it.
    void cap(std::vector<Ring>& rings, glm::vec3 pa, glm::vec3 pb, float radius, float side, Follow follow) const
    {
        const glm::vec3 axis = glm::normalize(pb - pa);
        const glm::vec3 end = side < 0.0f ? pa : pb;
        const int stacks = kCapStacks[d_];
        std::vector<Ring> round;
        for (int s = stacks; s >= 1; --s) {
            const float phi = 0.5f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(stacks);
            round.push_back({end + axis * (std::sin(phi) * radius * side), std::cos(phi) * radius, std::sin(phi) * side, follow});
        }
        if (side < 0.0f)
            rings.insert(rings.end(), round.begin(), round.end());
        else
            rings.insert(rings.end(), round.rbegin(), round.rend());
    }

    void tube(const std::vector<Ring>& rings, glm::vec3 pa, glm::vec3 pb, Paint paint)
    {
        const glm::vec3 axis = glm::normalize(pb - pa);
        const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 side = glm::normalize(glm::cross(helper, axis));
        const glm::vec3 front = glm::cross(side, axis);
        const int slices = kSlices[d_];
        const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
        for (const Ring& r : rings)
            for (int s = 0; s <= slices; ++s) {
                const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(slices);
                const glm::vec3 radial = side * std::cos(theta) + front * std::sin(theta);
                const float lean = r.along;
                const glm::vec3 n = glm::normalize(radial * std::sqrt(std::max(0.0f, 1.0f - lean * lean)) + axis * lean);
                vertex(r.centre + radial * r.radius, n, r.follow, paint);
            }
        grid(base, static_cast<int>(rings.size()) - 1, slices, false);
    }

    void vertex(glm::vec3 p, glm::vec3 n, Follow f, Paint paint)
    {
        mesh.vertices.push_back({p, n, {static_cast<float>(f.from), static_cast<float>(f.to)}, f.weight, static_cast<float>(paint)});
    }

    // Rows of (columns + 1) vertices from `base`, joined into quads.
    void grid(std::uint16_t base, int rows, int columns, bool flip)
    {
        const int stride = columns + 1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const auto i = static_cast<std::uint16_t>(base + r * stride + c);
                const auto below = static_cast<std::uint16_t>(i + stride);
                if (flip)
                    mesh.indices.insert(mesh.indices.end(), {i, static_cast<std::uint16_t>(i + 1), below, static_cast<std::uint16_t>(i + 1),
                                                             static_cast<std::uint16_t>(below + 1), below});
                else
                    mesh.indices.insert(mesh.indices.end(), {i, below, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(i + 1),
                                                             below, static_cast<std::uint16_t>(below + 1)});
            }
    }

    Detail d_;
    std::array<glm::vec3, kJointCount> rest_;
};

} // namespace

const std::array<glm::vec3, kJointCount>& FigureMesh::restPlaces()
{
    static const std::array<glm::vec3, kJointCount> places = addUpRest();
    return places;
}

FigureMesh FigureMesh::build(Detail detail)
{
    Builder b(detail);
    // The trunk, the shoulders and the hips.
    b.limb(J::Pelvis, J::Pelvis, J::Spine, J::Spine, {{1.0f, Trunks, 0.15f}});
    b.limb(J::Pelvis, J::Spine, J::Chest, J::Chest, {{1.0f, Torso, 0.16f}});
    b.limb(J::Spine, J::Chest, J::Neck, J::Neck, {{1.0f, Torso, 0.17f}});
    b.bar(J::Chest, J::LeftUpperArm, J::RightUpperArm, 0.08f, Torso);
    b.bar(J::Pelvis, J::LeftThigh, J::RightThigh, 0.1f, Trunks);
    b.band(J::Pelvis, J::Spine, J::Pelvis, 0.75f, 0.158f, 0.05f, Belt);
    // The neck and the head, its hair and eyes.
    b.limb(J::Chest, J::Neck, J::Head, J::Head, {{1.0f, Skin, 0.06f}});
    const glm::vec3 head = b.rest(J::Head) + glm::vec3(0.0f, 0.11f, 0.01f);
    b.ball(J::Head, head, glm::vec3(0.12f), Skin);
    b.ball(J::Head, head + glm::vec3(0.0f, 0.03f, -0.025f), glm::vec3(0.115f), Hair);
    for (float side : {-1.0f, 1.0f})
        b.ball(J::Head, head + glm::vec3(side * 0.04f, 0.0f, 0.105f), glm::vec3(0.018f), Eye);
    for (const auto& [shoulder, elbow, hand] : {std::array{J::LeftUpperArm, J::LeftForearm, J::LeftHand},
                                                std::array{J::RightUpperArm, J::RightForearm, J::RightHand}}) {
        b.limb(J::Chest, shoulder, elbow, elbow, {{1.0f, Skin, 0.065f}});
        b.limb(shoulder, elbow, hand, hand, {{1.0f, Skin, 0.055f}});
        b.band(elbow, hand, elbow, 0.85f, 0.062f, 0.06f, Wrist);
        b.ball(hand, b.rest(hand) + glm::vec3(0.0f, -0.05f, 0.0f), glm::vec3(0.065f), Skin);
    }
    for (const auto& [hip, knee, foot] : {std::array{J::LeftThigh, J::LeftShin, J::LeftFoot},
                                          std::array{J::RightThigh, J::RightShin, J::RightFoot}}) {
        // Trunks over the top of the thigh; boots from mid-shin (a wrestler's) or shoes at the
        // ankle (anyone else's): the paints tell which.
        b.limb(J::Pelvis, hip, knee, knee, {{0.4f, Trunks, 0.095f}, {1.0f, Thigh, 0.088f}});
        b.limb(hip, knee, foot, foot, {{0.45f, Shin, 0.072f}, {0.85f, LowShin, 0.074f}, {1.0f, Boots, 0.074f}});
        b.ball(knee, b.rest(knee) + glm::vec3(0.0f, 0.0f, 0.05f), glm::vec3(0.085f), KneePad);
        b.band(knee, foot, knee, 0.45f, 0.078f, 0.04f, BootBand);
        b.box(foot, b.rest(foot) + glm::vec3(0.0f, -0.02f, 0.07f), glm::vec3(0.055f, 0.05f, 0.13f), Boots);
    }
    return std::move(b.mesh);
}

Palette paletteOf(const Dress& d)
{
    const auto c = [](glm::vec3 rgb) { return glm::vec4(rgb, 1.0f); };
    Palette p{};
    p[Skin] = c(d.skin);
    p[Hair] = c(d.hair);
    p[Torso] = c(d.torso);
    p[Trunks] = c(d.upperLegs);
    p[Shin] = c(d.lowerLegs);
    p[Boots] = c(d.boots);
    // A wrestler's tape and pads in the trim, boots from mid-shin, bare thighs below the trunks;
    // anyone else in trousers to the ankle.
    p[Belt] = c(d.taped ? d.trim : d.upperLegs);
    p[Thigh] = c(d.taped ? d.lowerLegs : d.upperLegs);
    p[LowShin] = c(d.taped ? d.boots : d.lowerLegs);
    p[Wrist] = c(d.taped ? d.trim : d.skin);
    p[KneePad] = c(d.taped ? d.trim : d.lowerLegs);
    p[BootBand] = c(d.taped ? d.trim : d.lowerLegs);
    p[Eye] = kEyeColour;
    return p;
}

} // namespace tb::render
