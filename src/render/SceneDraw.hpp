#pragma once

#include "render/ArenaDrawer.hpp"
#include "render/FigureDrawer.hpp"
#include "render/Flat.hpp"
#include "render/Shadows.hpp"
#include "render/Solids.hpp"

#include <glm/glm.hpp>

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
// the figures' and the arena's solids, and what blends over them (shadows, particles).
class SceneDraw {
public:
    struct View {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f};
        glm::vec3 right{1, 0, 0}, up{0, 1, 0};
    };

    void build(Scene& scene, const Camera& camera, float aspect);

    View view;
    Solids figures;
    Solids arena;
    FlatBatch blended;

private:
    void walk(Scene& scene);
    void particles(Scene& scene);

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
        const Look* look = nullptr;
    };
    std::vector<Drawn> figureList_;
    struct Held {
        const Object* object = nullptr;
        const Object* owner = nullptr; // the figure whose hands hold it
        const Look* look = nullptr;
    };
    std::vector<Held> held_;
    std::vector<std::pair<glm::vec3, float>> propShadows_;
    std::vector<const PlayerMark*> marks_;
};

} // namespace tb::render
