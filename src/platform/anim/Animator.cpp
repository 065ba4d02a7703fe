/*
 * Plays an animation graph on one object, with a current track, an outgoing track while a blend
 * runs, and the parameter values that conditions test. A step is cut into pieces at exit times and
 * blend ends; each piece moves the tracks, adds root motion and collects clip events, which are
 * delivered after the curve-driven parameters are refreshed. The pose is sampled on demand and
 * cached until the outputs are refreshed again. Restarting or playing a state raises epoch_, which
 * makes a dispatch under way drop its remaining events.
 */
#include "platform/anim/Animator.hpp"

#include "platform/Hasher.hpp"

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "platform/anim/Animation.hpp"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

// Sums of whole frames land a hair off authored times; within this they count as reached.
constexpr double kTimeToleranceSeconds = 1e-5;
// Transitions one step may fire (a chain of transitions that all hold stops here).
constexpr int kMaxTransitionsPerStep = 4;
// Sub-steps one step is split into at exit times and blend ends.
constexpr int kMaxSubSteps = 2 * kMaxTransitionsPerStep + 2;
// Passes of one clip whose events a single step raises.
constexpr long kMaxLoopsPerStep = 1000;

} // namespace

// The copy goes on from the same point, with the same parameter values and a half-finished blend
// intact. The receiver table is not copied, since its entries refer to behaviours on the other
// object; bindIfStale builds a new one.
Animator::Animator(const Animator& other)
    : Component(other),
      graph_(other.graph_),
      values_(other.values_),
      current_(other.current_),
      outgoing_(other.outgoing_),
      blendElapsed_(other.blendElapsed_),
      blendSeconds_(other.blendSeconds_),
      speed_(other.speed_),
      restartOnEnable_(other.restartOnEnable_),
      pose_(other.pose_),
      poseStale_(other.poseStale_),
      hands_{other.hands_[0], other.hands_[1]},
      look_(other.look_)
{
    // Event receivers and the registration belong to the copy's own object.
}

// The animation system holds a plain pointer to this controller, so it must be taken out before
// the memory goes. After detached has run, system_ is null and nothing is left to do.
Animator::~Animator()
{
    if (system_)
        system_->remove(*this);
}

void Animator::attached()
{
    system_ = &world().animation();
    system_->add(*this);
}

void Animator::detached()
{
    if (system_)
        system_->remove(*this);
    system_ = nullptr;
}

void Animator::onEnable()
{
    if (system_)
        system_->runningChanged(*this);
    // The flag is set by onDisable and used up here, so a controller switched off and on again
    // begins at the entry state with default parameter values. Until then it keeps the state it
    // was stopped in.
    if (restartOnEnable_) {
        restartOnEnable_ = false;
        restart();
    }
}

void Animator::onDisable()
{
    if (system_)
        system_->runningChanged(*this);
    restartOnEnable_ = true;
}

void Animator::setGraph(std::shared_ptr<const AnimGraph> graph)
{
    graph_ = std::move(graph);
    // Receivers are grouped by the graph's event operations, so a new graph needs a new table even
    // when the object's components are the same.
    bound_ = false;
    if (graph_)
        for (const std::string& problem : graph_->problems())
            world().log().contentError(problem);
    restart();
}

// Fills values_ in the order of the graph's parameters, so an index found in the graph is also the
// index into values_. Set triggers are forgotten along with the rest. Without a graph, values_
// stays empty and the tracks stay at their defaults.
void Animator::restart()
{
    ++epoch_;
    values_.clear();
    current_ = Track{};
    outgoing_ = Track{};
    blendElapsed_ = blendSeconds_ = 0.0;
    if (graph_) {
        for (const AnimParameter& p : graph_->parameters())
            values_.push_back(Value{p.defaultBool, p.defaultInt, p.defaultFloat});
        current_.state = graph_->entryState();
    }
    refreshOutputs();
}

// A NaN or infinite speed becomes 0 and a negative one is raised to 0, so track time cannot run
// backwards through this factor. At 0, advance returns early and the controller stands still.
void Animator::setSpeed(float speed) { speed_ = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f; }

