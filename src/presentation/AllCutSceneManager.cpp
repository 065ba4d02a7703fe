/*
 * Chooses one of three entry sequences from the stored preferences on waking, then swaps it for
 * the gameplay object when it ends or is skipped. The lineup helpers report success, and a failure
 * ends the method that called them, leaving later steps undone. The handlers can be reached by
 * their declared names or directly through the singleton reference.
 */
#include "presentation/AllCutSceneManager.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "presentation/LineUp.hpp"
#include "state/Keys.hpp"

namespace tb {

void AllCutSceneManager::declare(Operations& ops)
{
    ops.on("GamePlay_CarCut", &AllCutSceneManager::GamePlay_CarCut);
    ops.on("GamePlay_DanceCut", &AllCutSceneManager::GamePlay_DanceCut);
    ops.on("GamePlay_RunCut", &AllCutSceneManager::GamePlay_RunCut);
    ops.on("OnSkip", &AllCutSceneManager::OnSkip);
}

void AllCutSceneManager::awake()
{
    claimSingleton(all_Instance, *this);
    // Its own object goes first: the entry roots and the fight are not its children, and the
    // rest of this object's components are not woken.
    object().setActive(false);
    // All four roots are hidden before one is chosen, so an entry number that matches none of the
    // three leaves them all hidden.
    for (const Ref<Object>* root : {&dance_Entry, &run_Entry, &car_PlayerEntry, &gameplay})
        if (!lineup::show(*root, false))
            return;
    if (!lineup::enableAudio(sound, false))
        return;

    const Preferences& prefs = world().prefs();
    const int entry = prefs.getInt(keys::Entry);
    if (entry == keys::EntryDance)
        dance_Entry->setActive(true);
    else if (entry == keys::EntryRun)
        run_Entry->setActive(true);
    else if (entry == keys::EntryCar)
        car_PlayerEntry->setActive(true);

    // Anything but the exact stored "on" text counts as off, and the setting is applied to all
    // three roots, not just the active one.
    const bool musicOn = prefs.getString(keys::Music) == keys::On;
    for (const Ref<Object>* root : {&dance_Entry, &run_Entry, &car_PlayerEntry})
        if (!lineup::enableAudio(*root, musicOn))
            return;
}

void AllCutSceneManager::handOver(const Ref<Object>& entry)
{
    // Gameplay comes first: if it can't be shown, the short circuit leaves the entry as it is.
    if (!lineup::show(gameplay, true) || !lineup::show(entry, false))
        return;
    lineup::enableAudio(sound, false);
}

void AllCutSceneManager::GamePlay_CarCut() { handOver(car_PlayerEntry); }
void AllCutSceneManager::GamePlay_DanceCut() { handOver(dance_Entry); }
void AllCutSceneManager::GamePlay_RunCut() { handOver(run_Entry); }

// Nothing records which sequence is running, so a skip hides all three.
void AllCutSceneManager::OnSkip()
{
    if (!lineup::show(gameplay, true))
        return;
    for (const Ref<Object>* root : {&dance_Entry, &run_Entry, &car_PlayerEntry})
        if (!lineup::show(*root, false))
            return;
    lineup::enableAudio(sound, false);
}

} // namespace tb
