#include "content/gameplay/Arena.hpp"

#include "ambience/CrowdAndRingTexture.hpp"
#include "ambience/CrowdMurmur.hpp"
#include "ambience/CrowdState.hpp"
#include "combo/ComboManager.hpp"
#include "combo/CrowdReaction.hpp"
#include "combo/InsideManager.hpp"
#include "content/Look.hpp"
#include "content/PlayerMark.hpp"
#include "content/Sounds.hpp"
#include "content/gameplay/FigureGraphs.hpp"
#include "content/gameplay/Kit.hpp"
#include "fight/FKManage.hpp"
#include "fight/FighterBodies.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "weapons/Entery.hpp"
#include "weapons/PropFinder.hpp"
#include "weapons/RingBounds.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace tb::gameplay {
namespace {

using namespace layout;

constexpr float kPostHeight = 1.4f;
constexpr float kGlowBeyond = 0.25f; // metres: a takable prop's light reaches this far past it
constexpr float kRopeHeights[] = {0.55f, 0.9f, 1.25f}; // above the mat
constexpr float kApron = 0.6f;                         // mat beyond the ropes
constexpr glm::vec3 kPostHalfExtents{0.08f, kPostHeight * 0.5f, 0.08f};
constexpr glm::vec3 kRopeHalfExtents{0.025f, 0.025f, kRingHalfSize}; // along its local z, post to post

// Objects by the ring: just outside the ropes, on the floor, within reach of a fighter at the ropes.
constexpr glm::vec3 kHammerAt{0.0f, kMatHeight, 2.0f};
constexpr glm::vec3 kChairAt{-kRingHalfSize - 0.5f, 0.0f, 1.8f};
constexpr glm::vec3 kTableAt{kRingHalfSize + 0.5f, 0.0f, -1.8f};
constexpr glm::vec3 kStairAt{1.5f, 0.0f, kRingHalfSize + 0.5f};

// Round-end marks: the loser's place (child 0) and the winner's (child 1) either side of the
// mark, facing each other, far enough apart for the winner to walk up.
constexpr glm::vec3 kRoundEndMarks[] = {
    {0.0f, kMatHeight, 0.0f}, {-1.8f, kMatHeight, -1.8f}, {1.8f, kMatHeight, -1.8f},
    {-1.8f, kMatHeight, 1.8f}, {1.8f, kMatHeight, 1.8f},
};
constexpr float kRoundEndHalfGap = 0.9f;
constexpr float kRopeClearance = 0.3f; // metres between a fighter and the ropes

// Tag spots where the partners wait, outside the ropes at the sides' corner posts: the
// wrestler tagging out reaches over the ropes there, and waits there once tagged out.
constexpr glm::vec3 kPlayerTagSpot = kPlayerCornerOutside;
constexpr glm::vec3 kEnemyTagSpot = kEnemyCornerOutside;

// The presence volume: the neutral corner, where two fighters crowding in cannot start a combo.
constexpr glm::vec3 kPresenceAt{2.4f, kMatHeight + 1.0f, -2.4f};
constexpr glm::vec3 kPresenceHalfExtents{0.6f, 1.0f, 0.6f};

// Ring entry points at the steps of two corners; each puts a fighter back on the mat at its mark.
struct EntryPoint {
    const char* name;
    glm::vec3 at;
    glm::vec3 markLocal; // toward the ring's middle
};
constexpr EntryPoint kEntryPoints[] = {
    {"EntryPointWest", {-kRingHalfSize - kApron, kMatHeight, -1.2f}, {1.3f, 0.0f, 0.0f}},
    {"EntryPointEast", {kRingHalfSize + kApron, kMatHeight, 1.2f}, {-1.3f, 0.0f, 0.0f}},
};
constexpr glm::vec3 kEntryPointHalfExtents{0.25f, 0.4f, 0.5f};
constexpr float kEntryPointDrag = 30.0f; // a bump barely moves it
constexpr float kEntryPointLift = 0.05f; // clear of the mat, which would push it

// The crowd fills stands on the four sides round the hall, looking in: each side is three
// blocks of tiered seats, each block with the mood its crowd state gives it; the corners are
// left open as aisles. The murmur it makes plays under the fight's sounds.
constexpr float kMurmurVolume = 0.35f;
constexpr int kBlocksASide = 3;
constexpr float kBlockGap = 0.3f;    // metres of aisle between two blocks
constexpr float kStandDepth = 3.6f;  // four tiers of 0.9 m
constexpr float kStandHeight = 2.0f; // the top tier's seats
constexpr float kCrowdClearance = 0.6f; // metres the stands keep from the ring's apron
constexpr int kCrowdIdles = 2;
constexpr int kStepsBack = 3; // a block steps back past the ring and the open places at most this often

// The fight's own hall: a barrier round the ring, open where the entrance ramp comes down
// from the stage, which takes the middle block of the far side (the one the fight looks at).
constexpr float kBarrierOut = 1.2f; // metres beyond the apron
constexpr float kBarrierHalfHeight = 0.5f;
constexpr float kBarrierHalfThickness = 0.08f;
constexpr float kRampHalfWidth = 1.2f;
constexpr float kStageHeight = 1.0f;

Object& solid(Scene& scene, Object& parent, const std::string& name, glm::vec3 at, glm::vec3 halfExtents)
{
    Object& o = scene.create(name, &parent);
    o.transform().setPosition(at);
    o.add<Collider>().asBox(halfExtents);
    return o;
}

Object& piece(Scene& scene, Object& parent, const std::string& name, glm::vec3 local, glm::vec3 halfExtents, Look::Kind kind)
{
    Object& o = scene.create(name, &parent);
    o.transform().setLocalPosition(local);
    o.add<Collider>().asBox(halfExtents);
    Look::piece(o, kind, halfExtents);
    return o;
}

bool overlaps(const HallPlan::Clear& a, const HallPlan::Clear& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The barrier round the ring, `mat` its half size, and the ramp from the stage, whose front
// stands `stageAt` metres along +z from the ring's middle, through the barrier's gap.
void barrierAndRamp(Scene& scene, Object& ring, float mat, float stageAt)
{
    const float out = mat + kBarrierOut;
    const glm::vec2 sides[] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}};
    int n = 0;
    for (const glm::vec2 side : sides) {
        Object& wall = scene.create("Barrier" + std::to_string(++n), &ring);
        wall.transform().setLocalPosition({side.x * out, kBarrierHalfHeight, side.y * out});
        wall.transform().setLocalEulerAngles({0.0f, side.x != 0.0f ? 90.0f : 0.0f, 0.0f});
        Look::piece(wall, Look::Kind::Barrier, {out, kBarrierHalfHeight, kBarrierHalfThickness});
    }
    // The near side in two, either side of the ramp.
    const float piece = 0.5f * (out - kRampHalfWidth);
    for (float side : {-1.0f, 1.0f}) {
        Object& wall = scene.create("Barrier" + std::to_string(++n), &ring);
        wall.transform().setLocalPosition({side * (kRampHalfWidth + piece), kBarrierHalfHeight, out});
        Look::piece(wall, Look::Kind::Barrier, {piece, kBarrierHalfHeight, kBarrierHalfThickness});
    }
    // Sloping up from the apron's edge at the mat's height to the stage's deck.
    const float run = stageAt - mat;
    const float climb = kStageHeight - kMatHeight;
    const float length = std::sqrt(run * run + climb * climb);
    Object& ramp = scene.create("Ramp", &ring);
    ramp.transform().setLocalPosition({0.0f, 0.5f * (kMatHeight + kStageHeight) - 0.06f, mat + 0.5f * run});
    ramp.transform().setLocalEulerAngles({-glm::degrees(std::atan2(climb, run)), 0.0f, 0.0f});
    Look::piece(ramp, Look::Kind::Ramp, {kRampHalfWidth, 0.06f, 0.5f * length});
}

} // namespace