const AnimState& Animator::stateOf(const Track& track) const
{
    return graph_->states()[static_cast<std::size_t>(track.state)];
}

// The current track's share rises linearly over the blend, and the outgoing track gets the rest:
// 0.05 s into a 0.2 s blend this gives 0.25, leaving 0.75. Outside a blend it is 1, which also
// avoids dividing by zero.
float Animator::currentWeight() const
{
    if (outgoing_.state < 0 || blendSeconds_ <= 0.0)
        return 1.0f;
    return static_cast<float>(std::clamp(blendElapsed_ / blendSeconds_, 0.0, 1.0));
}

// Turns a name into an index for the setters and getters. On a missing graph, an unknown name or a
// wrong kind it logs a content error and returns -1; setters then do nothing and getters return
// false or zero. Only getBool passes triggerReadsAsBool, so a trigger can be read as a bool but
// not set as one.
int Animator::parameter(std::string_view name, AnimParamKind kind, bool triggerReadsAsBool) const
{
    if (!graph_) {
        world().log().contentError("Animator on '" + object().name() + "' has no graph; give it one with setGraph before using '" +
                                   std::string(name) + "'");
        return -1;
    }
    const int index = graph_->findParameter(name);
    if (index < 0) {
        world().log().contentError("Animator graph '" + graph_->name() + "' has no parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimParamKind actual = graph_->parameters()[static_cast<std::size_t>(index)].kind;
    if (actual != kind && !(triggerReadsAsBool && kind == AnimParamKind::Bool && actual == AnimParamKind::Trigger)) {
        world().log().contentError("Animator graph '" + graph_->name() + "' parameter '" + std::string(name) + "' is a " +
                                   std::string(animParamKindName(actual)) + ", not a " +
                                   std::string(animParamKindName(kind)));
        return -1;
    }
    return index;
}

void Animator::setTrigger(std::string_view name)
{
    if (const int i = parameter(name, AnimParamKind::Trigger); i >= 0)
        values_[static_cast<std::size_t>(i)].b = true;
}

void Animator::resetTrigger(std::string_view name)
{
    if (const int i = parameter(name, AnimParamKind::Trigger); i >= 0)
        values_[static_cast<std::size_t>(i)].b = false;
}

void Animator::setBool(std::string_view name, bool value)
{
    if (const int i = parameter(name, AnimParamKind::Bool); i >= 0)
        values_[static_cast<std::size_t>(i)].b = value;
}

bool Animator::getBool(std::string_view name) const
{
    const int i = parameter(name, AnimParamKind::Bool, true);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

void Animator::setInteger(std::string_view name, int value)
{
    if (const int i = parameter(name, AnimParamKind::Int); i >= 0)
        values_[static_cast<std::size_t>(i)].i = value;
}

int Animator::getInteger(std::string_view name) const
{
    const int i = parameter(name, AnimParamKind::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}

void Animator::setFloat(std::string_view name, float value)
{
    if (const int i = parameter(name, AnimParamKind::Float); i >= 0)
        values_[static_cast<std::size_t>(i)].f = value;
}

float Animator::getFloat(std::string_view name) const
{
    const int i = parameter(name, AnimParamKind::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

AnimStateInfo Animator::currentState() const
{
    AnimStateInfo info;
    if (!graph_ || current_.state < 0)
        return info;
    const AnimState& s = stateOf(current_);
    info.name = s.name;
    info.length = s.length();
    // Track time is not wrapped at the end of a pass, so the whole part counts finished passes: 3
    // s into a state 2 s long gives 1.5.
    info.normalizedTime = static_cast<float>(current_.time / s.length());
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

void Animator::play(std::string_view state, float normalizedTime)
{
    if (!graph_) {
        world().log().contentError("Animator on '" + object().name() + "' has no graph; give it one with setGraph before playing '" +
                                   std::string(state) + "'");
        return;
    }
    const int index = graph_->findState(state);
    if (index < 0) {
        world().log().contentError("Animator graph '" + graph_->name() + "' has no state '" + std::string(state) + "'");
        return;
    }
    // Unlike restart, this keeps the parameter values. Events still waiting from the old state are
    // dropped by the raised epoch.
    ++epoch_;
    const double length = graph_->states()[static_cast<std::size_t>(index)].length();
    // The start is a fraction of the state's length, with negatives raised to 0: 0.5 in a state of
    // 2 s starts at 1 s. The track is marked as entering, so an event or exit time exactly at the
    // start still counts.
    current_ = Track{index, std::max(0.0, static_cast<double>(normalizedTime)) * length, true};
    outgoing_ = Track{};
    blendElapsed_ = blendSeconds_ = 0.0;
    refreshOutputs();
}

AnimClipInfo Animator::currentClip() const
{
    if (!graph_ || current_.state < 0)
        return {};
    return AnimClipInfo{stateOf(current_).clip, currentWeight()};
}

AnimClipInfo Animator::outgoingClip() const
{
    if (!graph_ || outgoing_.state < 0)
        return {};
    return AnimClipInfo{stateOf(outgoing_).clip, 1.0f - currentWeight()};
}

void Animator::setIkPosition(IkGoal goal, const glm::vec3& position) { hands_[static_cast<std::size_t>(goal)].position = position; }

void Animator::setIkRotation(IkGoal goal, const glm::quat& rotation)
{
    hands_[static_cast<std::size_t>(goal)].rotation = glm::normalize(rotation);
}

void Animator::setIkPositionWeight(IkGoal goal, float weight)
{
    hands_[static_cast<std::size_t>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setIkRotationWeight(IkGoal goal, float weight)
{
    hands_[static_cast<std::size_t>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setLookAtPosition(const glm::vec3& position) { look_.position = position; }

void Animator::setLookAtWeight(float weight) { look_.weight = std::clamp(weight, 0.0f, 1.0f); }

// --- stepping -------------------------------------------------------------------------

bool Animator::holds(const AnimTransition& t) const
{
    // All conditions must hold, so a transition without any always does. Triggers are only read
    // here; begin clears them once the transition really fires, so a failed check leaves them set.
    for (const AnimCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameterIndex)];
        const bool isInt = graph_->parameters()[static_cast<std::size_t>(c.parameterIndex)].kind == AnimParamKind::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.test) {
        case AnimTest::Trigger:
        case AnimTest::IsTrue: ok = v.b; break;
        case AnimTest::IsFalse: ok = !v.b; break;
        case AnimTest::Equals: ok = v.i == static_cast<int>(c.threshold); break;
        case AnimTest::Greater: ok = number > c.threshold; break;
        case AnimTest::Less: ok = number < c.threshold; break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Animator::mayFire(const AnimTransition& t, bool exitTimed) const
{
    if (t.hasExitTime != exitTimed)
        return false;
    // Without this test, an any-state transition on a bool that stays true would restart its own
    // target again and again.
    if (t.from == AnimTransition::kAnyState && t.to == current_.state && !t.canTransitionToSelf)
        return false;
    return holds(t);
}

// Any-state transitions come first and may interrupt a running blend, while the current state's
// own transitions wait until the blend is over. Within each list the first that may fire wins.
int Animator::findImmediateTransition() const
{
    const auto& all = graph_->transitions();
    for (int i : graph_->anyStateTransitions())
        if (mayFire(all[static_cast<std::size_t>(i)], false))
            return i;
    if (inTransition())
        return -1;
    for (int i : stateOf(current_).transitions)
        if (mayFire(all[static_cast<std::size_t>(i)], false))
            return i;
    return -1;
}

double Animator::exitCrossing(float exitTime, double window) const
{
    const AnimState& s = stateOf(current_);
    const double length = s.length();
    const double speed = s.speed;
    if (speed <= 0.0 || length <= 0.0)
        return -1.0;
    const double n0 = current_.time / length;
    const double n1 = (current_.time + window * speed) / length;
    const double tolerance = kTimeToleranceSeconds / length;
    const double exit = exitTime;
    double at = exit;
    // Below 1, the exit point comes round once per pass: a track at 1.0 that has already been
    // playing aims for 1.9 when the exit time is 0.9. From 1 up, it is a single moment in the
    // state's whole run, so 1.5 is met once, midway through the second pass. An entering track may
    // leave at the very point where it starts; otherwise a point already reached is not met twice.
    if (exit < 1.0) {
        // Every pass through the exit point counts: exit, exit + 1, exit + 2, ...
        const double k = current_.entering ? std::ceil(n0 - tolerance - exit) : std::floor(n0 + tolerance - exit) + 1.0;
        at = exit + std::max(0.0, k);
    } else if (current_.entering ? exit < n0 - tolerance : exit <= n0 + tolerance) {
        return -1.0;
    }
    if (at > n1 + tolerance)
        return -1.0;
    // The tolerance can put the point slightly outside the window, so the result is pulled back
    // in; the caller uses it as the length of a piece.
    return std::clamp((at - n0) * length / speed, 0.0, window);
}

int Animator::findExitTransition(double window, double& offset) const
{
    const auto& all = graph_->transitions();
    int best = -1;
    offset = window;
    const auto consider = [&](int i) {
        const AnimTransition& t = all[static_cast<std::size_t>(i)];
        if (!mayFire(t, true))
            return;
        const double at = exitCrossing(t.exitTime, window);
        // The earliest crossing wins. The strict comparison keeps the one looked at first on a
        // tie, which puts any-state transitions ahead of the state's own.
        if (at >= 0.0 && (best < 0 || at < offset)) {
            best = i;
            offset = at;
        }
    };
    for (int i : graph_->anyStateTransitions())
        consider(i);
    if (!inTransition())
        for (int i : stateOf(current_).transitions)
            consider(i);
    return best;
}

void Animator::begin(int transition)
{
    const AnimTransition& t = graph_->transitions()[static_cast<std::size_t>(transition)];
    // Only the triggers this transition tests are used up; others stay set for later transitions.
    for (const AnimCondition& c : t.conditions)
        if (c.test == AnimTest::Trigger)
            values_[static_cast<std::size_t>(c.parameterIndex)].b = false;
    if (t.blendSeconds > 0.0f) {
        outgoing_ = current_; // an interrupted blend drops its older state
        blendElapsed_ = 0.0;
        blendSeconds_ = t.blendSeconds;
    } else {
        outgoing_ = Track{};
        blendElapsed_ = blendSeconds_ = 0.0;
    }
    // This comes after the copy to outgoing_, which needs the old track. The entering mark makes
    // events at time 0 of the new state due.
    current_ = Track{t.to, 0.0, true};
}

void Animator::collectEvents(const Track& track, double from, double to, double at)
{
    const AnimState& s = stateOf(track);
    if (!s.clip || s.clip->events().empty())
        return;
    const auto& events = s.clip->events();
    const double length = s.clip->length();
    const double speed = s.speed;
    // The start of a span is left out and its end is included, so an event on the border of two
    // spans is raised once: an event at 0.25 belongs to the span 0.2 to 0.25, not to 0.25 to 0.3.
    // An entering track has no earlier span, so its start counts too.
    const bool inclusive = track.entering;
    const auto due = [&](double t) {
        return (inclusive ? t >= from - kTimeToleranceSeconds : t > from + kTimeToleranceSeconds) &&
               t <= to + kTimeToleranceSeconds;
    };
    const auto push = [&](double t, std::size_t i) {
        // Converts track time to time within the step, so events of both tracks can be sorted
        // together. With a piece beginning at 0.1, a track at 1.0 and speed 2, an event at 1.1
        // lands at 0.15.
        const double offset = speed > 0.0 ? at + std::max(0.0, (t - from) / speed) : at;
        pending_.push_back(PendingEvent{offset, track.state, static_cast<int>(i), pending_.size()});
    };
    if (!s.loop) {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (due(events[i].time))
                push(events[i].time, i);
        return;
    }
    // Passes that the span touches, counted from 0. With a clip of 1 s and a span from 0.9 to 2.1
    // these are 0 to 2; an event at 0.5 is then tried at 0.5, 1.5 and 2.5, and only 1.5 is due.
    const long first = std::max(0L, static_cast<long>(std::floor((from - kTimeToleranceSeconds) / length)));
    const long last = std::min(first + kMaxLoopsPerStep, static_cast<long>(std::floor((to + kTimeToleranceSeconds) / length)));
    for (long k = first; k <= last; ++k)
        for (std::size_t i = 0; i < events.size(); ++i) {
            const double t = static_cast<double>(k) * length + events[i].time;
            if (due(t))
                push(t, i);
        }
}

void Animator::playTrack(Track& track, double seconds, double at, float weight, glm::vec3& motion)
{
    const AnimState& s = stateOf(track);
    const double from = track.time;
    const double to = from + seconds * s.speed;
    collectEvents(track, from, to, at);
    if (s.clip) {
        const RootMotion& rm = s.clip->rootMotion();
        if (rm.forward != 0.0f || rm.sideways != 0.0f || rm.yaw != 0.0f) {
            const double length = s.clip->length();
            // A looping clip moves the object for the whole span, a clip that plays once only
            // until its end: from 0.8 to 1.3 in a clip of 1 s, 0.2 s count.
            const double played = s.loop ? to - from : std::max(0.0, std::min(to, length) - std::max(from, 0.0));
            motion += glm::vec3(rm.forward, rm.sideways, rm.yaw) * static_cast<float>(played * weight);
        }
    }
    track.time = to;
    track.entering = false;
}

void Animator::advance(float dt)
{
    if (!graph_ || current_.state < 0)
        return;
    const double step = static_cast<double>(dt) * speed_;
    // Written as a negation so that a NaN step returns here too.
    if (!(step > 0.0))
        return;
    const std::shared_ptr<const AnimGraph> keep = graph_; // an event may assign another graph
    // Must come before dispatchEvents, which looks up receivers by slot in this table.
    bindIfStale();
    pending_.clear();
    const std::uint64_t epoch = epoch_;

    glm::vec3 motion(0.0f); // metres forward and sideways, degrees of turn
    double remaining = step;
    double elapsed = 0.0;
    int fired = 0;
    for (int pass = 0; pass < kMaxSubSteps && remaining > 0.0; ++pass) {
        // The last piece allowed is not cut, so it takes all the time that is left and the step
        // plays out in full even when the limit is reached.
        const bool maySplit = pass + 1 < kMaxSubSteps;
        // Looked for before the piece is played, so the new state gets the whole piece.
        if (fired < kMaxTransitionsPerStep)
            if (const int t = findImmediateTransition(); t >= 0) {
                begin(t);
                ++fired;
            }
        double sub = remaining;
        int exitTransition = -1;
        if (maySplit && fired < kMaxTransitionsPerStep) {
            double offset = 0.0;
            exitTransition = findExitTransition(remaining, offset);
            if (exitTransition >= 0)
                sub = offset;
        }
        // Cuts at the end of the blend: with 0.04 s of blend left in a 0.1 s step, 0.04 s play
        // blended and 0.06 s at full weight. The current state's own transitions become available
        // for that second piece.
        if (maySplit && inTransition() && blendSeconds_ - blendElapsed_ < sub) {
            sub = std::max(0.0, blendSeconds_ - blendElapsed_);
            exitTransition = -1; // looked at again once the blend is over
        }

        const bool blending = inTransition();
        const float weightBefore = currentWeight();
        if (blending)
            blendElapsed_ += sub;
        // The weight changes linearly, so the mean of its start and end values gives the right
        // share of motion for the piece: going from 0.2 to 0.6, the current track counts 0.4 and
        // the outgoing one 0.6.
        const float weight = 0.5f * (weightBefore + currentWeight());
        if (blending)
            playTrack(outgoing_, sub, elapsed, 1.0f - weight, motion);
        playTrack(current_, sub, elapsed, weight, motion);
        elapsed += sub;
        remaining -= sub;
        if (blending && blendElapsed_ >= blendSeconds_) {
            outgoing_ = Track{};
            blendElapsed_ = blendSeconds_ = 0.0;
        }
        // Fires after the time up to the exit point has been played. If the point lies 0.04 s into
        // a 0.1 s step, the old state gets 0.04 s and the new one starts with the other 0.06 s.
        if (exitTransition >= 0) {
            begin(exitTransition);
            ++fired;
        }
    }

    if (motion != glm::vec3(0.0f)) {
        // The step moves along the facing it began with, then turns.
        Transform& t = transform();
        // motion holds forward in x, sideways in y and turn in z, hence the swapped components.
        // The turn below is applied on the left of the rotation, so a tilted object still turns
        // about the upright axis, not its own.
        t.translate(t.rotation() * glm::vec3(motion.y, 0.0f, motion.x));
        if (motion.z != 0.0f)
            t.setRotation(glm::angleAxis(glm::radians(motion.z), glm::vec3(0.0f, 1.0f, 0.0f)) * t.rotation());
    }
    refreshOutputs(); // curves before the events, so handlers read this step's values
    dispatchEvents(epoch);
}

// Brings the outputs in line with the tracks, so it must run after every change to them.
// Curve-driven parameters are overwritten here, including values given through setFloat. A state
// whose clip lacks the curve counts with the parameter's default: at weight 0.25, a current value
// of 1 and an outgoing value of 0.2 give 0.4.
void Animator::refreshOutputs()
{
    poseStale_ = true;
    if (!graph_ || current_.state < 0)
        return;
    const float weight = currentWeight();
    const bool blending = inTransition();
    const auto curveValue = [&](const Track& track, int parameter) {
        const AnimState& s = stateOf(track);
        if (s.clip)
            for (std::size_t i = 0; i < s.curveParameters.size(); ++i)
                if (s.curveParameters[i] == parameter)
                    return s.clip->curves()[i].sample(s.clip->localTime(track.time, s.loop));
        return graph_->parameters()[static_cast<std::size_t>(parameter)].defaultFloat;
    };
    for (int p : graph_->curveDrivenParameters()) {
        float value = weight * curveValue(current_, p);
        if (blending)
            value += (1.0f - weight) * curveValue(outgoing_, p);
        values_[static_cast<std::size_t>(p)].f = value;
    }
}

// Samples at most once between two refreshes, so repeated calls in a frame are cheap. The
// reference points to the cached member, whose content changes when a later call samples again.
// Without a playing state the result is a default pose, and a state without a clip adds a default
// pose to a blend.
const Pose& Animator::pose() const
{
    if (!poseStale_)
        return pose_;
    poseStale_ = false;
    if (!graph_ || current_.state < 0) {
        pose_ = Pose{};
        return pose_;
    }
    const auto sample = [&](const Track& track) {
        const AnimState& s = stateOf(track);
        return s.clip ? s.clip->samplePose(s.clip->localTime(track.time, s.loop), s.loop) : Pose{};
    };
    pose_ = inTransition() ? Pose::blend(sample(outgoing_), sample(current_), currentWeight()) : sample(current_);
    return pose_;
}

void Animator::dispatchEvents(std::uint64_t epoch)
{
    if (pending_.empty())
        return;
    // In time order, ties in the order collected; std::sort needs no buffer, as a stable sort would.
    std::sort(pending_.begin(), pending_.end(), [](const PendingEvent& a, const PendingEvent& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    std::vector<PendingEvent> due;
    // The loop walks a list of its own, so nothing a handler does to pending_ can disturb it.
    due.swap(pending_);
    for (const PendingEvent& p : due) {
        // Checked before each event, since the handler before it may have played another state,
        // set a graph or disabled the controller. An unchanged epoch also means the graph is the
        // one the state indices were collected from, because setGraph restarts.
        if (epoch_ != epoch || !isActiveAndEnabled())
            break;
        const AnimState& s = graph_->states()[static_cast<std::size_t>(p.state)];
        const AnimEvent& event = s.clip->events()[static_cast<std::size_t>(p.event)];
        const auto slot = static_cast<std::size_t>(s.eventSlots[static_cast<std::size_t>(p.event)]);
        for (std::size_t r = slotBegin_[slot]; r < slotBegin_[slot + 1] && epoch_ == epoch; ++r) {
            // Copied out of the table, so the call does not depend on receivers_ staying unchanged
            // while the handler runs.
            const Receiver receiver = receivers_[r];
            Behaviour* b = receiver.behaviour.get();
            if (b && !b->destroyed())
                receiver.operation->call(*b, event.argument);
        }
    }
    due.clear();
    if (pending_.empty())
        pending_.swap(due); // keep the capacity
}

// Builds one flat receiver list grouped by operation, where slotBegin_ marks the start of each
// group. Two receivers for the first operation, none for the second and one for the third give 0,
// 2, 2, 3. It is rebuilt after setGraph or when the number of components changes.
void Animator::bindIfStale()
{
    const auto& components = object().components();
    if (bound_ && boundComponents_ == components.size())
        return;
    bound_ = true;
    boundComponents_ = components.size();
    const auto& operations = graph_->eventOperations();
    slotBegin_.assign(operations.size() + 1, 0);
    receivers_.clear();
    for (std::size_t slot = 0; slot < operations.size(); ++slot) {
        slotBegin_[slot] = receivers_.size();
        for (const auto& c : components) {
            auto* b = componentAs<Behaviour>(c.get());
            if (!b || b->destroyed())
                continue;
            if (const Operation* op = b->operations().find(operations[slot]))
                receivers_.push_back(Receiver{Ref<Behaviour>(b), op});
        }
        // An operation nobody declares is reported once per binding, not each time the event comes
        // up. The search below names the first clip that raises it.
        if (slotBegin_[slot] != receivers_.size())
            continue;
        std::string clip = "?";
        for (const AnimState& s : graph_->states())
            for (std::size_t i = 0; i < s.eventSlots.size(); ++i)
                if (static_cast<std::size_t>(s.eventSlots[i]) == slot && clip == "?")
                    clip = s.clip->name();
        world().log().contentError("Animator graph '" + graph_->name() + "' clip '" + clip + "' raises '" + operations[slot] +
                                   "', but no behaviour on '" + object().name() +
                                   "' declares it; add it to an operations table or drop the event");
    }
    // The closing entry lets the last slot find its end at slot + 1 like the others.
    slotBegin_[operations.size()] = receivers_.size();
}

void Animator::solveIk()
{
    // Targets last for one pass only, so a handler has to set its goals and weights again every
    // time it is called.
    hands_[0] = IkTarget{};
    hands_[1] = IkTarget{};
    look_ = LookAtTarget{};
    // The object's behaviours, found again only when its components change.
    const auto& components = object().components();
    if (components.size() != ikComponents_) {
        ikComponents_ = components.size();
        ikReceivers_.clear();
        for (const auto& c : components)
            if (auto* b = componentAs<Behaviour>(c.get()))
                ikReceivers_.emplace_back(b);
    }
    // Disabled behaviours stay in the list and are skipped here, so enabling one needs no new
    // search.
    for (std::size_t i = 0; i < ikReceivers_.size(); ++i)
        if (Behaviour* b = ikReceivers_[i].get(); b && b->isActiveAndEnabled())
            b->onAnimatorIk(0);
}

void Animator::hashState(Hasher& h) const
{
    h.add(current_.state);
    h.add(current_.time);
    h.add(outgoing_.state);
    h.add(blendElapsed_);
    h.add(speed_);
    // values_ keeps the graph's parameter order, so equal states feed the hasher the same
    // sequence. Each parameter adds all three of its slots, whatever its kind.
    for (const Value& v : values_) {
        h.add(v.b);
        h.add(v.i);
        h.add(v.f);
    }
}

} // namespace tb
