#include "combo/OnComboEnemy.hpp"

#include "combo/ComboManager.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/HitReaction.hpp"
#include "fight/VFXManager.hpp"
#include "platform/World.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

#include <array>
#include <string_view>

namespace tb {
namespace {

// The reaction states that deal the combo hit, with the frames their clip must reach.
struct WatchedState {
    std::string_view name;
    int hit;
    int frames;
};

constexpr std::array<WatchedState, 3> kWatched{{
    {"JPBOM_Y", 1, 71},
    {"FLANK_Y", 2, 71},
    {"HOLD_LALI_Y", 3, 66},
}};

constexpr float kEasyPlayerRelief = 3.0f; // health points an Easy combo spares the player

} // namespace

void OnComboEnemy::declare(Operations& ops)
{
    ops.on("OnAnimationStart", &OnComboEnemy::OnAnimationStart);
    ops.on("OnComboComplete", &OnComboEnemy::OnComboComplete);
    ops.on("Taunt", &OnComboEnemy::Taunt);
    ops.on("PlayerLocate", &OnComboEnemy::PlayerLocate);
    ops.on("soundEffects", &OnComboEnemy::soundEffects);
    ops.on("OnComboAttack", &OnComboEnemy::OnComboAttack);
}

void OnComboEnemy::start() { isStateGet = false; }

void OnComboEnemy::update()
{
    // Only a combo deals combo hits: a reaction state reached in another exchange does not.
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (roster && roster->doubles.heldByAnother(Exchange::Combo))
        return;
    const Animator* anim = object().get<Animator>();
    if (!anim)
        return;
    const AnimStateInfo state = anim->currentState();
    const WatchedState* watched = nullptr;
    for (const WatchedState& w : kWatched)
        if (state.isName(w.name)) {
            watched = &w;
            break;
        }
    if (!watched)
        return;

    // The blended share of the clip's whole frame count, not the frame it has reached: a
    // fully blended state passes at once, a state still blending in passes as its weight rises.
    const AnimClipInfo clip = anim->currentClip();
    const int f = static_cast<int>(clip.weight * clip.length() * clip.frameRate());
    if (f < watched->frames || isStateGet)
        return;
    isStateGet = true;
    OnAnimationStart(watched->hit);
}

void OnComboEnemy::OnAnimationStart(int Number)
{
    LevelManager* roster = LevelManager::level_Manager.get();
    HealthManagerAccordingLevel* difficulty = HealthManagerAccordingLevel::h_Instance.get();
    if (!roster || !difficulty)
        return;
    Ref<Object> fighter;
    float amount = difficulty->comboPowerLess;
    if (object().compareTag("Player")) {
        fighter = LevelManager::at(roster->players, roster->playerRand);
        if (world().prefs().getInt(keys::Mode) == modes::Easy)
            amount -= kEasyPlayerRelief;
    } else {
        fighter = LevelManager::at(roster->enemy, roster->enemyRand_1);
    }
    if (!fighter)
        return;
    HitReaction* hit = fighter->get<HitReaction>();
    if (!hit)
        return;
    // The fighter is switched off while its double stands in; its health still counts.
    hit->TakeDamage(amount);

    VFXManager* vfx = VFXManager::vfx_Instance.get();
    if (!vfx)
        return;
    Ref<Object> effect;
    switch (Number) {
    case 1: effect = vfx->combo1_VFX; break;
    case 2: effect = vfx->combo2_VFX; break;
    case 3: effect = vfx->combo3_VFX; break;
    default: return;
    }
    if (!effect || !comboVFXPoint)
        return;
    VFXManager::playAt(*effect, *comboVFXPoint);
}

void OnComboEnemy::OnComboComplete()
{
    isStateGet = false;
    if (ComboManager* cm = ComboManager::cm_Instance.get())
        cm->onAnimationComplete();
}

void OnComboEnemy::Taunt()
{
    if (ComboManager* cm = ComboManager::cm_Instance.get())
        cm->OnTauntCall();
}

void OnComboEnemy::PlayerLocate()
{
    if (ComboManager* cm = ComboManager::cm_Instance.get())
        cm->LookAtTarget();
}

void OnComboEnemy::soundEffects()
{
    if (VFXManager* vfx = VFXManager::vfx_Instance.get())
        vfx->HitSound();
}

void OnComboEnemy::OnComboAttack()
{
    VFXManager* vfx = VFXManager::vfx_Instance.get();
    if (!vfx)
        return;
    const auto& effects = vfx->comboEffects;
    // An empty list has nothing to copy; the impact then passes without effect or sound.
    if (effects.empty())
        return;
    Random& random = world().random();
    const int count = static_cast<int>(effects.size());
    const Ref<Object> original = effects[static_cast<std::size_t>(random.range(0, count))];
    const Ref<Object> turnedLike = effects[static_cast<std::size_t>(random.range(0, count))];
    if (!original || !turnedLike)
        return;
    Object& copy = scene().instantiate(*original);
    copy.transform().setPositionAndRotation(transform().position(), turnedLike->transform().rotation());
    // Templates wait hidden in the scene; the copy is the one that shows.
    copy.setActive(true);
    vfx->GroundHitSound();
}

} // namespace tb
