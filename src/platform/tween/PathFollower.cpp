/*
 * Moves its object along a list of points, one leg at a time, and sends events at places on the
 * way. Enabling it resets the journey, checks the path and sorts the events; each update then
 * advances the time within the current leg, poses the transform and raises the events reached.
 * Progress is held as leg_ plus legTime_, and place folds both into one number: 1.5 is halfway
 * from point 1 to point 2. On arrival it disables itself, and enabling it again starts over from
 * the first point.
 */
#include "platform/tween/PathFollower.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tb {
namespace {

// Frame times added up in floating point may fall a hair short of a leg's time.
constexpr double kArrivalToleranceSeconds = 1e-5;
// Places along the path closer than this count as the same place.
constexpr double kSamePlace = 1e-9;

} // namespace

// Starts switched off, because enabling is what begins the journey.
PathFollower::PathFollower() { setEnabled(false); }

void PathFollower::addEventAtPoint(int point, std::string operation, OpArg arg, Object* target)
{
    // The last field records that no target was given, meaning the own object, so that case is not
    // confused with a given target whose reference later comes back null.
    events.push_back(PathEvent{point, 0.0f, std::move(operation), std::move(arg), Ref<Object>(target), target == nullptr});
}

void PathFollower::addEventAtDistance(float metres, std::string operation, OpArg arg, Object* target)
{
    // Point -1 marks an event placed by distance; placeOf and validate test for a negative point.
    events.push_back(PathEvent{-1, metres, std::move(operation), std::move(arg), Ref<Object>(target), target == nullptr});
}

float PathFollower::legLength(std::size_t leg) const
{
    return glm::distance(points[leg].position, points[leg + 1].position);
}

double PathFollower::legSeconds(std::size_t leg) const
{
    // A time on the leg's end point wins over speed, even between two points at the same place,
    // where it acts as a pause. Without one, 6 m at speed 2 takes 3 s, no distance takes no time,
    // and a distance at speed 0 takes infinitely long, which validate reports.
    const float authored = points[leg + 1].seconds;
    if (authored > 0.0f)
        return authored;
    const float metres = legLength(leg);
    if (metres <= 0.0f)
        return 0.0;
    return speed > 0.0f ? static_cast<double>(metres) / speed : std::numeric_limits<double>::infinity();
}

float PathFollower::length() const
{
    float total = 0.0f;
    for (std::size_t leg = 0; leg + 1 < points.size(); ++leg)
        total += legLength(leg);
    return total;
}

double PathFollower::place() const
{
    if (leg_ + 1 >= points.size())
        return points.empty() ? 0.0 : static_cast<double>(points.size() - 1);
    const double seconds = legSeconds(leg_);
    // A leg that takes no time counts as finished, which also avoids dividing by zero.
    return static_cast<double>(leg_) + (seconds > 0.0 ? std::min(legTime_ / seconds, 1.0) : 1.0);
}

float PathFollower::travelled() const
{
    const double here = place();
    float total = 0.0f;
    // Finished legs count in full and the current one by its fraction: at place 1.25, legs of 4 m
    // and 8 m give 4 + 2 = 6 m.
    for (std::size_t leg = 0; leg + 1 < points.size() && static_cast<double>(leg) < here; ++leg)
        total += legLength(leg) * static_cast<float>(std::min(here - static_cast<double>(leg), 1.0));
    return total;
}

double PathFollower::placeOf(const PathEvent& event) const
{
    if (event.point >= 0)
        return static_cast<double>(event.point);
    float walked = 0.0f;
    for (std::size_t leg = 0; leg + 1 < points.size(); ++leg) {
        const float metres = legLength(leg);
        // The reverse of travelled: on legs of 4 m and 8 m, distance 6 lies 2 m into the second
        // leg, at place 1.25. Distance 4 gives place 1, the same as an event at point 1.
        if (walked + metres >= event.distance)
            return static_cast<double>(leg) +
                   (metres > 0.0f ? std::max(0.0f, event.distance - walked) / metres : 0.0f);
        walked += metres;
    }
    return points.empty() ? 0.0 : static_cast<double>(points.size() - 1);
}