Hall buildHall(Scene& scene, Object& parent, const HallPlan& plan)
{
    Hall hall;
    Object& ring = scene.create("Ring", &parent);
    ring.transform().setLocalPosition(plan.ringAt);
    const float mat = kRingHalfSize + kApron;
    const glm::vec3 ringHalf{mat, kMatHeight * 0.5f, mat};
    const glm::vec3 ringCentre{0.0f, kMatHeight * 0.5f, 0.0f};
    ring.add<Collider>().asBox(ringHalf, ringCentre);
    Look::piece(ring, Look::Kind::Ring, ringHalf, ringCentre);
    hall.ring = &ring;

    Object& cage = scene.create("Cage", &ring);
    hall.cage = &cage;
    if (plan.sways) {
        Animator& sway = cage.add<Animator>();
        sway.setGraph(figures::cage());
        sway.setEnabled(false); // switched on when the round starts
    }
    const float corner = kRingHalfSize;
    const glm::vec2 corners[] = {{-corner, -corner}, {corner, -corner}, {corner, corner}, {-corner, corner}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 c = corners[i];
        piece(scene, cage, "Post" + std::to_string(i + 1), {c.x, kMatHeight + kPostHeight * 0.5f, c.y}, kPostHalfExtents, Look::Kind::Post);
        const glm::vec2 next = corners[(i + 1) % 4];
        const glm::vec2 mid = (c + next) * 0.5f;
        const bool alongX = std::abs(c.y - next.y) < 0.01f;
        for (float h : kRopeHeights)
            Look::piece(marker(scene, cage, "Rope" + std::to_string(i + 1), {mid.x, kMatHeight + h, mid.y}, {0.0f, alongX ? 90.0f : 0.0f, 0.0f}),
                        Look::Kind::Rope, kRopeHalfExtents);
    }

    // The stands round the hall, looking in, leaving the ring and the open places free.
    Object& stands = scene.create("Crowd", &parent);
    stands.transform().setLocalPosition(plan.crowdAt);
    hall.crowd = &stands;
    const glm::vec2 ringAt{plan.ringAt.x, plan.ringAt.z};
    const glm::vec2 crowdAt{plan.crowdAt.x, plan.crowdAt.z};
    std::vector<HallPlan::Clear> keepFree{{ringAt - mat - kCrowdClearance, ringAt + mat + kCrowdClearance}};
    for (const HallPlan::Clear& open : plan.clear)
        keepFree.push_back({open.min - kCrowdClearance, open.max + kCrowdClearance});
    const float blockLength = 2.0f * plan.crowdRadius / kBlocksASide;
    const glm::vec3 standHalf{0.5f * (blockLength - kBlockGap), 0.5f * kStandHeight, 0.5f * kStandDepth};
    const glm::vec2 outwards[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}};
    int block = 0;
    for (const glm::vec2 out : outwards) {
        const glm::vec2 along{out.y, -out.x};
        for (int b = 0; b < kBlocksASide; ++b, ++block) {
            const float offset = (static_cast<float>(b) - 0.5f * (kBlocksASide - 1)) * blockLength;
            // A block the ring or an open place would stand in steps back behind it, so the
            // shots looking past them still look at a crowd.
            float distance = plan.crowdRadius;
            glm::vec2 front{0.0f}; // the middle of its front row's edge
            bool placed = false;
            for (int tries = 0; tries < kStepsBack && !placed; ++tries) {
                front = out * distance + along * offset;
                const glm::vec2 onFloor = crowdAt + front + out * standHalf.z;
                const glm::vec2 reach = glm::abs(along) * standHalf.x + glm::abs(out) * standHalf.z;
                const HallPlan::Clear footprint{onFloor - reach, onFloor + reach};
                placed = true;
                for (const HallPlan::Clear& open : keepFree)
                    if (overlaps(footprint, open)) {
                        placed = false;
                        distance = std::max(glm::dot(out, open.min), glm::dot(out, open.max)) - glm::dot(out, crowdAt);
                    }
            }
            if (!placed)
                continue;
            const bool staged = plan.arena && out.y > 0.5f && b == kBlocksASide / 2;
            Object& section = scene.create(staged ? "Stage" : "Stand" + std::to_string(block + 1), &stands);
            section.transform().setLocalPosition({front.x, 0.0f, front.y});
            section.transform().setLocalEulerAngles({0.0f, glm::degrees(std::atan2(out.x, out.y)), 0.0f});
            if (staged) {
                Look::piece(section, Look::Kind::Stage, {standHalf.x, 0.5f * kStageHeight, standHalf.z}, {0.0f, 0.5f * kStageHeight, standHalf.z});
                continue;
            }
            Look::piece(section, Look::Kind::Stand, standHalf, {0.0f, standHalf.y, standHalf.z});
            section.add<Animator>().setGraph(figures::crowd());
            CrowdState& mood = section.add<CrowdState>();
            mood.ID = block % kCrowdIdles;
            mood.Clap = block % 3 == 0;
            mood.Celeberate = block % 5 == 0;
            hall.moods.emplace_back(mood);
        }
    }
    if (plan.arena)
        barrierAndRamp(scene, ring, mat, plan.crowdRadius - plan.ringAt.z + plan.crowdAt.z);
    return hall;
}

