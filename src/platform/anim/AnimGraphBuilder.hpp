#pragma once

#include "platform/anim/AnimGraph.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tb {

// Authors a graph in code. Condition, exit time and blend calls apply to the transition
// added last:
//
//     auto fighter = AnimGraphBuilder("fighter")
//         .boolParam("Punch").floatParam("Attacking").trigger("Hit")
//         .state("Locomotion", idle).state("Jab", jab, 1.2f).state("Reel", reel)
//         .transition("Locomotion", "Jab").whenTrue("Punch").blend(0.1f)
//         .transition("Jab", "Locomotion").exitTime(0.9f).blend(0.15f)
//         .fromAnyState("Reel").whenTrigger("Hit").blend(0.05f)
//         .build();
//
// The first state is the entry state unless `entry` names another. Mistakes (unknown names,
// a condition on a parameter of the wrong kind) are kept on the graph and reported as
// content errors when it is assigned to a controller.
class AnimGraphBuilder {
public:
    explicit AnimGraphBuilder(std::string name);

    AnimGraphBuilder& trigger(std::string name);
    AnimGraphBuilder& boolParam(std::string name, bool value = false);
    AnimGraphBuilder& intParam(std::string name, int value = 0);
    AnimGraphBuilder& floatParam(std::string name, float value = 0.0f);

    // A state without a clip (null) is empty: it plays nothing for one second per pass.
    // `loop` defaults to the clip's own flag.
    AnimGraphBuilder& state(std::string name, std::shared_ptr<const AnimClip> clip, float speed = 1.0f,
                            std::optional<bool> loop = std::nullopt);
    AnimGraphBuilder& entry(std::string state);

    AnimGraphBuilder& transition(std::string from, std::string to);
    AnimGraphBuilder& fromAnyState(std::string to);
    AnimGraphBuilder& whenTrigger(std::string parameter);
    AnimGraphBuilder& whenTrue(std::string parameter);
    AnimGraphBuilder& whenFalse(std::string parameter);
    AnimGraphBuilder& whenEquals(std::string parameter, int value);
    AnimGraphBuilder& whenGreater(std::string parameter, float threshold);
    AnimGraphBuilder& whenLess(std::string parameter, float threshold);
    AnimGraphBuilder& exitTime(float normalizedTime);
    AnimGraphBuilder& blend(float seconds);
    AnimGraphBuilder& canTransitionToSelf(bool allowed = true);

    std::shared_ptr<const AnimGraph> build() const;

private:
    struct StateDraft {
        std::string name;
        std::shared_ptr<const AnimClip> clip;
        float speed = 1.0f;
        std::optional<bool> loop;
    };
    struct TransitionDraft {
        bool fromAnyState = false;
        std::string from;
        std::string to;
        std::vector<AnimCondition> conditions;
        bool hasExitTime = false;
        float exitTime = 0.0f;
        float blendSeconds = 0.0f;
        bool canTransitionToSelf = false;
    };

    AnimGraphBuilder& parameter(AnimParameter p);
    AnimGraphBuilder& condition(std::string parameter, AnimTest test, float threshold);
    TransitionDraft* lastTransition(const char* what);

    std::string name_;
    std::vector<AnimParameter> parameters_;
    std::vector<StateDraft> states_;
    std::string entry_;
    std::vector<TransitionDraft> transitions_;
    std::vector<std::string> problems_;
};

} // namespace tb
