/*
 * Turns the order of a behaviour's callbacks and operations into text that a test can compare.
 * Every override and operation passes through note(), and probes given the same journal write into
 * one list, so the order between objects shows as well.
 */
#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tb::test {

// Records every callback it gets, as "<label>:<callback>", into a shared journal.
class Probe : public Behaviour {
public:
    using Journal = std::vector<std::string>;

    Probe() = default;
    Probe(std::shared_ptr<Journal> journal, std::string label, int order = 0)
        : journal_(std::move(journal)), label_(std::move(label)), order_(order)
    {
    }

    // One operation for each kind of argument: none, int, float and string.
    static void declare(Operations& ops)
    {
        ops.on("Ping", &Probe::Ping);
        ops.on("Count", &Probe::Count);
        ops.on("Amount", &Probe::Amount);
        ops.on("Say", &Probe::Say);
    }
    void Ping() { note("Ping"); }
    void Count(int n) { note("Count " + std::to_string(n)); }
    // std::to_string writes six decimals, so 1.5f is recorded as "Amount 1.500000".
    void Amount(float f) { note("Amount " + std::to_string(f)); }
    void Say(const std::string& s) { note("Say " + s); }

    int executionOrder() const override { return order_; }

    void note(const std::string& what)
    {
        // A default-constructed probe has no journal and records nothing.
        if (journal_)
            journal_->push_back(label_ + ":" + what);
    }

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }

private:
    std::shared_ptr<Journal> journal_;
    std::string label_;
    int order_ = 0;
};

} // namespace tb::test
