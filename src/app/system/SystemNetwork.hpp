#pragma once

#include "platform/services/Network.hpp"

#include <filesystem>
#include <string_view>

namespace tb {

// Reachable when the kernel has a usable default route, IPv4 or IPv6. Asked afresh on every
// call; false when the route tables cannot be read.
class SystemNetwork final : public Network {
public:
    SystemNetwork();
    SystemNetwork(std::filesystem::path ipv4Routes, std::filesystem::path ipv6Routes);
    bool reachable() const override;

private:
    std::filesystem::path ipv4Routes_;
    std::filesystem::path ipv6Routes_;
};

// The parsers behind SystemNetwork, for the text of /proc/net/route and /proc/net/ipv6_route.
bool hasDefaultRoute(std::string_view ipv4RouteTable);
bool hasDefaultRoute6(std::string_view ipv6RouteTable);

} // namespace tb
