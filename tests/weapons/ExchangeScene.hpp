#pragma once

#include "support/FighterRig.hpp"

#include "combo/ComboManager.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/HitReaction.hpp"
#include "fight/User_Stats.hpp"
#include "fight/VFXManager.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/World.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/particles/ParticleSystem.hpp"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tb::test {

// The layer-0 states an animator went through, one entry per change, sampled after every
// frame's animation step (it keeps the last state while the watched object is switched off).
class StateTrail : public Behaviour {
public:
    Ref<Animator> watched;
    std::vector<std::string> states;

protected:
    void lateUpdate() override
    {
        if (!watched)
            return;
        const std::string name = watched->currentState().name;
        if (!name.empty() && (states.empty() || states.back() != name))
            states.push_back(name);
    }
};

// The game time at which each cue first held, sampled after every frame's delayed calls and
// animation step.
class Timeline : public Behaviour {
public:
    void cue(std::string name, std::function<bool()> holds) { cues_.emplace_back(std::move(name), std::move(holds)); }
    bool seen(const std::string& name) const { return first_.count(name) > 0; }
    // Game time of the first frame the cue held; -1 if it never did.
    double at(const std::string& name) const
    {
        const auto it = first_.find(name);
        return it == first_.end() ? -1.0 : it->second;
    }
    // Seconds from one cue to another; -1 if either never held.
    double between(const std::string& from, const std::string& to) const
    {
        return seen(from) && seen(to) ? at(to) - at(from) : -1.0;
    }
    void forget(const std::string& name) { first_.erase(name); }

protected:
    void lateUpdate() override
    {
        for (const auto& [name, holds] : cues_)
            if (!seen(name) && holds())
                first_[name] = world().time().time();
    }

private:
    std::vector<std::pair<std::string, std::function<bool()>>> cues_;
    std::map<std::string, double> first_;
};

// The cast of a scripted exchange, on FighterRig: both fighters (the player's at the origin
// facing +z, the opponent's `spacing` ahead), their doubles tagged like them, the difficulty
// and effects managers, and a camera pivot that takes "Zoom".
//
// Each double carries a switched-off User_Stats and HitReaction of its own, so damage dealt
// to a double instead of its fighter shows in `doubleStats`. The combo manager is switched
// off: it is the instance the behaviours under test call into, but the tests play its part of
// each hand-off themselves.
class ExchangeScene {
public:
    static constexpr float kComboPower = 7.5f; // health points, distinct from every other amount
    static constexpr float kHammerPower = 6.5f;
    static constexpr float kChairPower = 4.5f;

    ExchangeScene(Scene& s, float spacing) : scene(s), rig(s, spacing), cm(*rig.combo)
    {
        cm.setEnabled(false);
        ComboManager::cm_Instance = Ref<ComboManager>(cm);
        ExchangeState::instance = ComboManager::cm_Instance; // as the manager's start would
        cm.object().add<AudioSource>();
        cm.hammerPain = AudioClip::silence("hammerPain", 0.3f, 8000);

        pivot = &scene.create("CameraPivot");
        pivotAnim = &pivot->add<Animator>();
        pivotAnim->setGraph(AnimGraphBuilder("pivot")
                                .intParam("Zoom", 1)
                                .state("Framing", AnimClipBuilder("Hold", 1.0f).loop().build())
                                .build());
        cm.cameraPivot = *pivot;

        Object& effects = scene.create("VFX");
        effects.add<AudioSource>();
        vfx = &effects.add<VFXManager>();
        vfx->hitSound = AudioClip::silence("comboHit", 0.2f, 8000);
        vfx->groundHitSound = AudioClip::silence("groundHit", 0.2f, 8000);
        combo1 = &effect("Combo1VFX");
        combo2 = &effect("Combo2VFX");
        combo3 = &effect("Combo3VFX");
        kick = &effect("KickVFX");
        punch = &effect("PunchVFX");
        vfx->combo1_VFX = *combo1;
        vfx->combo2_VFX = *combo2;
        vfx->combo3_VFX = *combo3;
        vfx->kick_VFX = *kick;
        vfx->punch_VFX = *punch;

        difficulty = &scene.create("Difficulty").add<HealthManagerAccordingLevel>();

        for (FighterRig::Fighter* f : {&rig.player, &rig.enemy}) {
            f->double_->setTag(f->object->tag());
            auto& stats = f->double_->add<User_Stats>();
            stats.setEnabled(false);
            auto& hit = f->double_->add<HitReaction>();
            hit.setEnabled(false);
            hit.U_S = stats;
            doubleStats.push_back(&stats);
        }

        Object& observer = scene.create("Observer");
        timeline = &observer.add<Timeline>();
        playerTrail = &observer.add<StateTrail>();
        playerTrail->watched = playerDouble().get<Animator>();
        enemyTrail = &observer.add<StateTrail>();
        enemyTrail->watched = enemyDouble().get<Animator>();
    }

