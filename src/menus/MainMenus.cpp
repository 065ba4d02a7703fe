/*
 * Runs the main menu's buttons, coin display and stored settings. On start it closes both panels
 * and fills in missing coin and audio values. Button operations then load a scene, toggle a panel,
 * call a service or write a preference. The preference store is the shared state: the audio
 * handlers only write to it, and the per-frame step reads it back and applies it.
 */
#include "menus/MainMenus.hpp"

#include "fight/Coach.hpp"

#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Preferences.hpp"
#include "state/AudioSwitch.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <string>

namespace tb {
namespace {

constexpr float kMenuTimeScale = 1.0f;


} // namespace

// Buttons reach these operations by the exact strings, so the spelling of "Car_Selecion" and
// "ModeSelecion" must match the scene's bindings.
void MainMenus::declare(Operations& ops)
{
    ops.on("Play", &MainMenus::Play);
    ops.on("Car_Selecion", &MainMenus::Car_Selecion);
    ops.on("ModeSelecion", &MainMenus::ModeSelecion);
    ops.on("GetCoins", &MainMenus::GetCoins);
    ops.on("OnSetting", &MainMenus::OnSetting);
    ops.on("SettingBack", &MainMenus::SettingBack);
    ops.on("MusicOn", &MainMenus::MusicOn);
    ops.on("MusicOff", &MainMenus::MusicOff);
    ops.on("SoundOn", &MainMenus::SoundOn);
    ops.on("CoachOn", &MainMenus::CoachOn);
    ops.on("CoachOff", &MainMenus::CoachOff);
    ops.on("SoundOff", &MainMenus::SoundOff);
    ops.on("onClickExit", &MainMenus::onClickExit);
    ops.on("onClickYes", &MainMenus::onClickYes);
    ops.on("onClickNo", &MainMenus::onClickNo);
    ops.on("RateUs", &MainMenus::RateUs);
    ops.on("MoreGames", &MainMenus::MoreGames);
    ops.on("Privacy", &MainMenus::Privacy);
    ops.on("Share", &MainMenus::Share);
}

void MainMenus::start()
{
    world().time().setTimeScale(kMenuTimeScale);
    if (!exitPanel)
        return;
    exitPanel->setActive(false);
    // A missing panel ends the step here, before the coin and audio defaults are written.
    if (!settingPanel)
        return;
    settingPanel->setActive(false);

    Preferences& prefs = world().prefs();
    // A key never set reads 0 and gets the starting coins; any other balance that soundBalance
    // alters is written back corrected.
    const int stored = prefs.getInt(keys::Coin);
    if (keys::soundBalance(stored) == 0)
        prefs.setInt(keys::Coin, keys::StartingCoins);
    else if (keys::soundBalance(stored) != stored)
        prefs.setInt(keys::Coin, keys::soundBalance(stored));
    // Two keys differ only in case: music is the integer marker that the defaults were written,
    // Music the On/Off string. Later runs find the marker and keep the player's choices.
    if (prefs.getInt(keys::music) == 0) {
        prefs.setString(keys::Music, keys::On);
        prefs.setString(keys::Sound, keys::On);
        prefs.setInt(keys::music, keys::AudioInitialised);
    }
}

void MainMenus::update()
{
    if (!coin)
        return;
    // Read afresh each frame, so coins paid by a rewarded video, which go straight to the store,
    // appear without a call to this screen.
    coin->text = " " + std::to_string(keys::soundBalance(world().prefs().getInt(keys::Coin)));
    if (!applyAudioSwitch(world(), music, keys::Music))
        return;
    applyAudioSwitch(world(), sound, keys::Sound);
}

void MainMenus::Play()
{
    world().ads().showInterstitial();
    world().loadScene(scenes::CharacterSelection);
}

// Takes the same steps as Play under a second operation name.
void MainMenus::Car_Selecion()
{
    world().ads().showInterstitial();
    world().loadScene(scenes::CharacterSelection);
}

void MainMenus::ModeSelecion() { world().loadScene(scenes::ModesSelection); }

// The message may be unset: the service helpers test the pointer and then stay silent.
void MainMenus::GetCoins() { services::watchVideoForCoins(world(), message.get()); }

void MainMenus::OnSetting()
{
    if (settingPanel)
        settingPanel->setActive(true);
}

void MainMenus::SettingBack()
{
    if (settingPanel)
        settingPanel->setActive(false);
}

void MainMenus::MusicOn() { world().prefs().setString(keys::Music, keys::On); }

void MainMenus::MusicOff() { world().prefs().setString(keys::Music, keys::Off); }

void MainMenus::SoundOn() { world().prefs().setString(keys::Sound, keys::On); }

void MainMenus::SoundOff() { world().prefs().setString(keys::Sound, keys::Off); }

// Turning the coach on brings every prompt back, for a player who wants the lessons again.
void MainMenus::CoachOn()
{
    world().prefs().setString(keys::Coach, keys::On);
    Coach::forgetAll(world().prefs());
}

// Off is stored rather than the key removed, because a switch with onUnlessOff counts an absent
// key as on.
void MainMenus::CoachOff() { world().prefs().setString(keys::Coach, keys::Off); }

void MainMenus::onClickExit()
{
    if (exitPanel)
        exitPanel->setActive(true);
}

// Leaving keeps the player's music and sound switches as they are for the next run.
void MainMenus::onClickYes() { world().quit(); }

void MainMenus::onClickNo()
{
    if (exitPanel)
        exitPanel->setActive(false);
}

void MainMenus::RateUs() { services::openPage(world(), storePageAddress, message.get()); }

void MainMenus::MoreGames() { services::openPage(world(), developerPageAddress, message.get()); }

void MainMenus::Privacy() { services::openPage(world(), privacyPageAddress, message.get()); }

// Follows the same network rule as the pages above, but hands the address to the share sheet
// instead of a browser.
void MainMenus::Share() { services::sharePage(world(), sharePageAddress, message.get()); }

} // namespace tb
