#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Text.hpp"

#include <string>
#include <string_view>

namespace tb {

class World;

// A short line over everything on a menu screen, for a service that cannot act ("No video
// right now"). It shows for a couple of seconds of real time and never takes a touch, so the
// screen under it works while it shows and after it goes.
class ServiceMessage : public Behaviour {
public:
    Ref<Object> box; // shown while the message is up; lets touches through
    Ref<Text> words;

    static constexpr std::string_view kNoVideo = "No video right now";
    static constexpr std::string_view kNoPage = "Can't open the page";

    void say(std::string_view message);
    bool showing() const { return remaining_ > 0.0f; }

protected:
    void awake() override;
    void update() override;

private:
    float remaining_ = 0.0f; // real seconds until the message goes
};

// The menus' answers from the services, each saying so on `message` when it cannot act.
namespace services {
// A rewarded video that pays the coins of a watched video; "No video right now" when the
// advertising service has none ready (the request is made all the same).
void watchVideoForCoins(World& world, ServiceMessage* message);
// Opens a page: "Can't open the page" when the device could not hand it to a browser, or for
// an outside page without a network (the game's own pages open offline too).
void openPage(World& world, std::string_view address, ServiceMessage* message);
// The same for the share sheet, where the device has one.
void sharePage(World& world, std::string_view address, ServiceMessage* message);
} // namespace services

} // namespace tb