    // After the first frame, when every start step has run: the difficulty's start applies the
    // stored mode's table, so the amounts of these scenes go in now.
    void started()
    {
        difficulty->comboPowerLess = kComboPower;
        difficulty->hammerPowerLess = kHammerPower;
        difficulty->chairPowerLess = kChairPower;
    }

    Object& playerFighter() const { return *rig.player.object; }
    Object& enemyFighter() const { return *rig.enemy.object; }
    Object& playerDouble() const { return *rig.player.double_; }
    Object& enemyDouble() const { return *rig.enemy.double_; }
    Object& fighterOf(const std::string& side) const { return side == "Player" ? playerFighter() : enemyFighter(); }
    Object& doubleOf(const std::string& side) const { return side == "Player" ? playerDouble() : enemyDouble(); }
    static std::string otherSide(const std::string& side) { return side == "Player" ? "Enemy" : "Player"; }
    float healthOf(const std::string& side) const { return fighterOf(side).get<User_Stats>()->Health; }
    float doubleHealth(const std::string& side) const { return doubleStats[side == "Player" ? 0 : 1]->Health; }
    StateTrail& trailOf(const std::string& side) const { return side == "Player" ? *playerTrail : *enemyTrail; }
    static Animator& animOf(const Object& o) { return *o.get<Animator>(); }
    float doublesApart() const
    {
        return glm::distance(playerDouble().transform().position(), enemyDouble().transform().position());
    }
    int zoom() const { return pivotAnim->getInteger("Zoom"); }

    // A point carried by `parent`, `at` in its own frame.
    Object& pointOn(Object& parent, const std::string& name, const glm::vec3& at)
    {
        Object& o = scene.create(name, &parent);
        o.transform().setLocalPosition(at);
        return o;
    }

    Scene& scene;
    FighterRig rig;
    ComboManager& cm;
    Object* pivot = nullptr;
    Animator* pivotAnim = nullptr;
    VFXManager* vfx = nullptr;
    Object* combo1 = nullptr;
    Object* combo2 = nullptr;
    Object* combo3 = nullptr;
    Object* kick = nullptr;
    Object* punch = nullptr;
    HealthManagerAccordingLevel* difficulty = nullptr;
    std::vector<User_Stats*> doubleStats;
    Timeline* timeline = nullptr;
    StateTrail* playerTrail = nullptr;
    StateTrail* enemyTrail = nullptr;

private:
    Object& effect(const std::string& name)
    {
        Object& o = scene.create(name);
        o.add<ParticleSystem>();
        o.setActive(false);
        return o;
    }
};

// A clip that holds still, looping.
inline std::shared_ptr<const AnimClip> held(const std::string& name) { return AnimClipBuilder(name, 1.0f).loop().build(); }

// Ticks frames of `dt` until `done` holds after one, for at most `seconds`.
inline bool runUntil(World& world, const std::function<bool()>& done, double seconds, double dt = 1.0 / 60.0)
{
    for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
        world.tick(dt);
        if (done())
            return true;
    }
    return false;
}

// Whether `o` faces `point` on the ground plane.
inline bool faces(const Object& o, const Object& point)
{
    glm::vec3 to = point.transform().position() - o.transform().position();
    glm::vec3 forward = o.transform().forward();
    to.y = forward.y = 0.0f;
    return glm::dot(glm::normalize(to), glm::normalize(forward)) > 0.999f;
}

} // namespace tb::test
