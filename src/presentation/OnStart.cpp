#include "presentation/OnStart.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "presentation/LineUp.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

namespace tb {
namespace {

// The fight scene's roster decides how many wrestlers there are to draw from. It may not have
// woken yet, so it is looked for among the inactive objects too; without one, the whole game's.
std::size_t rosterSize(const Scene& scene)
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        roster = scene.findComponent<LevelManager>(true);
    return roster ? roster->playerSelector.size() : static_cast<std::size_t>(keys::WrestlerCount);
}

} // namespace

void OnStart::declare(Operations& ops) { ops.on("OnSkip", &OnStart::OnSkip); }

void OnStart::awake()
{
    if (!lineup::show(cutScene, false) || !lineup::show(gameplay, false))
        return;
    const std::size_t count = rosterSize(scene());
    const int player = lineup::playerIndex(world(), count);
    rand = lineup::drawPartner(world().random(), static_cast<int>(count), player);
    if (rand >= 0)
        world().prefs().setInt(keys::S_Player, rand);
    else
        world().log().info("No partner to draw from a roster of " + std::to_string(count) +
                           "; \"S_Player\" left as it was");
}

void OnStart::start()
{
    claimSingleton(_Start, *this);
    if (!lineup::show(gameplay, true))
        return;
    lineup::show(camera, false);
}

void OnStart::OnSkip()
{
    if (!lineup::show(gameplay, true))
        return;
    lineup::show(cutScene, false);
}

} // namespace tb
