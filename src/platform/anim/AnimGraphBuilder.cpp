/*
 * Collects parameters, states and transitions as drafts through chained calls, then turns them
 * into a new AnimGraph when build() runs, with names resolved to indices. The chained setters look
 * no names up, so a transition may name a state that is added later. build() goes through
 * parameters, states, entry, transitions and clips in that order, because the later passes search
 * what the earlier ones stored. Mistakes become text in the graph's problem list, and a graph is
 * returned with or without them.
 */
#include "platform/anim/AnimGraphBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

// Greater and Less read both number kinds, but Equals reads Int alone, so whenEquals on a float
// parameter makes build() reject the transition. A new test needs a case here and in wanted();
// otherwise it falls through to false and no parameter passes.
bool accepts(AnimTest test, AnimParamKind kind)
{
    switch (test) {
    case AnimTest::Trigger: return kind == AnimParamKind::Trigger;
    case AnimTest::IsTrue:
    case AnimTest::IsFalse: return kind == AnimParamKind::Bool;
    case AnimTest::Equals: return kind == AnimParamKind::Int;
    case AnimTest::Greater:
    case AnimTest::Less: return kind == AnimParamKind::Int || kind == AnimParamKind::Float;
    }
    return false;
}

// The phrase completes "tests 'x' as ..." in build()'s message, so it has to name the same kinds
// that accepts() lets through.
std::string_view wanted(AnimTest test)
{
    switch (test) {
    case AnimTest::Trigger: return "a trigger";
    case AnimTest::IsTrue:
    case AnimTest::IsFalse: return "a bool";
    case AnimTest::Equals: return "an int";
    case AnimTest::Greater:
    case AnimTest::Less: return "an int or a float";
    }
    return "?";
}

} // namespace

AnimGraphBuilder::AnimGraphBuilder(std::string name) : name_(std::move(name)) {}

AnimGraphBuilder& AnimGraphBuilder::parameter(AnimParameter p)
{
    parameters_.push_back(std::move(p));
    return *this;
}

AnimGraphBuilder& AnimGraphBuilder::trigger(std::string name)
{
    // The three values after the kind are the bool, int and float defaults; each helper fills the
    // one that matches its kind and leaves the others at zero.
    return parameter(AnimParameter{std::move(name), AnimParamKind::Trigger, false, 0, 0.0f, false});
}

AnimGraphBuilder& AnimGraphBuilder::boolParam(std::string name, bool value)
{
    return parameter(AnimParameter{std::move(name), AnimParamKind::Bool, value, 0, 0.0f, false});
}

AnimGraphBuilder& AnimGraphBuilder::intParam(std::string name, int value)
{
    return parameter(AnimParameter{std::move(name), AnimParamKind::Int, false, value, 0.0f, false});
}

AnimGraphBuilder& AnimGraphBuilder::floatParam(std::string name, float value)
{
    return parameter(AnimParameter{std::move(name), AnimParamKind::Float, false, 0, value, false});
}

AnimGraphBuilder& AnimGraphBuilder::state(std::string name, std::shared_ptr<const AnimClip> clip, float speed,
                                          std::optional<bool> loop)
{
    // An unset loop stays unset in the draft; build() settles it from the clip.
    states_.push_back(StateDraft{std::move(name), std::move(clip), speed, loop});
    return *this;
}

AnimGraphBuilder& AnimGraphBuilder::entry(std::string state)
{
    // The last call wins, and an empty name counts as no entry given.
    entry_ = std::move(state);
    return *this;
}

AnimGraphBuilder& AnimGraphBuilder::transition(std::string from, std::string to)
{
    TransitionDraft t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    return *this;
}

AnimGraphBuilder& AnimGraphBuilder::fromAnyState(std::string to)
{
    TransitionDraft t;
    t.fromAnyState = true;
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    return *this;
}

// Gives the draft that the condition, exit time and blend calls modify. With no transition yet it
// records a problem and returns null, and the callers then drop their setting and let the chain go
// on. The pointer leads into transitions_, so it must be used before another transition is pushed.
AnimGraphBuilder::TransitionDraft* AnimGraphBuilder::lastTransition(const char* what)
{
    if (transitions_.empty()) {
        problems_.push_back("Animator graph '" + name_ + "' sets " + what +
                            " before any transition; add transition() or fromAnyState() first");
        return nullptr;
    }
    return &transitions_.back();
}

AnimGraphBuilder& AnimGraphBuilder::condition(std::string parameter, AnimTest test, float threshold)
{
    // The index stays -1 until build() looks the parameter up.
    if (TransitionDraft* t = lastTransition("a condition"))
        t->conditions.push_back(AnimCondition{std::move(parameter), test, threshold, -1});
    return *this;
}

