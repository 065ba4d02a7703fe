#include "render/SceneDraw.hpp"

#include "render/Looks.hpp"

#include "content/Look.hpp"
#include "content/FigureProportions.hpp"
#include "content/MirrorCostume.hpp"
#include "content/PlayerMark.hpp"
#include "content/Roster.hpp"

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/tween/PathFollower.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tb::render {
namespace {

constexpr glm::vec4 kSparkColour{1.0f, 0.85f, 0.5f, 1.0f}; // warm like sparks and sweat in the lights
constexpr float kPropShadowReach = 1.2f;                  // of the prop's larger half size
constexpr float kMarkLift = 0.016f;                       // metres over the ground: above the shadows
constexpr float kPropShadowStrength = 0.8f;
// A figure's extent for the view's test: a ball round the standing pelvis that holds the
// figure in any pose (arms up, a kick, knocked out on its back a metre behind where it knelt,
// which reaches about 1.8 m), metres at build 1.
constexpr float kFigureReach = 2.2f;
constexpr float kFigureHeight = 1.9f; // metres at build 1, what its size on screen is read from
// Figures at least this many pixels tall are cut finely, down to the medium cut; smaller coarsely.
constexpr float kFinePixels = 360.0f;
constexpr float kMediumPixels = 150.0f;
// How far above its box a piece may show: the heads and raised arms of a stand's crowd.
constexpr float kPieceReachAbove = 1.6f;

constexpr glm::vec3 kExtraSkinLight{0.85f, 0.64f, 0.5f};
constexpr glm::vec3 kExtraSkinDark{0.45f, 0.3f, 0.2f};
constexpr glm::vec3 kTrousers{0.15f, 0.17f, 0.25f};
constexpr float kTrouserTint = 0.2f; // of their own colour in an extra's trousers
constexpr float kBootShade = 0.45f;  // a wrestler's boots, of the costume
constexpr glm::vec3 kExtraShoes{0.12f};
constexpr float kExtraHairShade = 0.3f;

Dress dressOf(const Object& o, const Look& look)
{
    if (roster::isWrestler(look.wrestler)) {
        const MirrorCostume* worn = o.get<MirrorCostume>();
        const WrestlerLook w = lookOf(roster::wrestler(look.wrestler), worn ? worn->costume() : roster::kOwnCostume);
        return {w.skin, w.hair, w.skin, w.costume, w.skin, w.costume * kBootShade, w.trim, w.height, w.width, true};
    }
    const glm::vec3 own = look.colour;
    const glm::vec3 skin = glm::mix(kExtraSkinLight, kExtraSkinDark, own.b);
    const glm::vec3 trousers = glm::mix(kTrousers, own, kTrouserTint);
    return {skin, own * kExtraHairShade, own, trousers, trousers, kExtraShoes, own, 1.0f, 1.0f, false};
}

bool isFigure(const Object& o)
{
    const Look* look = o.get<Look>();
    return look && look->kind == Look::Kind::Figure;
}

// The solid box a piece rests as (the ground copies of the weapons, the ring), if it has one.
const Collider* solidBox(const Object& o)
{
    const Collider* box = nullptr;
    o.eachOf<Collider>([&](const Collider& c) {
        if (!box && c.enabled() && !c.isTrigger && c.shape == Collider::Shape::Box)
            box = &c;
    });
    return box;
}

const Object* figureAbove(const Object& o)
{
    for (const Object* p = o.transform().parent(); p; p = p->transform().parent())
        if (isFigure(*p))
            return p;
    return nullptr;
}

glm::mat4 frameOf(const Object& o)
{
    const Transform& t = o.transform();
    return glm::scale(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()), glm::vec3(t.lossyScale()));
}

} // namespace

void SceneDraw::build(Scene& scene, const Camera& camera, int widthPixels, int heightPixels)
{
    const float aspect = static_cast<float>(widthPixels) / static_cast<float>(std::max(heightPixels, 1));
    heightPixels_ = std::max(heightPixels, 1);
    const Transform& t = camera.object().transform();
    view.eye = t.position();
    view.right = t.right();
    view.up = t.up();
    view.viewProjection = camera.viewProjection(aspect);
    focal_ = camera.projection(aspect)[1][1]; // 1 / tan(half the vertical field of view)
    const glm::mat4& m = view.viewProjection;
    for (int i = 0; i < 3; ++i)
        for (int sign = 0; sign < 2; ++sign) {
            glm::vec4 p;
            for (int c = 0; c < 4; ++c)
                p[c] = m[c][3] + (sign ? -m[c][i] : m[c][i]);
            planes_[static_cast<std::size_t>(i * 2 + sign)] = p / glm::length(glm::vec3(p));
        }

    figures.clear();
    arena.clear();
    sheen.clear();
    blended.clear();
    spectators = 0;
    shadows_.clear();
    walk(scene);
    // The floor last: what stands on it hides most of it, and those pixels are skipped.
    arenaDrawer_.floor(arena, [this](const glm::vec3& centre, float radius) { return inView(centre, radius); });
    particles(scene);
}

bool SceneDraw::inView(const glm::vec3& centre, float radius) const
{
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
            return false;
    return true;
}