namespace {

void buildRing(Stage& stage, Object& arena)
{
    HallPlan plan;
    plan.sways = true;
    plan.arena = true;
    const Hall hall = buildHall(stage.scene, arena, plan);
    stage.match->cage = *hall.cage;

    Object& murmur = stage.scene.create("CrowdMurmur", hall.crowd);
    AudioSource& voice = murmur.add<AudioSource>();
    voice.clip = sounds::crowdMurmur();
    voice.loop = true;
    voice.playOnEnable = true;
    voice.volume = kMurmurVolume;
    voice.setEnabled(false); // until the murmur reads the "Sound" switch
    murmur.add<CrowdMurmur>();
    hall.crowd->add<CrowdReaction>().stands = hall.moods;
}

// The weapons by the ring; each ground copy is a solid prop that the combo manager hides and shows.
void buildProps(Stage& stage, Object& arena)
{
    Scene& scene = stage.scene;
    ComboManager& combo = *stage.combo;
    const auto prop = [&](const char* name, glm::vec3 at, Look::Kind kind, glm::vec3 half) -> Object& {
        Object& o = solid(scene, arena, name, at, half);
        Look::piece(o, kind, half);
        return o;
    };
    combo.hammerOnGround = prop("HammerOnGround", kHammerAt, Look::Kind::Hammer, kHammerHalfExtents);
    combo.chairOnGround = prop("ChairOnGround", kChairAt + glm::vec3(0.0f, kChairHalfExtents.y, 0.0f), Look::Kind::Chair, kChairHalfExtents);
    combo.tableOnGround = prop("TableOnGround", kTableAt + glm::vec3(0.0f, kTableHalfExtents.y, 0.0f), Look::Kind::Table, kTableHalfExtents);
    combo.stairOnGround = prop("StairOnGround", kStairAt + glm::vec3(0.0f, kStairHalfExtents.y, 0.0f), Look::Kind::Stair, kStairHalfExtents);

    // Each prop glows with a ring of light while the player can take it; the arrows come with
    // the fight's panels.
    Object& finder = scene.create("PropFinder", &arena);
    PropFinder& props = finder.add<PropFinder>();
    for (auto [thing, name, half] : {std::tuple{&combo.hammerOnGround, "HAMMER", kHammerHalfExtents},
                                     {&combo.chairOnGround, "CHAIR", kChairHalfExtents},
                                     {&combo.tableOnGround, "TABLE", kTableHalfExtents},
                                     {&combo.stairOnGround, "STAIR", kStairHalfExtents}}) {
        Object& glow = scene.create(std::string(name) + " Glow", thing->get());
        PlayerMark& ring = glow.add<PlayerMark>();
        ring.colour = layout::kTakableColour;
        ring.radius = std::max(half.x, half.z) + kGlowBeyond;
        glow.setActive(false);
        props.props.push_back({*thing, glow, name});
    }
    stage.props = &props;
}

void buildMarks(Stage& stage, Object& arena, RingBounds& ropes)
{
    Scene& scene = stage.scene;
    ComboManager& combo = *stage.combo;
    int index = 0;
    for (const glm::vec3& at : kRoundEndMarks) {
        Object& mark = scene.create("RoundEndMark" + std::to_string(++index), &arena);
        mark.transform().setPosition(at);
        // The loser falls back away from the winner: toward the ring's middle, never the ropes.
        const float side = at.x > 0.0f ? -1.0f : 1.0f;
        marker(scene, mark, "LoserPlace", {side * kRoundEndHalfGap, 0.0f, 0.0f}, {0.0f, -90.0f * side, 0.0f});
        marker(scene, mark, "WinnerPlace", {-side * kRoundEndHalfGap, 0.0f, 0.0f}, {0.0f, 90.0f * side, 0.0f});
        combo.roundEndPoints.emplace_back(mark);
    }

    Object& playerSpot = scene.create("PlayerTagSpot", &arena);
    playerSpot.transform().setPosition(kPlayerTagSpot);
    Object& enemySpot = scene.create("EnemyTagSpot", &arena);
    enemySpot.transform().setPosition(kEnemyTagSpot);
    combo.tempPos = playerSpot;
    combo.tempPos_E = enemySpot;

    Object& presence = scene.create("PresenceVolume", &arena);
    presence.transform().setPosition(kPresenceAt);
    Collider& volume = presence.add<Collider>().asBox(kPresenceHalfExtents);
    volume.isTrigger = true;
    presence.add<InsideManager>();

    // Where the walk back in from the steps heads: the ropes set it in front of the fighter
    // who waits; until the first walk it marks the ring's middle.
    Object& middle = scene.create("EntryMeetingSpot", &arena);
    middle.transform().setPosition({0.0f, kMatHeight, 0.0f});
    ropes.meetingSpot = middle;
    for (const EntryPoint& e : kEntryPoints) {
        Object& point = scene.create(e.name, &arena);
        point.transform().setPosition(e.at);
        marker(scene, point, "EntryMark", e.markLocal, {0.0f, e.markLocal.x > 0.0f ? 90.0f : -90.0f, 0.0f});
        point.add<Collider>().asBox(kEntryPointHalfExtents, {0.0f, kEntryPointHalfExtents.y + kEntryPointLift, 0.0f});
        Rigidbody& body = point.add<Rigidbody>();
        body.useGravity = false;
        body.drag = kEntryPointDrag;
        Entery& entry = point.add<Entery>();
        entry.target = middle;
        ropes.entries.emplace_back(entry);
    }
}

} // namespace

