/*
 * Turns named operations into one-shot sounds. declare ties each name to a method, and each of
 * those methods hands its own clip, volume and group switch to playHere, which decides whether
 * anything is heard. The sound methods change no state, so they can be called in any order.
 */
#include "fight/AudioControl.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "state/AudioSwitch.hpp"

namespace tb {
namespace {

constexpr float kSwingVolume = 0.8f;
constexpr float kGetUpVolume = 0.8f;
constexpr float kPainVolume = 1.0f;

// A positional one-shot where the fighter stands, only while its sound group is switched on.
void playHere(const AudioControl& fighter, bool groupOn, const ClipRef& clip, float volume)
{
    // A clip slot left empty stays silent, just like a group that is switched off.
    if (!groupOn || !clip)
        return;
    // The position is taken at the moment of the call, so a fighter who moves on leaves the sound
    // behind.
    playEffectAt(fighter.world(), clip, fighter.transform().position(), volume);
}

} // namespace

void AudioControl::declare(Operations& ops)
{
    ops.on("SwishSFX", &AudioControl::SwishSFX);
    ops.on("SwashSFX", &AudioControl::SwashSFX);
    ops.on("GetUpSFX", &AudioControl::GetUpSFX);
    ops.on("PainSFX1", &AudioControl::PainSFX1);
    ops.on("PainSFX2", &AudioControl::PainSFX2);
    ops.on("PainSFX3", &AudioControl::PainSFX3);
}

void AudioControl::start() { anim = object().get<Animator>(); }

void AudioControl::SwishSFX() { playHere(*this, WeaponSounds, swishSFX, kSwingVolume); }
void AudioControl::SwashSFX() { playHere(*this, WeaponSounds, swashSFX, kSwingVolume); }
void AudioControl::GetUpSFX() { playHere(*this, MovementSounds, getupSFX, kGetUpVolume); }
void AudioControl::PainSFX1() { playHere(*this, PainSounds, pain1, kPainVolume); }
void AudioControl::PainSFX2() { playHere(*this, PainSounds, pain2, kPainVolume); }
void AudioControl::PainSFX3() { playHere(*this, PainSounds, pain3, kPainVolume); }

} // namespace tb