AnimGraphBuilder& AnimGraphBuilder::whenTrigger(std::string p) { return condition(std::move(p), AnimTest::Trigger, 0.0f); }
AnimGraphBuilder& AnimGraphBuilder::whenTrue(std::string p) { return condition(std::move(p), AnimTest::IsTrue, 0.0f); }
AnimGraphBuilder& AnimGraphBuilder::whenFalse(std::string p) { return condition(std::move(p), AnimTest::IsFalse, 0.0f); }

AnimGraphBuilder& AnimGraphBuilder::whenEquals(std::string p, int value)
{
    // The tests share one float threshold; whole numbers up to 16777216 in magnitude pass through
    // it exactly.
    return condition(std::move(p), AnimTest::Equals, static_cast<float>(value));
}

AnimGraphBuilder& AnimGraphBuilder::whenGreater(std::string p, float threshold)
{
    return condition(std::move(p), AnimTest::Greater, threshold);
}

AnimGraphBuilder& AnimGraphBuilder::whenLess(std::string p, float threshold)
{
    return condition(std::move(p), AnimTest::Less, threshold);
}

AnimGraphBuilder& AnimGraphBuilder::exitTime(float normalizedTime)
{
    if (TransitionDraft* t = lastTransition("an exit time")) {
        t->hasExitTime = true;
        t->exitTime = normalizedTime;
    }
    return *this;
}

AnimGraphBuilder& AnimGraphBuilder::blend(float seconds)
{
    if (TransitionDraft* t = lastTransition("a blend"))
        t->blendSeconds = seconds;
    return *this;
}

AnimGraphBuilder& AnimGraphBuilder::canTransitionToSelf(bool allowed)
{
    if (TransitionDraft* t = lastTransition("canTransitionToSelf"))
        t->canTransitionToSelf = allowed;
    return *this;
}

