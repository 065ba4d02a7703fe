#pragma once

#include "menus/ServiceMessage.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Text.hpp"

#include <string>

namespace tb {

// The main menu "MainMenu": play, the settings and exit panels, coins and the outside links.
class MainMenus : public Behaviour {
public:
    Ref<Object> exitPanel;    // the exit dialog, Yes and No
    Ref<Object> settingPanel; // the music and sound switches
    Ref<Object> music;        // carries the music's audio source
    Ref<Object> sound;        // carries the sound effects' audio source
    Ref<Text> coin;           // the balance
    Ref<ServiceMessage> message; // says so when a video or a page cannot come
    // The outside addresses, settings of the scene content.
    std::string storePageAddress;     // the game's store page (RateUs)
    std::string developerPageAddress; // the developer's store page (MoreGames)
    std::string privacyPageAddress;
    std::string sharePageAddress;

    static void declare(Operations& ops);
    void Play();
    void Car_Selecion();
    void ModeSelecion();
    void GetCoins();
    void OnSetting();
    void SettingBack();
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void CoachOn();
    void CoachOff();
    void onClickExit();
    void onClickYes();
    void onClickNo();
    void RateUs();
    void MoreGames();
    void Privacy();
    void Share();

protected:
    void start() override;
    void update() override;
};

} // namespace tb