bool PathFollower::validate()
{
    Log& log = world().log();
    const std::string who = "PathFollower on '" + object().name() + "'";
    if (points.empty()) {
        log.contentError(who + " has no points; give its path at least one point");
        return false;
    }
    // Stops at the first leg that cannot be travelled but reports each misplaced event, so the
    // author sees those together.
    bool ok = true;
    for (std::size_t leg = 0; leg + 1 < points.size(); ++leg)
        if (std::isinf(legSeconds(leg))) {
            log.contentError(who + " cannot travel leg " + std::to_string(leg) +
                             " at speed 0; give it a speed or seconds for each point");
            ok = false;
            break;
        }
    const float total = length();
    for (const PathEvent& e : events) {
        if (e.point >= static_cast<int>(points.size())) {
            log.contentError(who + " has event '" + e.operation + "' at point " + std::to_string(e.point) +
                             " but only " + std::to_string(points.size()) + " points; place it on one of them");
            ok = false;
        } else if (e.point < 0 && (e.distance < 0.0f || e.distance > total)) {
            log.contentError(who + " has event '" + e.operation + "' at " + std::to_string(e.distance) +
                             " m, off its path of " + std::to_string(total) + " m; place it along the path");
            ok = false;
        }
    }
    return ok;
}

void PathFollower::onEnable()
{
    // Lets raiseEvents notice that a handler began a new journey while it was still looping.
    ++journey_;
    leg_ = 0;
    legTime_ = 0.0;
    nextEvent_ = 0;
    startFrame_ = world().time().frameCount();
    begun_ = false;
    finished_ = false;
    valid_ = validate();
    eventOrder_.resize(events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        eventOrder_[i] = i;
    // Sorts indices, so `events` keeps its authored order, and events at the same place are raised
    // in that order. An invalid path is left unsorted, as update does nothing with it.
    if (valid_)
        std::stable_sort(eventOrder_.begin(), eventOrder_.end(),
                         [&](std::size_t a, std::size_t b) { return placeOf(events[a]) < placeOf(events[b]) - kSamePlace; });
}

void PathFollower::travel(double seconds)
{
    double remaining = seconds;
    while (leg_ + 1 < points.size()) {
        const double left = legSeconds(leg_) - legTime_;
        // Time left over carries into the next leg: with legs of 1 s and 2 s, a step of 1.5 s
        // finishes the first and puts 0.5 s into the second.
        if (remaining + kArrivalToleranceSeconds < left) {
            legTime_ += remaining;
            return;
        }
        // The tolerance can end a leg slightly early, which would make this negative.
        remaining = std::max(0.0, remaining - left);
        const PathPoint& arrived = points[leg_ + 1];
        // Remembers the rotation reached at this point, because the next leg turns from it. A
        // point without a rotation leaves the earlier one in place.
        if (faceAlongPath && legLength(leg_) > 0.0f)
            legStartRotation_ = rotation::look(arrived.position - points[leg_].position);
        else if (arrived.rotation)
            legStartRotation_ = rotation::fromEuler(*arrived.rotation);
        ++leg_;
        legTime_ = 0.0;
    }
}

// An empty result tells pose to leave the object's rotation alone.
std::optional<glm::quat> PathFollower::turn() const
{
    const bool moving = leg_ + 1 < points.size();
    if (faceAlongPath) {
        if (points.size() < 2)
            return std::nullopt;
        const std::size_t leg = moving ? leg_ : leg_ - 1; // the last leg, once arrived
        const glm::vec3 along = points[leg + 1].position - points[leg].position;
        // Two points at the same place give no direction to look in, so the last facing is held.
        if (glm::dot(along, along) > 0.0f)
            return rotation::look(along);
        return legStartRotation_;
    }
    if (!moving)
        return points.back().rotation ? std::optional<glm::quat>(legStartRotation_) : std::nullopt;
    if (!points[leg_ + 1].rotation) // hold the rotation of the point it left, if it had one
        return points[leg_].rotation ? std::optional<glm::quat>(legStartRotation_) : std::nullopt;
    const double seconds = legSeconds(leg_);
    const auto t = static_cast<float>(seconds > 0.0 ? std::min(legTime_ / seconds, 1.0) : 1.0);
    return glm::slerp(legStartRotation_, rotation::fromEuler(*points[leg_ + 1].rotation), t);
}

void PathFollower::pose()
{
    // Needs at least one point, which validate demands before update gets this far.
    glm::vec3 at = points.back().position;
    if (leg_ + 1 < points.size()) {
        const double seconds = legSeconds(leg_);
        const auto t = static_cast<float>(seconds > 0.0 ? std::min(legTime_ / seconds, 1.0) : 1.0);
        at = glm::mix(points[leg_].position, points[leg_ + 1].position, t);
    }
    const std::optional<glm::quat> facing = turn();
    Transform& tf = transform();
    if (space == Space::World) {
        tf.setPosition(at);
        if (facing)
            tf.setRotation(*facing);
    } else {
        tf.setLocalPosition(at);
        if (facing)
            tf.setLocalRotation(*facing);
    }
}

bool PathFollower::reached(double where) const
{
    if (leg_ + 1 >= points.size())
        return true;
    const double leg = std::floor(where);
    const auto here = static_cast<double>(leg_);
    if (leg != here)
        return leg < here;
    // Within the current leg the place is turned back into time: place 1.25 on a leg of 4 s is
    // reached once legTime_ is 1 s, within the tolerance.
    return legTime_ + kArrivalToleranceSeconds >= (where - leg) * legSeconds(leg_);
}

void PathFollower::raiseEvents(bool arrived)
{
    const std::uint64_t journey = journey_;
    while (nextEvent_ < eventOrder_.size()) {
        const std::size_t index = eventOrder_[nextEvent_];
        if (index >= events.size())
            return; // the list was cut short by a handler
        if (!reached(placeOf(events[index])))
            return;
        // Steps on before the send. A handler may restart the journey, which sets nextEvent_ back
        // to 0, and stepping afterwards would skip the new journey's first event.
        ++nextEvent_;
        const PathEvent event = events[index]; // a handler may change the list
        Object* target = event.toOwnObject ? &object() : event.target.get();
        if (target)
            target->send(event.operation, event.arg);
        if (journey != journey_)
            return; // a handler started the journey over
        // After arrival this component has already disabled itself, so just the object's own state
        // can stop the remaining events. On the way, disabling the component stops them too.
        if (arrived ? !object().activeInHierarchy() : !isActiveAndEnabled())
            return;
    }
}

void PathFollower::update()
{
    if (!valid_)
        return;
    // The starting rotation is taken at the first update, not in onEnable, so a rotation given to
    // the object in between still counts.
    if (!begun_) {
        begun_ = true;
        const PathPoint& first = points.front();
        if (first.rotation)
            legStartRotation_ = rotation::fromEuler(*first.rotation);
        else
            legStartRotation_ = space == Space::World ? transform().rotation() : transform().localRotation();
    }
    // An update in the frame that enabled it poses at the first point without moving, so that
    // frame's time is not spent on the path.
    if (world().time().frameCount() != startFrame_)
        travel(world().time().deltaTime());
    pose();
    // Arrived: finished and off before the last events, so their handlers may start it again.
    const bool arrived = leg_ + 1 >= points.size();
    if (arrived) {
        finished_ = true;
        setEnabled(false);
    }
    raiseEvents(arrived);
}

} // namespace tb
