#pragma once

#include "ambience/CrowdState.hpp"
#include "content/gameplay/Stage.hpp"

#include <string>
#include <vector>

namespace tb::gameplay {

// The arena: the ring with its mat, posts and ropes (the match manager's `cage`), the crowd
// with their moods, the hammer in the ring and the chair, table and stair by it, the
// round-end marks, the tag spots, the presence volume, and the two ring entry points.
// Fills `stage.arena` and the combo manager's arena references.
void buildArena(Stage& stage);

// Where a hall's ring and crowd stand under their parent, metres in its frame.
struct HallPlan {
    struct Clear { // a stretch of floor (x, z) the crowd leaves free
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };
    glm::vec3 ringAt{0.0f};
    glm::vec3 crowdAt{0.0f}; // the stands face in round here, their fronts `crowdRadius` from it
    float crowdRadius = 7.5f;
    std::vector<Clear> clear; // besides the ring itself; a block there steps back behind it
    bool sways = false;       // the ropes carry the sway the match manager starts with the round
    bool arena = false;       // the fight's own: a barrier round the ring, the ramp and the stage
};
// The ring and the crowd round it with nothing of the fight in them: the mat, its posts and
// ropes (under the ring's "Cage", its animator when it sways) and the stands of the crowd with
// their moods (under "Crowd"). The arena's own is one, with its barrier, ramp and stage; the
// entries play in front of others, so every shot shows a hall.
struct Hall {
    Object* ring = nullptr;
    Object* cage = nullptr;
    Object* crowd = nullptr;
    std::vector<Ref<CrowdState>> moods; // one a block of stands
};
Hall buildHall(Scene& scene, Object& parent, const HallPlan& plan);

} // namespace tb::gameplay
