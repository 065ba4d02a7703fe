#pragma once

#include <cstdint>

namespace tb {

// The world's one seedable generator (xoshiro256**), so a seed gives the same match.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // An integer in [low, high); `low` when the range is empty.
    int range(int low, int high);
    // A float in [low, high].
    float range(float low, float high);
    // A float in [0, 1].
    float value();

    std::uint64_t next();

private:
    std::uint64_t s_[4] = {};
};

} // namespace tb
