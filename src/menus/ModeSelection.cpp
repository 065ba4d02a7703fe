#include "menus/ModeSelection.hpp"

#include "menus/ModeMarkers.hpp"

#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/services/Preferences.hpp"
#include "state/AudioSwitch.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

namespace tb {
namespace {

constexpr float kMenuTimeScale = 1.0f;
constexpr std::string_view kTrainingDummy = "E1"; // the training room's dummy wears the first wrestler


} // namespace

void ModeSelection::declare(Operations& ops)
{
    ops.on("Easy", &ModeSelection::Easy);
    ops.on("Medium", &ModeSelection::Medium);
    ops.on("Hard", &ModeSelection::Hard);
    ops.on("Back", &ModeSelection::Back);
    ops.on("Training", &ModeSelection::Training);
}

void ModeSelection::start()
{
    Preferences& prefs = world().prefs();
    // Never chosen, or not a mode at all (hand-edited or damaged): Easy.
    if (!modes::keysOf(prefs.getInt(keys::Mode)))
        prefs.setInt(keys::Mode, modes::Easy);
    world().time().setTimeScale(kMenuTimeScale);
    // A false result ends the step here, so the marker is not updated either.
    if (!applyAudioSwitch(world(), music, keys::Music))
        return;
    if (!applyAudioSwitch(world(), sound, keys::Sound))
        return;

    // Read again because the check above may have just replaced it.
    showModeMarker(selector, prefs.getInt(keys::Mode));
}

void ModeSelection::choose(int mode)
{
    // Stored before the load is requested, so the next scene can read the new mode.
    world().prefs().setInt(keys::Mode, mode);
    world().loadScene(scenes::LevelSelection);
}

void ModeSelection::Easy() { choose(modes::Easy); }

void ModeSelection::Medium() { choose(modes::Medium); }

void ModeSelection::Hard() { choose(modes::Hard); }

void ModeSelection::Back() { world().loadScene(scenes::CharacterSelection); }

void ModeSelection::Training()
{
    // The match set-up the fight reads, as the level screen writes it: one against one.
    Preferences& prefs = world().prefs();
    prefs.setInt(keys::Players, keys::OneAgainstOne);
    prefs.setString(keys::Enemy1, kTrainingDummy);
    prefs.setString(keys::Enemy2, keys::NoEnemy);
    world().loadScene(scenes::Training);
}

} // namespace tb
