#include "render/SceneDraw.hpp"

#include "render/Looks.hpp"

#include "content/Look.hpp"
#include "content/MirrorCostume.hpp"
#include "content/PlayerMark.hpp"
#include "content/Roster.hpp"

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/Collider.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace tb::render {
namespace {

constexpr glm::vec4 kSparkColour{1.0f, 0.85f, 0.5f, 1.0f}; // warm like sparks and sweat in the lights
constexpr float kPropShadowReach = 1.2f;                  // of the prop's larger half size
constexpr float kMarkLift = 0.016f;                       // metres over the ground: above the shadows
constexpr float kPropShadowStrength = 0.8f;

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
    for (const Collider* c : o.getAll<Collider>())
        if (c->enabled() && !c->isTrigger && c->shape == Collider::Shape::Box)
            return c;
    return nullptr;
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

void SceneDraw::build(Scene& scene, const Camera& camera, float aspect)
{
    const Transform& t = camera.object().transform();
    view.eye = t.position();
    view.right = t.right();
    view.up = t.up();
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane * 2.0f);
    const float fov = glm::radians(std::clamp(camera.drawnFieldOfView(aspect), 1.0f, 179.0f));
    view.viewProjection = glm::perspective(fov, aspect, nearPlane, farPlane) * glm::lookAt(view.eye, view.eye + t.forward(), view.up);

    figures.clear();
    arena.clear();
    blended.clear();
    shadows_.clear();
    arenaDrawer_.floor(arena);
    walk(scene);
    particles(scene);
}

void SceneDraw::walk(Scene& scene)
{
    figureList_.clear();
    held_.clear();
    propShadows_.clear();
    marks_.clear();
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
            if (const Animator* animator = o.get<Animator>())
                figureList_.push_back({&o, animator, look});
            continue;
        }
        if (const Object* owner = figureAbove(o)) {
            held_.push_back({&o, owner, look});
            continue;
        }
        arenaDrawer_.piece(look->kind, frameOf(o), look->centre, look->halfExtents, arena);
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
    grips_.clear();
    for (const Drawn& f : figureList_)
        grips_.push_back({f.object, figureDrawer_.draw(*f.object, *f.animator, dressOf(*f.object, *f.look), figures, blended, shadows_)});

    for (const Held& h : held_) {
        glm::mat4 frame = frameOf(*h.object);
        for (const Grip& g : grips_)
            if (g.figure == h.owner)
                frame = g.frame;
        arenaDrawer_.piece(h.look->kind, frame, h.look->centre, h.look->halfExtents, figures);
    }
}

void SceneDraw::particles(Scene& scene)
{
    // Small camera-facing blobs.
    for (const ParticleSystem* system : scene.findComponents<ParticleSystem>()) {
        if (!system->isActiveAndEnabled())
            continue;
        for (const ParticleSystem::Particle& p : system->particles()) {
            const float life = p.lifetime > 0.0f ? std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            const float r = std::max(p.size, 0.01f);
            const glm::vec3 corner = p.position - (view.right + view.up) * r;
            blended.quad(corner, view.right * (2.0f * r), view.up * (2.0f * r), {-1, -1}, {1, 1},
                         glm::vec4(glm::vec3(kSparkColour), kSparkColour.a * life), Blob);
        }
    }
}

} // namespace tb::render
