#pragma once

#include <filesystem>
#include <string_view>

namespace tb {

// Whether the machine can reach the outside at all (the advertising start-up and the rating
// prompt ask before they go on).
class Network {
public:
    virtual ~Network();
    virtual bool reachable() const = 0;
};

// A fixed answer, for tests and headless runs.
class FixedNetwork final : public Network {
public:
    explicit FixedNetwork(bool reachable) : reachable_(reachable) {}
    void setReachable(bool reachable) { reachable_ = reachable; }
    bool reachable() const override { return reachable_; }

private:
    bool reachable_ = false;
};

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
