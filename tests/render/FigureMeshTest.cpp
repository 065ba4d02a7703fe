#include "render/FigureMesh.hpp"

#include "content/FigureProportions.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace tb::test {
namespace {

using render::FigureMesh;

// The skeleton posed: each joint's place and the matrices the skin follows.
struct Posed {
    std::array<glm::vec3, kJointCount> at{};
    render::JointMatrices joints{};
};

Posed pose(const Pose& p)
{
    Posed out;
    std::array<glm::quat, kJointCount> turn{};
    const auto& rest = FigureMesh::restPlaces();
    for (std::size_t j = 0; j < kJointCount; ++j) {
        const Joint joint = static_cast<Joint>(j);
        const auto parent = static_cast<std::size_t>(jointParent(joint));
        out.at[j] = joint == Joint::Pelvis ? figure::kRestOffsets[j] : out.at[parent] + turn[parent] * figure::kRestOffsets[j];
        turn[j] = joint == Joint::Pelvis ? p.rotation(joint) : turn[parent] * p.rotation(joint);
        out.joints[j] = glm::translate(glm::mat4(1.0f), out.at[j]) * glm::mat4_cast(turn[j]) * glm::translate(glm::mat4(1.0f), -rest[j]);
    }
    return out;
}

float toSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 d = b - a;
    const float t = std::clamp(glm::dot(p - a, d) / std::max(glm::dot(d, d), 1e-9f), 0.0f, 1.0f);
    return glm::distance(p, a + d * t);
}

const std::pair<Joint, glm::vec3> kEnds[] = {{Joint::Head, {0.0f, 0.12f, 0.0f}},      {Joint::LeftHand, {0.0f, -0.05f, 0.0f}},
                                             {Joint::RightHand, {0.0f, -0.05f, 0.0f}}, {Joint::LeftFoot, {0.0f, -0.02f, 0.1f}},
                                             {Joint::RightFoot, {0.0f, -0.02f, 0.1f}}};

struct Bend {
    const char* what;
    std::function<void(Pose&)> apply;
};

void PrintTo(const Bend& b, std::ostream* os) { *os << b.what; }

class PosedSkin : public ::testing::TestWithParam<Bend> {};

// However the skeleton bends, every corner of the skin stays on its limbs: none is left
// behind at rest, none follows a joint of another limb.
TEST_P(PosedSkin, StaysOnItsBones)
{
    Pose p;
    GetParam().apply(p);
    const Posed posed = pose(p);
    constexpr float kFarthest = 0.2f; // metres from a bone: the chest's girth and a round end
    for (std::size_t d = 0; d < render::DetailCount; ++d) {
        const FigureMesh skin = FigureMesh::build(static_cast<render::Detail>(d));
        float worst = 0.0f;
        for (const render::SkinVertex& v : skin.vertices) {
            const auto j0 = static_cast<std::size_t>(v.joints.x), j1 = static_cast<std::size_t>(v.joints.y);
            const glm::mat4 m = posed.joints[j0] * (1.0f - v.weight) + posed.joints[j1] * v.weight;
            const glm::vec3 at(m * glm::vec4(v.position, 1.0f));
            float nearest = std::numeric_limits<float>::max();
            for (std::size_t j = 1; j < kJointCount; ++j)
                nearest = std::min(nearest, toSegment(at, posed.at[static_cast<std::size_t>(jointParent(static_cast<Joint>(j)))], posed.at[j]));
            for (const auto& [a, b] : {std::pair{Joint::LeftUpperArm, Joint::RightUpperArm}, {Joint::LeftThigh, Joint::RightThigh}})
                nearest = std::min(nearest, toSegment(at, posed.at[static_cast<std::size_t>(a)], posed.at[static_cast<std::size_t>(b)]));
            // The ends beyond the last joints: the head above its joint, the hands and the feet.
            for (const auto& [end, reach] : kEnds) {
                const auto e = static_cast<std::size_t>(end);
                const glm::vec3 tip(posed.joints[e] * glm::vec4(FigureMesh::restPlaces()[e] + reach, 1.0f));
                nearest = std::min(nearest, toSegment(at, posed.at[e], tip));
            }
            worst = std::max(worst, nearest);
        }
        EXPECT_LT(worst, kFarthest) << "detail " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FigureMesh, PosedSkin,
    ::testing::Values(Bend{"at rest", [](Pose&) {}},
                      Bend{"a bent elbow and a raised arm",
                           [](Pose& p) { p.setEuler(Joint::LeftForearm, {-110.0f, 0.0f, 0.0f}).setEuler(Joint::RightUpperArm, {0.0f, 0.0f, 150.0f}); }},
                      Bend{"a kick", [](Pose& p) { p.setEuler(Joint::RightThigh, {-95.0f, 0.0f, 0.0f}).setEuler(Joint::RightShin, {40.0f, 0.0f, 0.0f}); }},
                      Bend{"a knee down and the head turned",
                           [](Pose& p) { p.setEuler(Joint::LeftShin, {130.0f, 0.0f, 0.0f}).setEuler(Joint::Head, {0.0f, 70.0f, 0.0f}); }},
                      Bend{"the trunk twisted and bowed",
                           [](Pose& p) { p.setEuler(Joint::Spine, {30.0f, 40.0f, 0.0f}).setEuler(Joint::Chest, {25.0f, 0.0f, 15.0f}); }}));

// A finer cut has more to it; every cut fits 16-bit indices.
TEST(FigureMesh, FinerDetailsHaveMoreTriangles)
{
    std::size_t coarser = 0;
    for (std::size_t d = render::DetailCount; d-- > 0;) {
        const FigureMesh skin = FigureMesh::build(static_cast<render::Detail>(d));
        EXPECT_GT(skin.indices.size(), coarser) << "detail " << d;
        EXPECT_LT(skin.vertices.size(), 65536u);
        coarser = skin.indices.size();
    }
}

// A wrestler wears the trim on the belt, wrists, knees and boot tops; anyone else's figure, the
// same mesh, shows none of it: those parts take the colour they sit on.
TEST(FigureMesh, OnlyAWrestlerShowsTheTrim)
{
    render::Dress wrestler;
    wrestler.taped = true;
    render::Dress extra = wrestler;
    extra.taped = false;
    const render::Palette taped = render::paletteOf(wrestler);
    const render::Palette plain = render::paletteOf(extra);
    for (const render::Paint part : {render::Belt, render::Wrist, render::KneePad, render::BootBand}) {
        EXPECT_EQ(taped[part], glm::vec4(wrestler.trim, 1.0f)) << "part " << part;
        EXPECT_NE(plain[part], glm::vec4(extra.trim, 1.0f)) << "part " << part;
    }
    EXPECT_EQ(plain[render::Belt], plain[render::Trunks]);
    EXPECT_EQ(plain[render::Wrist], plain[render::Skin]);
}

} // namespace
} // namespace tb::test
