#pragma once

#include "state/SceneNames.hpp"

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

#include <string>
#include <vector>

namespace tb {

// The fight scene's panels: pause, win and fail, the rating prompt and the end-of-fight
// counter. It pays the level's coins, unlocks the next level, reports results and leads out
// of the fight scene.
class UI : public Behaviour {
public:
    static inline Ref<UI> ui_Intance;

    Ref<Object> pausePanel;
    Ref<Object> winPanel;
    Ref<Object> failPanel;
    Ref<Object> ratePanel;
    std::vector<ClipRef> counterSound;
    Ref<Object> music; // carries the background music's audio source
    Ref<Object> sound; // carries the sound effects' audio source
    Ref<Text> totalRewardOfLevel;
    Ref<Text> totalCoins;
    // Where RESTART goes: the loading screen before the fight, the training room afresh.
    std::string restartScene{scenes::Loading};
    Ref<Text> unsavedNotice; // on the win panel: the device did not keep the win
    Ref<Object> endSkip;     // the end screen's SKIP, gone once the result shows
    Ref<Text> totalScore;
    Ref<Text> targetTxt;
    Ref<Image> healthImage;
    Ref<Text> Counter;
    std::string storePageAddress; // the game's page in the store, opened by the rating prompt

    static void declare(Operations& ops);

    void onPause();
    void Wait();
    void onResume();
    void onRestart();
    void onHome();
    void Modes();
    void OnNext();
    void onFail();
    void Waiting();
    void onLevelComplete();
    void WaitingForComplete();
    void onClickRate();
    void onClickLater();
    void onClickRate_4();
    void onClickRate_5();
    void onClickLater_2();
    void onClickLater_3();
    void LastCounter();
    void PlayerHealth(float health);

protected:
    void start() override;
    // A fight sent out of sight (a hidden browser tab) comes back to the pause panel, as if
    // its pause button had been pressed; not over a panel already showing or a stopped game.
    void update() override;

private:
    void switchMusic(bool on);
    void reportResult(std::string_view result);
    void ratingCheck();
    Routine CounterAtEnd();
};

} // namespace tb
