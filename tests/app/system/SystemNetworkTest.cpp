/*
 * Feeds hand-written IPv4 and IPv6 route tables to the two parsing functions, and missing files to
 * the class that reads the real ones. The parsers take plain text, so the tests do not depend on
 * the network of the machine they run on.
 */
#include "app/system/SystemNetwork.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb::test {
namespace {

TEST(Network, DefaultRouteIsFoundInTheIpv4Table)
{
    const std::string heading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        std::string rows;
        bool reachable;
    };
    // Each false row breaks one condition of the first row. Flags 0002 instead of 0003 lack the
    // lowest bit, so the route is down; mask 000000FF shows that a zero destination alone is no
    // default route; the cut row stops before its mask.
    const std::vector<Case> cases{
        {"gateway route", "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                          "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         true},
        {"local network only", "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},
        {"default route down", "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"unreachable default", "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"zero destination with a mask", "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t000000FF\t0\t0\t0\n",
         false},
        {"no rows", "", false},
        {"cut row", "eth0\t00000000\t010200C0\t0003\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasDefaultRoute(heading + c.rows), c.reachable) << c.name;
}

TEST(Network, DefaultRouteIsFoundInTheIpv6Table)
{
    // An IPv6 address is written as 32 hex digits without colons, and this table has no heading
    // line to skip.
    const std::string zeros(32, '0');
    const std::string hop = "fd000000000000000000000000000001";
    const std::string local = "fe800000000000000000000000000000";
    struct Case {
        const char* name;
        std::string table;
        bool reachable;
    };
    const std::vector<Case> cases{
        {"gateway route", local + " 40 " + zeros + " 00 " + zeros + " 00000100 00000002 00000000 00000001     eth0\n" +
                              zeros + " 00 " + zeros + " 00 " + hop + " 00000400 00000002 00000000 00000003     eth0\n",
         true},
        // Every machine has this one: the unreachable default on the loopback device.
        {"only the unreachable default",
         zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200       lo\n", false},
        {"link-local only", local + " 40 " + zeros + " 00 " + zeros + " 00000100 00000002 00000000 00000001     eth0\n",
         false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasDefaultRoute6(c.table), c.reachable) << c.name;
}

TEST(Network, SystemNetworkWithoutRouteTablesIsUnreachable)
{
    // Tables that cannot be opened must count as having no route, not as an error.
    const SystemNetwork network("/nonexistent/route", "/nonexistent/ipv6_route");
    EXPECT_FALSE(network.reachable());
}

} // namespace
} // namespace tb::test
