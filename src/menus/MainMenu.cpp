/*
 * Holds the loading screen for a fixed wait while its bar fills, then loads the fight scene; the
 * wait and the bar run separately, and both count game time.
 */
#include "menus/MainMenu.hpp"

#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/services/Preferences.hpp"
#include "state/AudioSwitch.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

namespace tb {
namespace {

constexpr float kMenuTimeScale = 1.0f;
constexpr float kLoadingSeconds = 4.0f; // of game time, before the fight loads
// Tied to the wait above: 4 seconds at 0.25 a second make 1.0.
constexpr float kFillPerSecond = 0.25f; // full when the fight loads

} // namespace

void MainMenu::declare(Operations& ops) { ops.on("LoadNext", &MainMenu::LoadNext); }

void MainMenu::start()
{
    // The delayed call counts game time, so a scale of 0 carried over would hold the fight back.
    world().time().setTimeScale(kMenuTimeScale);
    invoke("LoadNext", kLoadingSeconds);
    if (!applyAudioSwitch(world(), music, keys::Music))
        return;
    applyAudioSwitch(world(), sound, keys::Sound);
}

void MainMenu::update()
{
    if (backNote && world().input().getButtonDown("Back"))
        backNote->setActive(true);
    if (!fillImage)
        return;
    fillImage->setFillAmount(fillImage->fillAmount() + world().time().deltaTime() * kFillPerSecond);
}

void MainMenu::LoadNext() { world().loadScene(scenes::GamePlay); }

} // namespace tb
