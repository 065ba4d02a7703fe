#pragma once

#include "platform/anim/AnimClip.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

enum class AnimParamKind { Trigger, Bool, Int, Float };

std::string_view animParamKindName(AnimParamKind kind);

struct AnimParameter {
    std::string name;
    AnimParamKind kind = AnimParamKind::Float;
    bool defaultBool = false; // triggers start unset
    int defaultInt = 0;
    float defaultFloat = 0.0f;
    bool curveDriven = false; // some clip of the graph writes it
};

enum class AnimTest { Trigger, IsTrue, IsFalse, Equals, Greater, Less };

struct AnimCondition {
    std::string parameter;
    AnimTest test = AnimTest::Trigger;
    float threshold = 0.0f; // Equals compares ints with this as an int
    int parameterIndex = -1;
};

struct AnimTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;
    int to = -1;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f; // normalized time of the source state
    float blendSeconds = 0.0f;
    bool canTransitionToSelf = false; // any-state transitions only
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimClip> clip; // null: an empty state
    float speed = 1.0f;
    bool loop = false;
    std::vector<int> transitions;     // this state's own, in authoring order
    std::vector<int> curveParameters; // per clip curve: the parameter it writes, -1 if none
    std::vector<int> eventSlots;      // per clip event: its slot in the graph's operations

    // Seconds of clip time for normalized time 1 (an empty state counts one second).
    float length() const;
};

// An animation graph: parameters with defaults, the states of layer 0, an entry state and
// the transitions between them. Immutable once built (AnimGraphBuilder) and shared by every
// controller that plays it.
//
// How a controller runs it, step by step:
// - Any-state transitions are checked before the current state's own, each list in
//   authoring order; the first whose conditions all hold fires, at most one at a time.
//   An any-state transition does not re-enter the state it leads to unless it may
//   transition to itself.
// - A transition without exit time fires as soon as its conditions hold. One with an exit
//   time fires only at the moment the source state's normalized time passes it (for exit
//   times below 1 again at each later pass, e.g. 0.9, 1.9, ...), and only if its conditions
//   hold at that moment. The rest of the step is played in the new state.
// - A fired transition consumes the triggers its conditions test; other triggers stay set.
// - While a blend runs, only any-state transitions are checked; one that fires cuts the
//   older state off and blends from the state that was coming in.
class AnimGraph {
public:
    const std::string& name() const { return name_; }
    const std::vector<AnimParameter>& parameters() const { return parameters_; }
    const std::vector<AnimState>& states() const { return states_; }
    const std::vector<AnimTransition>& transitions() const { return transitions_; }
    const std::vector<int>& anyStateTransitions() const { return anyState_; }
    int entryState() const { return entry_; }
    // Distinct operation names raised by the clips' events, one slot each.
    const std::vector<std::string>& eventOperations() const { return eventOperations_; }
    const std::vector<int>& curveDrivenParameters() const { return curveDriven_; }
    // Authoring mistakes, reported as content errors when the graph is assigned.
    const std::vector<std::string>& problems() const { return problems_; }

    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;

private:
    friend class AnimGraphBuilder;
    AnimGraph() = default;

    // A parameter name's length and first and last letters in one number: a look-up by name
    // compares these first and the whole name only where they agree, so the behaviours'
    // per-frame reads and writes by name cost little where a string compare is a call (wasm).
    static std::uint32_t nameKey(std::string_view name);

    std::string name_;
    std::vector<AnimParameter> parameters_;
    std::vector<std::uint32_t> parameterKeys_; // nameKey of each parameter, in the same order
    std::vector<AnimState> states_;
    std::vector<AnimTransition> transitions_;
    std::vector<int> anyState_;
    int entry_ = -1;
    std::vector<std::string> eventOperations_;
    std::vector<int> curveDriven_;
    std::vector<std::string> problems_;
};

} // namespace tb
