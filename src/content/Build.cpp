/*
 * Ties each scene's name to the function that fills it, in one constant table that buildList hands
 * out and addBuild registers with a world. A new scene needs its entry here and in BuildOrder.
 */
#include "content/Build.hpp"

#include "content/CharacterSelectionScene.hpp"
#include "content/GamePlayScene.hpp"
#include "content/LevelSelectionScene.hpp"
#include "content/LoadingScene.hpp"
#include "content/MainMenuScene.hpp"
#include "content/ModesSelectionScene.hpp"
#include "content/SplashScene.hpp"
#include "state/HapticFeedback.hpp"
#include "state/SceneNames.hpp"

#include <string>

namespace tb {
namespace {

constexpr std::array<SceneEntry, 8> kBuild{{
    {scenes::Splash, buildSplash},
    {scenes::MainMenu, buildMainMenu},
    {scenes::CharacterSelection, buildCharacterSelection},
    {scenes::ModesSelection, buildModesSelection},
    {scenes::LevelSelection, buildLevelSelection},
    {scenes::Loading, buildLoading},
    {scenes::GamePlay, buildGamePlay},
    {scenes::Training, buildTraining},
}};

// buildList returns an array sized by BuildOrder, so the table must have as many entries. Only the
// first name is compared below; the order of the rest is kept by hand.
static_assert(kBuild.size() == scenes::BuildOrder.size());
static_assert(kBuild[scenes::SplashBuildIndex].name == scenes::Splash, "the splash is the first scene of the build");

} // namespace

const std::array<SceneEntry, scenes::BuildOrder.size()>& buildList() { return kBuild; }

void addBuild(World& world)
{
    for (const SceneEntry& entry : kBuild)
        world.addScene(std::string(entry.name), entry.build);
    // Every press on a button or slider of any scene answers in the hand.
    world.events().setPressListener([&world] { HapticFeedback::feel(world, HapticFeedback::Feel::Tick); });
}

} // namespace tb
