#include "fight/VFXManager.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "state/AudioSwitch.hpp"
#include "state/Keys.hpp"

namespace tb {

void VFXManager::start()
{
    claimSingleton(vfx_Instance, *this);
    // The impact sounds play on this object's own source: it follows the "Sound" switch.
    applyAudioSwitch(world(), Ref<Object>(object()), keys::Sound);
}

void VFXManager::HitSound()
{
    AudioSource* source = object().get<AudioSource>();
    if (!source || !hitSound)
        return;
    source->playOneShot(hitSound);
}

void VFXManager::GroundHitSound()
{
    AudioSource* source = object().get<AudioSource>();
    if (!source || !groundHitSound)
        return;
    source->playOneShot(groundHitSound);
}

void VFXManager::playAt(Object& effect, const Object& point)
{
    effect.transform().setPositionAndRotation(point.transform().position(), point.transform().rotation());
    // Activation comes first: a particle system only plays while it runs.
    effect.setActive(true);
    if (ParticleSystem* particles = effect.get<ParticleSystem>())
        particles->play();
}

} // namespace tb
