#pragma once

namespace tb {

// Whether the machine can reach the outside at all (the advertising start-up and the rating
// prompt ask before they go on).
class Network {
public:
    virtual ~Network();
    virtual bool reachable() const = 0;
};

// A fixed answer: the offline default (unreachable), and for tests.
class FixedNetwork final : public Network {
public:
    explicit FixedNetwork(bool reachable) : reachable_(reachable) {}
    void setReachable(bool reachable) { reachable_ = reachable; }
    bool reachable() const override { return reachable_; }

private:
    bool reachable_ = false;
};

} // namespace tb
