#pragma once

#include "render/ArenaDrawer.hpp"
#include "render/FigureDrawer.hpp"
#include "render/Flat.hpp"
#include "render/Shadows.hpp"
#include "render/Solids.hpp"

#include "platform/particles/ParticleSystem.hpp"

#include <glm/glm.hpp>

#include <array>
#include <utility>
#include <vector>

namespace tb {
class Animator;
class Camera;
class Look;
class Object;
class PlayerMark;
class Scene;
} // namespace tb

namespace tb::render {

// What the 3D view of a scene draws this frame, worked out without GL: the camera's view,
// the figures' skins and the arena's solids, and what blends over them (shadows, particles).
// Figures outside the view are left out; the others come nearest first, each cut as finely
// as its size on the screen needs.
class SceneDraw {
public:
    struct View {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f};
        glm::vec3 right{1, 0, 0}, up{0, 1, 0};
    };

    void build(Scene& scene, const Camera& camera, int widthPixels, int heightPixels);

    // The figures drawn this frame, nearest first.
    const std::vector<const Object*>& drawnFigures() const { return drawn_; }
    // The detail a figure standing `distance` metres from the camera is cut at, with a build
    // `size` times the standard height, on a screen `heightPixels` high.
    Detail detailFor(float distance, float size, int heightPixels) const;

    View view;
    std::vector<SkinnedFigure> skinned; // the figures, nearest first
    Solids figures;                     // what they hold
    Solids arena;                       // lit by the hall's fixed lights, per vertex
    Solids sheen;                       // lit per pixel: the ring's mat
    FlatBatch blended;
    int spectators = 0; // in view: seated in the stands, and any other figure but a wrestler

private:
    void walk(Scene& scene);
    void particles(Scene& scene);
    bool inView(const glm::vec3& centre, float radius) const;

    FigureDrawer figureDrawer_;
    ArenaDrawer arenaDrawer_;
    Shadows shadows_;
    struct Grip {
        const Object* figure = nullptr;
        glm::mat4 frame{1.0f};
    };
    std::vector<Grip> grips_;
    struct Drawn {
        const Object* object = nullptr;
        const Animator* animator = nullptr;
        Dress dress;
        float distance = 0.0f; // from the eye to its pelvis, metres
        float size = 1.0f;     // its height over the standard figure's
        bool spectator = false; // anyone but a wrestler
    };
    std::vector<Drawn> figureList_;
    std::vector<const Object*> drawn_;
    std::array<glm::vec4, 6> planes_{}; // the view's sides, facing in
    float focal_ = 1.0f;                // 1 / tan(half the vertical field of view)
    int heightPixels_ = 1;
    struct Held {
        const Object* object = nullptr;
        const Object* owner = nullptr; // the figure whose hands hold it
        const Look* look = nullptr;
    };
    std::vector<Held> held_;
    std::vector<std::pair<glm::vec3, float>> propShadows_;
    std::vector<const PlayerMark*> marks_;
    std::vector<ParticleSystem::Particle> sparks_; // one system's at a time
};

} // namespace tb::render
