/*
 * Tests the network once, at start; a connection that comes later does not trigger initialise from
 * here.
 */
#include "menus/VantorAds.hpp"

#include "platform/World.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Network.hpp"

namespace tb {

void VantorAds::start()
{
    if (world().network().reachable())
        world().ads().initialise();
}

} // namespace tb