Detail SceneDraw::detailFor(float distance, float size, int heightPixels) const
{
    const float pixels = kFigureHeight * size * focal_ * 0.5f * static_cast<float>(heightPixels) / std::max(distance, 0.01f);
    return pixels >= kFinePixels ? Fine : pixels >= kMediumPixels ? Medium : Coarse;
}

void SceneDraw::walk(Scene& scene)
{
    figureList_.clear();
    held_.clear();
    propShadows_.clear();
    marks_.clear();
    ArenaTarget target{arena, sheen, blended, view.right, view.up};
    for (const auto& owned : scene.objects()) {
        const Object& o = *owned;
        if (o.destroyed() || !o.activeInHierarchy())
            continue;
        if (const PlayerMark* mark = o.get<PlayerMark>())
            marks_.push_back(mark);
        const Look* look = o.get<Look>();
        if (!look)
            continue;
        if (look->kind == Look::Kind::Figure) {
            const Animator* animator = o.get<Animator>();
            const Dress dress = dressOf(o, *look);
            const float size = o.transform().lossyScale() * dress.height;
            const glm::vec3 centre = o.transform().position() + glm::vec3(0.0f, figure::kPelvisHeight * size, 0.0f);
            if (animator && inView(centre, kFigureReach * size))
                figureList_.push_back({&o, animator, dress, glm::distance(centre, view.eye), size, !roster::isWrestler(look->wrestler)});
            continue;
        }
        if (const Object* owner = figureAbove(o)) {
            held_.push_back({&o, owner, look});
            continue;
        }
        // A piece is left out when its box, and what stands over it, is out of the view.
        const float scale = o.transform().lossyScale();
        if (inView(o.transform().transformPoint(look->centre), glm::length(look->halfExtents) * scale + kPieceReachAbove)) {
            const PathFollower* drive = o.get<PathFollower>();
            const PieceMotion motion{o.get<Animator>(), drive ? drive->travelled() : 0.0f};
            spectators += arenaDrawer_.piece(look->kind, frameOf(o), look->centre, look->halfExtents, motion, target);
        }
        // What rests solid in the arena: a spot under a weapon, a top to stand on if flat.
        if (const Collider* c = solidBox(o)) {
            const glm::vec3 centre = o.transform().transformPoint(c->center);
            const glm::vec3 half = c->halfExtents * o.transform().lossyScale();
            if (ArenaDrawer::isProp(look->kind))
                propShadows_.push_back({centre - glm::vec3(0.0f, half.y, 0.0f), std::max(half.x, half.z) * kPropShadowReach});
            if (half.y < std::max(half.x, half.z))
                shadows_.addGround(centre, half);
        }
    }
    for (const auto& [at, radius] : propShadows_)
        shadows_.cast(blended, at, radius, kPropShadowStrength);
    // The light under the player: a glowing band on the ground, over the shadows.
    for (const PlayerMark* mark : marks_) {
        const glm::vec3 at = mark->object().transform().position();
        const float r = mark->radius;
        blended.quad(glm::vec3(at.x - r, shadows_.groundUnder(at) + kMarkLift, at.z - r), glm::vec3(2.0f * r, 0, 0),
                     glm::vec3(0, 0, 2.0f * r), {0, 0}, {1, 1}, mark->colour, Ring);
    }
    std::sort(figureList_.begin(), figureList_.end(), [](const Drawn& a, const Drawn& b) { return a.distance < b.distance; });
    grips_.clear();
    drawn_.clear();
    skinned.resize(figureList_.size());
    for (std::size_t i = 0; i < figureList_.size(); ++i) {
        const Drawn& f = figureList_[i];
        spectators += f.spectator ? 1 : 0;
        skinned[i].detail = detailFor(f.distance, f.size, heightPixels_);
        grips_.push_back({f.object, figureDrawer_.draw(*f.object, *f.animator, f.dress, skinned[i], blended, shadows_)});
        drawn_.push_back(f.object);
    }

    // What a figure holds goes with it, lit like it; out of view with it too.
    ArenaTarget held{figures, figures, blended, view.right, view.up};
    for (const Held& h : held_)
        for (const Grip& g : grips_)
            if (g.figure == h.owner)
                arenaDrawer_.piece(h.look->kind, g.frame, h.look->centre, h.look->halfExtents, {}, held);
}

void SceneDraw::particles(Scene& scene)
{
    // Small camera-facing blobs.
    scene.firstComponent<ParticleSystem>([&](const ParticleSystem& system) {
        if (!system.isActiveAndEnabled())
            return false;
        system.particles(sparks_);
        for (const ParticleSystem::Particle& p : sparks_) {
            const float life = p.lifetime > 0.0f ? std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            const float r = std::max(p.size, 0.01f);
            const glm::vec3 corner = p.position - (view.right + view.up) * r;
            blended.quad(corner, view.right * (2.0f * r), view.up * (2.0f * r), {-1, -1}, {1, 1},
                         glm::vec4(glm::vec3(kSparkColour), kSparkColour.a * life), Blob);
        }
        return false;
    });
}

} // namespace tb::render