// Leaves the drafts untouched, so a builder can be extended and built again; each call makes a
// separate graph that shares the clips.
std::shared_ptr<const AnimGraph> AnimGraphBuilder::build() const
{
    std::shared_ptr<AnimGraph> g(new AnimGraph());
    g->name_ = name_;
    // Copied first, so mistakes noted during the chain come before those found here.
    g->problems_ = problems_;
    const std::string graph = "Animator graph '" + name_ + "'";
    auto& problems = g->problems_;

    for (const AnimParameter& p : parameters_) {
        // The first declaration wins. The check must precede both pushes, which keep key i
        // belonging to parameter i.
        if (g->findParameter(p.name) >= 0) {
            problems.push_back(graph + " declares parameter '" + p.name + "' twice; keep one");
            continue;
        }
        g->parameters_.push_back(p);
        g->parameterKeys_.push_back(AnimGraph::nameKey(p.name));
    }

    for (const StateDraft& d : states_) {
        if (g->findState(d.name) >= 0) {
            problems.push_back(graph + " declares state '" + d.name + "' twice; rename one");
            continue;
        }
        AnimState s;
        s.name = d.name;
        s.clip = d.clip;
        s.speed = d.speed;
        // The negated comparison also catches NaN, which a plain "less than 0" would let through.
        // A speed of -2 is reported and becomes 1, while 0 is accepted.
        if (!(s.speed >= 0.0f) || !std::isfinite(s.speed)) {
            problems.push_back(graph + " state '" + d.name + "' has speed " + std::to_string(s.speed) +
                               "; give it a speed of 0 or more");
            s.speed = 1.0f;
        }
        // An explicit setting beats the clip's flag; a state with neither does not loop.
        s.loop = d.loop.value_or(d.clip ? d.clip->loop() : false);
        g->states_.push_back(std::move(s));
    }
    if (g->states_.empty())
        problems.push_back(graph + " has no states; add one with state()");

    // The entry is -1 only when there are no states; an unknown name is reported and falls back to
    // state 0.
    if (entry_.empty()) {
        g->entry_ = g->states_.empty() ? -1 : 0;
    } else {
        g->entry_ = g->findState(entry_);
        if (g->entry_ < 0) {
            problems.push_back(graph + " has no state '" + entry_ + "' for its entry");
            g->entry_ = g->states_.empty() ? -1 : 0;
        }
    }

    for (const TransitionDraft& d : transitions_) {
        const std::string label =
            graph + " transition '" + (d.fromAnyState ? std::string("any state") : d.from) + "' -> '" + d.to + "'";
        AnimTransition t;
        // A fault clears this flag instead of leaving the loop, so one build reports the other
        // faults of the same transition too.
        bool valid = true;
        if (!d.fromAnyState) {
            t.from = g->findState(d.from);
            if (t.from < 0) {
                // The substr cuts the graph's name and the space after it from the label, leaving
                // "transition 'Jab' -> 'Run'", since the message already opens with the graph.
                problems.push_back(graph + " has no state '" + d.from + "' (" + label.substr(graph.size() + 1) + ")");
                valid = false;
            }
        }
        t.to = g->findState(d.to);
        if (t.to < 0) {
            problems.push_back(graph + " has no state '" + d.to + "' (" + label.substr(graph.size() + 1) + ")");
            valid = false;
        }
        t.conditions = d.conditions;
        for (AnimCondition& c : t.conditions) {
            c.parameterIndex = g->findParameter(c.parameter);
            if (c.parameterIndex < 0) {
                problems.push_back(graph + " has no parameter '" + c.parameter + "' (" +
                                   label.substr(graph.size() + 1) + ")");
                valid = false;
                // Without an index there is no kind to check, and -1 must not reach the array
                // access below.
                continue;
            }
            const AnimParamKind kind = g->parameters_[static_cast<std::size_t>(c.parameterIndex)].kind;
            if (!accepts(c.test, kind)) {
                problems.push_back(label + " tests '" + c.parameter + "' as " + std::string(wanted(c.test)) +
                                   ", but it is a " + std::string(animParamKindName(kind)) + " parameter");
                valid = false;
            }
        }
        t.hasExitTime = d.hasExitTime;
        t.exitTime = d.exitTime;
        // Written negated so that NaN is refused as well; values above 1, such as 1.5, are
        // allowed.
        if (d.hasExitTime && !(d.exitTime >= 0.0f)) {
            problems.push_back(label + " has exit time " + std::to_string(d.exitTime) + "; use 0 or more");
            valid = false;
        }
        // Looks at the drafted conditions, so a transition whose conditions failed above is not
        // also reported as having none.
        if (!d.hasExitTime && d.conditions.empty()) {
            problems.push_back(label + " has neither a condition nor an exit time; give it one");
            valid = false;
        }
        // Finiteness is tested first because std::max would hand a NaN first argument back. A
        // blend of -0.5 becomes 0 without a report.
        t.blendSeconds = std::isfinite(d.blendSeconds) ? std::max(d.blendSeconds, 0.0f) : 0.0f;
        t.canTransitionToSelf = d.canTransitionToSelf;
        if (!valid)
            continue; // a broken transition never fires
        // Taken before the push, so it is the position the transition will get. Dropped drafts
        // leave no gap: if the second of three is broken, the third gets index 1.
        const int index = static_cast<int>(g->transitions_.size());
        if (d.fromAnyState)
            g->anyState_.push_back(index);
        else
            g->states_[static_cast<std::size_t>(t.from)].transitions.push_back(index);
        g->transitions_.push_back(std::move(t));
    }

    // Clips already covered, compared by address, so a clip shared by several states has its own
    // problems listed once.
    std::vector<const AnimClip*> reported;
    for (AnimState& s : g->states_) {
        if (!s.clip)
            continue;
        const AnimClip& clip = *s.clip;
        if (std::find(reported.begin(), reported.end(), &clip) == reported.end()) {
            reported.push_back(&clip);
            for (const std::string& p : clip.problems())
                problems.push_back(graph + ": " + p);
        }
        for (const AnimCurve& c : clip.curves()) {
            int index = g->findParameter(c.parameter);
            // A parameter of another kind is treated like a missing one, so a curve never drives
            // it.
            if (index >= 0 && g->parameters_[static_cast<std::size_t>(index)].kind != AnimParamKind::Float)
                index = -1;
            if (index < 0)
                problems.push_back(graph + " has no float parameter '" + c.parameter + "' for the curve of clip '" +
                                   clip.name() + "'; add floatParam(\"" + c.parameter + "\")");
            else
                g->parameters_[static_cast<std::size_t>(index)].curveDriven = true;
            // Pushed even when it is -1, so that entry i keeps matching the clip's curve i.
            s.curveParameters.push_back(index);
        }
        for (const AnimEvent& e : clip.events()) {
            const auto it = std::find(g->eventOperations_.begin(), g->eventOperations_.end(), e.operation);
            // For a new operation the distance to the end equals the list's size, which is the
            // slot the push below fills. With two operations stored, a third gets slot 2, and a
            // later event naming the first gets 0 again.
            s.eventSlots.push_back(static_cast<int>(it - g->eventOperations_.begin()));
            if (it == g->eventOperations_.end())
                g->eventOperations_.push_back(e.operation);
        }
    }
    // Gathered from the flags after all clips are done, so a parameter driven by several curves is
    // listed once, in ascending order.
    for (std::size_t i = 0; i < g->parameters_.size(); ++i)
        if (g->parameters_[i].curveDriven)
            g->curveDriven_.push_back(static_cast<int>(i));
    return g;
}

} // namespace tb
