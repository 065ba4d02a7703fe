#include "menus/ServiceMessage.hpp"

#include "platform/World.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Links.hpp"
#include "platform/services/Network.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

namespace tb {
namespace {

constexpr float kShownSeconds = 2.5f; // real time, so a paused game still reads it

} // namespace

void ServiceMessage::awake()
{
    if (box)
        box->setActive(false);
}

void ServiceMessage::say(std::string_view message)
{
    if (!box || !words)
        return;
    words->text = std::string(message);
    box->setActive(true);
    remaining_ = kShownSeconds;
}

void ServiceMessage::update()
{
    if (remaining_ <= 0.0f)
        return;
    remaining_ -= world().time().unscaledDeltaTime();
    if (remaining_ <= 0.0f && box)
        box->setActive(false);
}

namespace services {

void watchVideoForCoins(World& world, ServiceMessage* message)
{
    const bool ready = world.ads().rewardedVideoReady();
    // The video may end after the screen is gone; the pay goes straight to the store.
    world.ads().showRewardedVideo([&world](bool watchedToEnd) {
        if (watchedToEnd)
            world.prefs().setInt(keys::Coin,
                                 keys::addCoins(world.prefs().getInt(keys::Coin), keys::RewardedVideoCoins));
    });
    if (!ready && message)
        message->say(ServiceMessage::kNoVideo);
}

namespace {

// Offline, no browser could show an outside page and nothing is handed over; the game's own
// pages open all the same.
void handOver(World& world, std::string_view address, ServiceMessage* message, bool (Links::*how)(std::string_view))
{
    const bool opened = (isOwnPage(address) || world.network().reachable()) && (world.links().*how)(address);
    if (!opened && message)
        message->say(ServiceMessage::kNoPage);
}

} // namespace

void openPage(World& world, std::string_view address, ServiceMessage* message)
{
    handOver(world, address, message, &Links::open);
}

void sharePage(World& world, std::string_view address, ServiceMessage* message)
{
    handOver(world, address, message, &Links::share);
}

} // namespace services
} // namespace tb
