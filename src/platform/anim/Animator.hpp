#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/anim/AnimGraph.hpp"
#include "platform/anim/Pose.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class Animation;
class Behaviour;
struct Operation;

// The state of layer 0 as sampled at one moment; a copy, safe to keep.
struct AnimStateInfo {
    std::string name;          // "" without a graph
    float normalizedTime = 0.0f; // passes of the clip: keeps counting past 1, looping or not
    float length = 0.0f;         // seconds of clip time per pass
    float speed = 1.0f;          // the state's own speed
    bool loop = false;

    bool isName(std::string_view state) const { return !name.empty() && name == state; }
};

// A clip that plays on layer 0 and its share of the blend.
struct AnimClipInfo {
    std::shared_ptr<const AnimClip> clip; // null for an empty state or when none plays
    float weight = 0.0f;

    float length() const { return clip ? clip->length() : 0.0f; }
    float frameRate() const { return clip ? clip->frameRate() : 0.0f; }
};

enum class IkGoal { LeftHand, RightHand };

struct IkTarget {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

struct LookAtTarget {
    glm::vec3 position{0.0f};
    float weight = 0.0f;
};

// An object's animation controller. It plays one graph (shared with other controllers) on
// layer 0; the frame advances it after the delayed calls (see Animation).
//
// - `setGraph` starts the graph at its entry state with every parameter at its default.
//   Re-enabling a controller (its own flag or its object's activation) after it was disabled
//   restarts it the same way; while disabled it does not advance.
// - Parameters are reached by name. A name the graph lacks, or one of another kind, is a
//   content error naming graph and name; reads then give 0 or false. Parameters that a
//   clip's curve writes are overwritten at every step.
// - The current state is the one being entered: as soon as a transition fires, state info
//   names the new state, its clip's weight rises from 0 to 1 over the blend seconds and the
//   outgoing clip's weight falls. Both clips play, move the object and raise events.
// - Each step, in this order: transitions and state time (a step is split where an exit
//   time falls, and the rest plays in the next state), root motion, curves, then the clip
//   events the step passed, in time order, each once per pass (a step covering several
//   loops raises them once per loop). Event names are resolved to the object's
//   behaviours when the controller first advances with a graph and again whenever the
//   object's components change; a name no behaviour declares is a content error. If an
//   event handler jumps to a state, assigns a graph or switches the controller off, the
//   rest of that step's events are dropped.
// - IK goals are kept for one pass only: before each IK pass every weight returns to 0,
//   and the behaviours' onAnimatorIk sets what it wants for this frame. The renderer reads
//   them with the pose.
class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    void setGraph(std::shared_ptr<const AnimGraph> graph);
    const std::shared_ptr<const AnimGraph>& graph() const { return graph_; }

    // Playback speed; multiplies the game's delta time. Never below 0.
    float speed() const { return speed_; }
    void setSpeed(float speed);

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    // Also reads whether a trigger is set.
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;

    AnimStateInfo currentState() const;
    // Jumps to a state at once, without a blend; parameters keep their values.
    void play(std::string_view state, float normalizedTime = 0.0f);
    bool inTransition() const { return outgoing_.state >= 0; }
    // The clip of the current state, with its weight.
    AnimClipInfo currentClip() const;
    // The clip blending out while in a transition; empty otherwise.
    AnimClipInfo outgoingClip() const;

    // The blended pose at the current times, for the renderer (worked out when asked).
    const Pose& pose() const;

    void hashState(Hasher& h) const override;

    // Hand and look-at goals, set from onAnimatorIk; weights are clamped to 0..1.
    void setIkPosition(IkGoal goal, const glm::vec3& position);
    void setIkRotation(IkGoal goal, const glm::quat& rotation);
    void setIkPositionWeight(IkGoal goal, float weight);
    void setIkRotationWeight(IkGoal goal, float weight);
    void setLookAtPosition(const glm::vec3& position);
    void setLookAtWeight(float weight);
    const IkTarget& ikTarget(IkGoal goal) const { return hands_[static_cast<std::size_t>(goal)]; }
    const LookAtTarget& lookAt() const { return look_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void attached() override;
    void detached() override;

private:
    friend class Animation;

    struct Value {
        bool b = false;
        int i = 0;
        float f = 0.0f;
    };
    // A state playing on layer 0; `time` is seconds of clip time since it was entered.
    struct Track {
        int state = -1;
        double time = 0.0;
        bool entering = true; // nothing has played yet: events at the start time are due
    };
    struct Receiver {
        Ref<Behaviour> behaviour;
        const Operation* operation = nullptr;
    };
    struct PendingEvent {
        double at = 0.0; // controller seconds into the step
        int state = -1;
        int event = -1;
        std::size_t order = 0; // collected as the pending list's n-th: ties keep that order
    };

    void advance(float dt);
    void solveIk();

    void restart();
    void refreshOutputs();
    const AnimState& stateOf(const Track& track) const;
    float currentWeight() const;
    int parameter(std::string_view name, AnimParamKind kind, bool triggerReadsAsBool = false) const;
    bool holds(const AnimTransition& t) const;
    bool mayFire(const AnimTransition& t, bool exitTimed) const;
    int findImmediateTransition() const;
    int findExitTransition(double window, double& offset) const;
    double exitCrossing(float exitTime, double window) const;
    void begin(int transition);
    void playTrack(Track& track, double seconds, double at, float weight, glm::vec3& motion);
    void collectEvents(const Track& track, double from, double to, double at);
    void dispatchEvents(std::uint64_t epoch);
    void bindIfStale();

    std::shared_ptr<const AnimGraph> graph_;
    std::vector<Value> values_;
    Track current_;
    Track outgoing_;
    double blendElapsed_ = 0.0;
    double blendSeconds_ = 0.0;
    float speed_ = 1.0f;
    bool restartOnEnable_ = false;
    std::uint64_t epoch_ = 0; // moves on with every jump or graph change
    mutable Pose pose_;
    mutable bool poseStale_ = false;
    IkTarget hands_[2] = {};
    LookAtTarget look_;

    // Per graph event slot, its receivers on this object: receivers_[slotBegin_[s] .. slotBegin_[s + 1]).
    std::vector<std::size_t> slotBegin_;
    std::vector<Receiver> receivers_;
    std::size_t boundComponents_ = 0;
    bool bound_ = false;
    std::vector<PendingEvent> pending_;
    std::vector<Ref<Behaviour>> ikReceivers_;
    std::size_t ikComponents_ = static_cast<std::size_t>(-1);

    Animation* system_ = nullptr; // registered with while in a scene
};

} // namespace tb
