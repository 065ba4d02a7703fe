#include "render/SceneDraw.hpp"

#include "render/Looks.hpp"

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/AnimClip.hpp"
#include "platform/anim/AnimGraph.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/Collider.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>
#include <string_view>

namespace tb::render {
namespace {

constexpr glm::vec4 kSparkColour{1.0f, 0.85f, 0.5f, 1.0f}; // warm like sparks and sweat in the lights
constexpr float kPropShadowReach = 1.2f;                  // of the prop's larger half size
constexpr float kPropShadowStrength = 0.8f;

// The pieces of the arena, known by what they are called: the scene's content carries no
// meshes. A piece with a box collider is drawn in its box; the ropes and the weapons in a
// fighter's hands have none and take the size given here (their object's local frame).
struct PieceLook {
    std::string_view keyword;
    Piece model;
    glm::vec3 colour;
    glm::vec3 halfExtents; // without a collider; zero: not drawn without one
};
constexpr PieceLook kPieces[] = {
    {"rope", Piece::Rope, {0.85f, 0.12f, 0.12f}, {0.025f, 0.025f, 3.0f}},
    {"post", Piece::Post, {0.78f, 0.78f, 0.82f}, {}},
    {"hammer", Piece::Hammer, {0.5f, 0.52f, 0.56f}, {0.35f, 0.05f, 0.08f}},
    {"chair", Piece::Chair, {0.6f, 0.63f, 0.68f}, {0.22f, 0.45f, 0.22f}},
    {"table", Piece::Table, {0.58f, 0.38f, 0.2f}, {0.6f, 0.4f, 0.35f}},
    {"stair", Piece::Stair, {0.42f, 0.44f, 0.5f}, {0.5f, 0.3f, 0.35f}},
    {"ring", Piece::Ring, {0.16f, 0.27f, 0.6f}, {}},
    {"car", Piece::Block, {0.8f, 0.15f, 0.1f}, {}},
};

const PieceLook* pieceOf(const Object& o)
{
    const std::string n = lower(o.name()) + " " + lower(o.tag());
    for (const PieceLook& piece : kPieces)
        if (has(n, piece.keyword))
            return &piece;
    return nullptr;
}

Dress dressOf(const Object& o)
{
    if (const roster::Wrestler* w = wrestlerOfFigure(o.name())) {
        const WrestlerLook look = lookOf(*w);
        return {look.skin, look.hair, look.skin, look.costume, look.skin, look.costume * 0.45f, look.trim,
                look.height, look.width, true};
    }
    const glm::vec3 own = hashedColour(o.name());
    const glm::vec3 skin = glm::mix(glm::vec3(0.85f, 0.64f, 0.5f), glm::vec3(0.45f, 0.3f, 0.2f), own.b);
    const glm::vec3 trousers = glm::mix(glm::vec3(0.15f, 0.17f, 0.25f), own, 0.2f);
    return {skin, own * 0.3f, own, trousers, trousers, glm::vec3(0.12f), own, 1.0f, 1.0f, false};
}

// A figure is an object with an animator that poses a body: its graph has clips with pose
// keys (the cameras' and the camera pivot's graphs only drive parameters) and it is not a
// frame of solid pieces (like the ring's cage, whose children have colliders). A camera
// carried on a figure (the run entry's walkers) leaves it a figure.
bool isFigure(const Object& o)
{
    const Animator* animator = o.get<Animator>();
    if (!animator || !animator->graph())
        return false;
    const auto& states = animator->graph()->states();
    if (std::none_of(states.begin(), states.end(), [](const AnimState& s) { return s.clip && !s.clip->poseKeys().empty(); }))
        return false;
    for (const Object* child : o.transform().children())
        if (child->get<Collider>())
            return false;
    return true;
}

// Objects that carry a collider only to steer the game (where fighters enter, the volume the
// crowd listens in, marks on the floor): solid to physics, invisible in the ring.
bool isHelper(const Object& o)
{
    const std::string n = lower(o.name());
    for (std::string_view word : {"entrypoint", "volume", "spot", "mark", "tracker", "trigger", "vfx"})
        if (has(n, word))
            return true;
    return false;
}

bool insideFigure(const Object& o)
{
    for (const Object* p = &o; p; p = p->transform().parent())
        if (isFigure(*p))
            return true;
    return false;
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
    for (const auto& owned : scene.objects()) {
        const Object& o = *owned;
        if (o.destroyed() || !o.activeInHierarchy())
            continue;
        if (const Animator* animator = o.get<Animator>(); animator && isFigure(o)) {
            figureList_.emplace_back(&o, animator);
            continue;
        }
        if (isHelper(o))
            continue;
        const PieceLook* look = pieceOf(o);
        if (insideFigure(o)) {
            // Of what hangs inside a figure (hit points, trackers) only a held prop shows.
            if (look && look->halfExtents != glm::vec3(0.0f))
                held_.push_back(&o);
            continue;
        }
        bool drawn = false;
        for (const Collider* c : o.getAll<Collider>()) {
            if (!c->enabled() || c->isTrigger)
                continue;
            drawn = true;
            const glm::mat4 frame = frameOf(o);
            const glm::vec4 colour(look ? look->colour : hashedColour(o.name()), 1.0f);
            switch (c->shape) {
            case Collider::Shape::Box:
                if (look)
                    arenaDrawer_.piece(look->model, look->colour, frame, c->center, c->halfExtents, arena);
                if (look && ArenaDrawer::isProp(look->model)) {
                    const glm::vec3 half = c->halfExtents * o.transform().lossyScale();
                    propShadows_.push_back({o.transform().transformPoint(c->center) - glm::vec3(0.0f, half.y, 0.0f),
                                            std::max(half.x, half.z) * kPropShadowReach});
                }
                if (!look)
                    arena.box(frame, c->center, c->halfExtents, colour);
                break;
            case Collider::Shape::Sphere: arena.ball(frame, c->center, c->radius, colour); break;
            case Collider::Shape::Capsule: arena.capsule(frame, c->center, c->radius, c->height, colour); break;
            }
            if (c->shape == Collider::Shape::Box) {
                const glm::vec3 half = c->halfExtents * o.transform().lossyScale();
                if (half.y < std::max(half.x, half.z)) // flat enough to stand on
                    shadows_.addGround(o.transform().transformPoint(c->center), half);
            }
        }
        if (!drawn && look && look->halfExtents != glm::vec3(0.0f))
            arenaDrawer_.piece(look->model, look->colour, frameOf(o), glm::vec3(0.0f), look->halfExtents, arena);
    }
    for (const auto& [at, radius] : propShadows_)
        shadows_.cast(blended, at, radius, kPropShadowStrength);
    grips_.clear();
    for (const auto& [o, animator] : figureList_)
        grips_.push_back({o, figureDrawer_.draw(*o, *animator, dressOf(*o), figures, blended, shadows_)});

    for (const Object* o : held_) {
        const Object* owner = figureAbove(*o);
        glm::mat4 frame = frameOf(*o);
        for (const Grip& g : grips_)
            if (g.figure == owner)
                frame = g.frame;
        const PieceLook& look = *pieceOf(*o);
        arenaDrawer_.piece(look.model, look.colour, frame, glm::vec3(0.0f), look.halfExtents, figures);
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