void buildArena(Stage& stage)
{
    Object& arena = stage.scene.create("Arena", stage.gameplay);
    CrowdAndRingTexture& dressing = arena.add<CrowdAndRingTexture>();
    const auto material = [](const char* name, const char* texture) {
        return std::make_shared<Material>(Material{name, texture, glm::vec4(1.0f)});
    };
    dressing.crowd1 = material("crowd1", "crowd_day_a");
    dressing.crowd2 = material("crowd2", "crowd_day_b");
    dressing.crowd3 = material("crowd3", "crowd_day_a");
    dressing.crowd4 = material("crowd4", "crowd_day_b");
    dressing.crowd5 = material("crowd5", "crowd_night_a");
    dressing.crowd6 = material("crowd6", "crowd_night_b");
    dressing.ring1 = material("ring1", "ring_red");
    dressing.ring2 = material("ring2", "ring_red");
    dressing.ring3 = material("ring3", "ring_blue");
    dressing.ring4 = material("ring4", "ring_gold");

    // The fighters stop a little inside the ropes; one floored against them climbs back in
    // at the nearer entry point.
    RingBounds& ropes = arena.add<RingBounds>();
    ropes.centre = Ref<Object>(arena);
    ropes.halfSize = kRingHalfSize - kRopeClearance;
    // The two fighters are solid to each other, within the same ropes.
    FighterBodies& bodies = arena.add<FighterBodies>();
    bodies.centre = ropes.centre;
    bodies.halfSize = ropes.halfSize;

    buildRing(stage, arena);
    buildProps(stage, arena);
    buildMarks(stage, arena, ropes);
    stage.arena = &arena;
}

} // namespace tb::gameplay
