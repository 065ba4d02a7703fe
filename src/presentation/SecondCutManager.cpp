/*
 * Shows the two sides in turn under a changing caption, then hands over to the fight. `start`
 * hides the fade and shows the player's side, and schedules the carriers only if both worked.
 * `EnemyEntry` later swaps the sides. `Fade` counts its calls in `count`, which `start` resets:
 * each one is hidden again by `Wait`, and the second also leads to `WaitForPlay`.
 */
#include "presentation/SecondCutManager.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/tween/PathFollower.hpp"
#include "presentation/LineUp.hpp"
#include "presentation/OnStart.hpp"
#include "state/Keys.hpp"

namespace tb {
namespace {

constexpr float kPathStartSeconds = 0.5f; // from the start to the carriers setting off
constexpr float kHandOverSeconds = 0.01f; // from the closing fade to the fight

constexpr const char* kPlayerCaption = "You";
constexpr const char* kOpponentCaption = "Opponent";

bool startPath(const Ref<Object>& carrier)
{
    if (!carrier)
        return false;
    // A carrier without a path follower still counts as started; only a missing carrier stops
    // `WaitingForOn` before the second one.
    if (PathFollower* path = carrier->get<PathFollower>())
        path->setEnabled(true);
    return true;
}

} // namespace

void SecondCutManager::declare(Operations& ops)
{
    ops.on("YouEntry", &SecondCutManager::YouEntry);
    ops.on("EnemyEntry", &SecondCutManager::EnemyEntry);
    ops.on("Fade", &SecondCutManager::Fade);
    ops.on("WaitingForOn", &SecondCutManager::WaitingForOn);
    ops.on("Wait", &SecondCutManager::Wait);
    ops.on("WaitForPlay", &SecondCutManager::WaitForPlay);
}

void SecondCutManager::start()
{
    count = 0;
    if (!lineup::show(fade, false) || !youEntry())
        return;
    invoke("WaitingForOn", kPathStartSeconds);
}

void SecondCutManager::WaitingForOn()
{
    if (startPath(EP1))
        startPath(EP2);
}

void SecondCutManager::YouEntry() { youEntry(); }

// Reports success so that `start` can stop; the operation `YouEntry` drops the result.
bool SecondCutManager::youEntry()
{
    if (!text)
        return false;
    text->text = kPlayerCaption;
    const int player = lineup::playerIndex(world(), Player.size());
    const bool oneAgainstOne = world().prefs().getInt(keys::Players) == keys::OneAgainstOne;
    // One against one never reads the stored partner, so an index drawn earlier is neither shown
    // nor logged as unusable.
    const int partner = oneAgainstOne ? -1 : lineup::partnerIndex(world(), Player.size(), player);
    return lineup::showPlayers(Player, player, partner, PP2, PP1) && lineup::hideAll(Enemy);
}

void SecondCutManager::EnemyEntry()
{
    // Tested before any figure changes, so without a caption the player's side stays on screen.
    if (!text)
        return;
    text->text = kOpponentCaption;
    const Preferences& prefs = world().prefs();
    const std::string first = prefs.getString(keys::Enemy1);
    if (prefs.getInt(keys::Players) == keys::OneAgainstOne) {
        if (!lineup::showOpponents(Enemy, first, EP2, nullptr, EP1))
            return;
    } else {
        // Unlike the car entry, a figure is placed once: when both keys name it, as the first.
        const std::string second = prefs.getString(keys::Enemy2);
        // Besides hiding, this pass establishes that no slot is empty, which the loop relies on
        // when it calls `f->name()`.
        if (!lineup::hideAll(Enemy))
            return;
        for (const Ref<Object>& f : Enemy) {
            const Ref<Object>* at = f->name() == first ? &EP2 : f->name() == second ? &EP1 : nullptr;
            if (at && !(lineup::place(f, *at) && lineup::show(f, true)))
                return;
        }
    }
    // Hidden last, so a failure above leaves the player's side in view.
    lineup::hideAll(Player);
}

void SecondCutManager::Fade() { lineup::fade(*this, count, fade, kHandOverSeconds); }

void SecondCutManager::Wait() { lineup::show(fade, false); }

void SecondCutManager::WaitForPlay()
{
    // Without a switcher the fade stays up until the pending `Wait` hides it.
    OnStart* switcher = OnStart::_Start.get();
    if (!switcher)
        return;
    // The fight is shown and the cut scene hidden while the fade is still up.
    switcher->OnSkip();
    lineup::show(fade, false);
}

} // namespace tb
