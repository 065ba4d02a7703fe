#pragma once

#include "render/Flat.hpp"
#include "render/Solids.hpp"

#include "content/Look.hpp"

#include <glm/glm.hpp>

#include <functional>

namespace tb {
class Animator;
}

namespace tb::render {

// Where the arena's pieces go: `lit` under the hall's fixed lights, worked out per vertex;
// `sheen` per pixel, for the ring's mat, whose shine follows the eye; the lamps' glow blended
// over them, facing the view.
struct ArenaTarget {
    Solids& lit;
    Solids& sheen;
    FlatBatch& glow;
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}; // the view's
};

// What moves a piece: the crowd's mood in a stand, the metres a car has driven.
struct PieceMotion {
    const Animator* mood = nullptr;
    float travelled = 0.0f;
};

// The arena: the floor of the hall and each piece drawn as what it is, in the colours of its
// kind, in its box (a frame, the box's centre and half sizes in that frame).
class ArenaDrawer {
public:
    // The floor's tiles that `inView` keeps (a ball's centre and radius in the world).
    void floor(Solids& solids, const std::function<bool(const glm::vec3&, float)>& inView) const;
    // Returns the spectators it seated (a stand's crowd; 0 for other pieces).
    int piece(Look::Kind kind, const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h, const PieceMotion& motion,
              ArenaTarget& out) const;
    // The weapons, which cast a spot like the figures where they rest.
    static bool isProp(Look::Kind kind);

    // The tiers of a stand of depth 2 * h.z, and the seats along a row 2 * h.x long.
    static int rowsIn(const glm::vec3& h);
    static int seatsAlong(const glm::vec3& h);

private:
    int stand(const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h, const Animator* mood, Solids& solids) const;
    void car(const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h, float travelled, ArenaTarget& out) const;
    void stage(const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h, ArenaTarget& out) const;
};

} // namespace tb::render
