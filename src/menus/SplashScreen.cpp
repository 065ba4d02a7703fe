#include "menus/SplashScreen.hpp"

#include "platform/World.hpp"
#include "platform/services/Advertising.hpp"
#include "state/SceneNames.hpp"

namespace tb {
namespace {

constexpr float kMenuTimeScale = 1.0f;
constexpr float kBannerAfterSeconds = 5.0f; // of game time, from the start
constexpr float kMenuAfterBannerSeconds = 1.0f;
constexpr float kFillPerSecond = 0.2f; // full when the banner comes

} // namespace

void SplashScreen::start()
{
    // The back key brings the splash back from any scene, a paused fight included, and its
    // waits count game time.
    world().time().setTimeScale(kMenuTimeScale);
    startRoutine(toMainMenu());
}

Routine SplashScreen::toMainMenu()
{
    co_await seconds(kBannerAfterSeconds);
    world().ads().showBanner();
    co_await seconds(kMenuAfterBannerSeconds);
    world().loadScene(scenes::MainMenu);
}

void SplashScreen::update()
{
    if (!fillImage)
        return;
    fillImage->setFillAmount(fillImage->fillAmount() + world().time().deltaTime() * kFillPerSecond);
}

} // namespace tb
