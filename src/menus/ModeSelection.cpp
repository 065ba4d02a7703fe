#include "menus/ModeSelection.hpp"

#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

namespace tb {
namespace {

constexpr float kMenuTimeScale = 1.0f;

// The switch "Music" or "Sound" acts by enabling the holder's audio source; false when the
// holder or its source is missing.
bool applyAudioSwitch(World& world, const Ref<Object>& holder, std::string_view key)
{
    if (!holder)
        return false;
    auto* source = holder->get<AudioSource>();
    if (!source)
        return false;
    source->setEnabled(world.prefs().getString(key) == keys::On);
    return true;
}

} // namespace

void ModeSelection::declare(Operations& ops)
{
    ops.on("Easy", &ModeSelection::Easy);
    ops.on("Medium", &ModeSelection::Medium);
    ops.on("Hard", &ModeSelection::Hard);
    ops.on("Back", &ModeSelection::Back);
}

void ModeSelection::start()
{
    Preferences& prefs = world().prefs();
    if (prefs.getInt(keys::Mode) == 0)
        prefs.setInt(keys::Mode, modes::Easy);
    world().time().setTimeScale(kMenuTimeScale);
    if (!applyAudioSwitch(world(), music, keys::Music))
        return;
    if (!applyAudioSwitch(world(), sound, keys::Sound))
        return;

    // A mode outside 1..3 leaves the markers as the scene shows them.
    const int mode = prefs.getInt(keys::Mode);
    if (!modes::keysOf(mode))
        return;
    for (const Ref<Object>& marker : selector) {
        if (!marker)
            return;
        marker->setActive(false);
    }
    const auto chosen = static_cast<std::size_t>(mode - 1);
    if (chosen >= selector.size())
        return;
    selector[chosen]->setActive(true);
}

void ModeSelection::choose(int mode)
{
    world().prefs().setInt(keys::Mode, mode);
    world().loadScene(scenes::LevelSelection);
}

void ModeSelection::Easy() { choose(modes::Easy); }

void ModeSelection::Medium() { choose(modes::Medium); }

void ModeSelection::Hard() { choose(modes::Hard); }

void ModeSelection::Back() { world().loadScene(scenes::CharacterSelection); }

} // namespace tb
