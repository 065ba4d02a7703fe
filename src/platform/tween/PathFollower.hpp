#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Operations.hpp"
#include "platform/Ref.hpp"
#include "platform/tween/Space.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb {

class Object;

// One point of an authored path.
struct PathPoint {
    glm::vec3 position{0.0f};
    // Angles in degrees (about x, y, z) the object turns to on its way to this point.
    std::optional<glm::vec3> rotation;
    // Seconds of game time from the previous point; 0 travels this leg at the follower's speed.
    float seconds = 0.0f;
};

// A scene event along a path: the named operation, sent with its argument (Object::send) when
// the follower reaches its place, a point index or a distance along the path.
struct PathEvent {
    int point = -1;          // a point index; when negative, `distance` places the event
    float distance = 0.0f;   // metres along the path from its first point
    std::string operation;
    OpArg arg;
    Ref<Object> target;      // the receiver, unless `toOwnObject`
    bool toOwnObject = true;
};

// Moves its object along `points`, from the first to the last, once enabled.
//
// It is created disabled. Each time it is enabled the journey starts over: at its first
// per-frame step the object is put on the first point (values set in the same frame are
// honoured, and the frame it was enabled in adds no time); from then on it travels in game
// time, leg by leg, at `speed` or in each point's `seconds`. Events are raised once per
// journey, in order along the path (equal places in the order given), never before the
// follower gets there; several passed in one frame are all raised in that frame, after the
// object has been moved. On the last point it is finished and switches itself off, before
// the events placed there are raised (so they may send it round again). A handler that
// switches the follower or its object off ends the raising for that frame.
class PathFollower : public Behaviour {
public:
    std::vector<PathPoint> points;
    std::vector<PathEvent> events;
    float speed = 1.0f; // metres per second of game time
    Space space = Space::World;
    // Turn the object to look along the leg it travels (instead of the points' rotations).
    bool faceAlongPath = false;

    PathFollower();

    // Adds an event; a null target sends it to the follower's own object.
    void addEventAtPoint(int point, std::string operation, OpArg arg = {}, Object* target = nullptr);
    void addEventAtDistance(float metres, std::string operation, OpArg arg = {}, Object* target = nullptr);

    bool finished() const { return finished_; }
    // Metres along the path from its first point.
    float travelled() const;
    float length() const;

protected:
    void onEnable() override;
    void update() override;

private:
    bool validate();
    float legLength(std::size_t leg) const;
    double legSeconds(std::size_t leg) const;
    // Where along the path an event sits: leg index plus the fraction of that leg.
    double placeOf(const PathEvent& event) const;
    double place() const;
    // The follower has got to `where` (a place as from placeOf).
    bool reached(double where) const;
    void travel(double seconds);
    void pose();
    // The rotation the path gives the object now, if it turns it at all.
    std::optional<glm::quat> turn() const;
    void raiseEvents(bool arrived);

    std::vector<std::size_t> eventOrder_;
    std::size_t nextEvent_ = 0;
    std::size_t leg_ = 0;
    double legTime_ = 0.0;
    glm::quat legStartRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t startFrame_ = 0;
    std::uint64_t journey_ = 0;
    bool begun_ = false;
    bool finished_ = false;
    bool valid_ = false;
};

} // namespace tb
