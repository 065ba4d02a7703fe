#include "fight/UI.hpp"

#include "fight/HealthManagerAccordingLevel.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Links.hpp"
#include "platform/services/Network.hpp"
#include "platform/services/Preferences.hpp"
#include "state/AudioSwitch.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

namespace tb {
namespace {

constexpr float kPanelDelay = 1.8f;        // seconds from a pause, win or fail to its effect
constexpr int kWinsPerRatingPrompt = 3;
constexpr float kHealthImageScale = 1000.0f; // PlayerHealth(health) lowers the fill by health / this

void show(const Ref<Object>& o, bool visible)
{
    if (o)
        o->setActive(visible);
}

} // namespace

void UI::declare(Operations& ops)
{
    // The delayed steps are looked up by these strings, so "Wait", "Waiting" and
    // "WaitingForComplete" must stay spelled as in the invoke and cancelInvoke calls.
    ops.on("onPause", &UI::onPause);
    ops.on("Wait", &UI::Wait);
    ops.on("onResume", &UI::onResume);
    ops.on("onRestart", &UI::onRestart);
    ops.on("onHome", &UI::onHome);
    ops.on("Modes", &UI::Modes);
    ops.on("OnNext", &UI::OnNext);
    ops.on("Waiting", &UI::Waiting);
    ops.on("WaitingForComplete", &UI::WaitingForComplete);
    ops.on("onClickRate", &UI::onClickRate);
    ops.on("onClickLater", &UI::onClickLater);
    ops.on("onClickRate_4", &UI::onClickRate_4);
    ops.on("onClickRate_5", &UI::onClickRate_5);
    ops.on("onClickLater_2", &UI::onClickLater_2);
    ops.on("onClickLater_3", &UI::onClickLater_3);
    ops.on("PlayerHealth", &UI::PlayerHealth);
}

void UI::start()
{
    claimSingleton(ui_Intance, *this);
    world().time().setTimeScale(1.0f);
    for (const Ref<Object>* panel : {&pausePanel, &winPanel, &failPanel, &ratePanel})
        show(*panel, false);
    if (Counter)
        Counter->object().setActive(false);
    applyAudioSwitch(world(), music, keys::Music);
    applyAudioSwitch(world(), sound, keys::Sound);
}

void UI::update()
{
    if (!world().input().wentOutOfSight() || world().time().timeScale() == 0.0f)
        return;
    // Time still runs between a panel opening and its delayed step, so the time scale alone does
    // not show that the fight is over or paused. Without this check, the pause panel could open
    // over a win.
    for (const Ref<Object>* panel : {&pausePanel, &winPanel, &failPanel, &ratePanel})
        if (const Object* o = panel->get(); o && o->activeSelf())
            return;
    onPause();
}

void UI::switchMusic(bool on)
{
    // Turning the music on goes back through the stored switch instead of forcing the source on,
    // so resuming respects a player who has switched music off.
    if (on)
        applyAudioSwitch(world(), music, keys::Music);
    else
        setAudioSource(music, false);
}

void UI::onPause()
{
    invoke("Wait", kPanelDelay);
    show(pausePanel, true);
}

void UI::Wait()
{
    world().ads().showInterstitial();
    switchMusic(false);
    world().time().setTimeScale(0.0f);
}

void UI::onResume()
{
    // A resume within the pause's delay also calls the pause off, so the fight goes on.
    cancelInvoke("Wait");
    world().time().setTimeScale(1.0f);
    show(pausePanel, false);
    switchMusic(true);
}

void UI::onRestart()
{
    world().time().setTimeScale(1.0f);
    // The same match again: its line-up skips the entry. The training room opens afresh, with
    // no line-up to read it.
    if (restartScene == scenes::Loading)
        world().prefs().setInt(keys::Retry, 1);
    world().loadScene(restartScene);
}

void UI::onHome()
{
    world().time().setTimeScale(1.0f);
    world().loadScene(scenes::MainMenu);
}

void UI::Modes() { world().loadScene(scenes::ModesSelection); }

void UI::OnNext()
{
    Preferences& prefs = world().prefs();
    const int mode = prefs.getInt(keys::Mode);
    // The level after the one just won, the next mode's first after a mode's tenth; after Hard's
    // tenth there is none, and the level screen waits for a choice.
    int next = 0;
    if (const modes::ModeKeys* keysOfMode = modes::keysOf(mode))
        next = prefs.getInt(keysOfMode->levelNumber) + 2;
    if (next > keys::LevelsPerMode) {
        next = mode == modes::Hard ? 0 : 1;
        if (mode == modes::Easy)
            prefs.setInt(keys::Mode, modes::Medium);
        else if (mode == modes::Medium)
            prefs.setInt(keys::Mode, modes::Hard);
    }
    prefs.setInt(keys::NextFight, next);
    world().loadScene(scenes::LevelSelection);
}

void UI::reportResult(std::string_view result)
{
    const Preferences& prefs = world().prefs();
    // The event name is the mode's prefix, then "Level", then the result. A stored mode without
    // keys reports nothing.
    if (const auto* mode = modes::keysOf(prefs.getInt(keys::Mode)))
        world().analytics().event(std::string(mode->prefix) + "Level" + std::string(result),
                                  {{"GamePlay", prefs.getInt(mode->levelNumber)}});
}

void UI::onFail()
{
    show(endSkip, false);
    show(failPanel, true);
    invoke("Waiting", kPanelDelay);
}

void UI::Waiting()
{
    world().ads().showInterstitial();
    reportResult("Fail");
    switchMusic(false);
    world().time().setTimeScale(0.0f);
}

void UI::onLevelComplete()
{
    show(endSkip, false);
    show(winPanel, true);
    const int reward = HealthManagerAccordingLevel::h_Instance ? HealthManagerAccordingLevel::h_Instance->coins : 0;
    Preferences& prefs = world().prefs();
    const int balance = keys::addCoins(prefs.getInt(keys::Coin), reward);
    // The coins and the unlock are stored together and at once: the panel's buttons are live
    // from now on, and a tap or a closed game must not keep the one without the other.
    std::vector<Preferences::Entry> won{{std::string(keys::Coin), Preferences::Entry::Type::Int, balance, {}}};
    if (const auto* mode = modes::keysOf(prefs.getInt(keys::Mode))) {
        const int unlocked = prefs.getInt(mode->unlockLevel);
        const int level = prefs.getInt(mode->levelNumber);
        if (level >= 0 && level < keys::LevelsPerMode && level + 1 == unlocked)
            won.push_back({std::string(mode->unlockLevel), Preferences::Entry::Type::Int, unlocked + 1, {}});
    }
    prefs.setBatch(won);
    if (unsavedNotice)
        unsavedNotice->object().setActive(prefs.savesFailing());
    if (totalRewardOfLevel)
        totalRewardOfLevel->text = std::to_string(reward);
    if (totalCoins)
        totalCoins->text = std::to_string(balance);
    invoke("WaitingForComplete", kPanelDelay);
}

void UI::WaitingForComplete()
{
    world().ads().showInterstitial();
    reportResult("Win");
    switchMusic(false);
    Preferences& prefs = world().prefs();
    // Both branches stop game time, since ratingCheck does so itself. Wins made offline, or after
    // the player has chosen to rate, do not advance the prompt's count.
    if (prefs.getInt(keys::RateUs) != keys::RateUsChosen && world().network().reachable())
        ratingCheck();
    else
        world().time().setTimeScale(0.0f);
}

void UI::ratingCheck()
{
    world().time().setTimeScale(0.0f);
    Preferences& prefs = world().prefs();
    // A count outside 0 .. 2 (hand-edited or damaged) counts as none.
    const int counted = prefs.getInt(keys::GAMEOVER_COUNT, 0);
    // Stored counts 0 and 1 become 1 and 2 with no prompt; a stored 2 becomes 3, which shows the
    // prompt and restarts the count at 0. A damaged value such as 7 is treated as 0 and becomes 1.
    const int wins = (counted >= 0 && counted < kWinsPerRatingPrompt ? counted : 0) + 1;
    if (wins >= kWinsPerRatingPrompt) {
        show(ratePanel, true);
        prefs.setInt(keys::GAMEOVER_COUNT, 0);
    } else {
        prefs.setInt(keys::GAMEOVER_COUNT, wins);
        show(ratePanel, false);
    }
}

void UI::onClickRate()
{
    show(ratePanel, false);
    Preferences& prefs = world().prefs();
    prefs.setInt(keys::GAMEOVER_COUNT, 0);
    // Offline, the prompt closes and the count restarts, but RateUs is not marked as chosen, so
    // the prompt can return after three more counted wins.
    if (!world().network().reachable())
        return;
    prefs.setInt(keys::RateUs, keys::RateUsChosen);
    world().links().open(storePageAddress);
}

void UI::onClickLater()
{
    world().prefs().setInt(keys::GAMEOVER_COUNT, 0);
    show(ratePanel, false);
}

// The prompt shows only once game time has stopped, so the numbered buttons act at once.
void UI::onClickRate_4() { onClickRate(); }
void UI::onClickRate_5() { onClickRate(); }
void UI::onClickLater_2() { onClickLater(); }
void UI::onClickLater_3() { onClickLater(); }

void UI::LastCounter() { startRoutine(CounterAtEnd()); }

Routine UI::CounterAtEnd()
{
    co_await seconds(0.5f);
    // The text object may disappear while the routine is suspended, so the reference is tested
    // again after each wait before it is used.
    if (!Counter)
        co_return;
    Counter->object().setActive(true);
    // On the sound effects' source, so the "Sound" switch silences it like every effect.
    if (AudioSource* effects = sound ? sound->get<AudioSource>() : nullptr; effects && !counterSound.empty())
        effects->playOneShot(counterSound.front());
    // Each number stays for one second, so with the opening half second the counter is hidden
    // again about 3.5 seconds after it was started.
    for (const char* n : {"1", "2", "3"}) {
        if (!Counter)
            co_return;
        Counter->text = n;
        co_await seconds(1.0f);
    }
    if (Counter)
        Counter->object().setActive(false);
}

void UI::PlayerHealth(float health)
{
    // The argument is an amount to take off, not the health left, and calls add up: 50 lowers the
    // fill by 0.05, and a second 50 brings the drop to 0.1.
    if (healthImage)
        healthImage->setFillAmount(healthImage->fillAmount() - health / kHealthImageScale);
}

} // namespace tb
