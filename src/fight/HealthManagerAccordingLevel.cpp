/*
 * Reads the stored mode, picks that mode's table, reads the mode's own level number and copies
 * that level's row over the fields. It runs once, in `start`, so a mode or level stored later has
 * no effect on this instance. An unknown mode or a level outside the table ends the lookup early
 * and leaves the fields as they stand.
 */
#include "fight/HealthManagerAccordingLevel.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

#include <array>
#include <optional>

namespace tb {
namespace {

// One level's row; an empty field keeps the value the scene gave.
struct Row {
    std::optional<float> delayTime;
    std::optional<float> comboPowerLess;
    std::optional<float> hammerPowerLess;
    std::optional<float> chairPowerLess;
    std::optional<int> coins;
};

constexpr std::nullopt_t keep = std::nullopt;

// The row index is the stored level, counted from 0. The last four rows change nothing.
const std::array<Row, 10> kEasy{{
    {3.0f, 8.0f, keep, keep, 100},
    {2.8f, 8.0f, keep, keep, 100},
    {2.7f, 7.0f, keep, keep, 120},
    {2.6f, 7.0f, keep, keep, 130},
    {2.5f, 6.0f, 8.0f, 8.0f, 150},
    {2.3f, 5.0f, 8.0f, 8.0f, 150},
    {keep, keep, keep, keep, keep},
    {keep, keep, keep, keep, keep},
    {keep, keep, keep, keep, keep},
    {keep, keep, keep, keep, keep},
}};

const std::array<Row, 10> kMedium{{
    {2.0f, 6.0f, 7.0f, 7.0f, 100},
    {1.5f, 5.5f, 6.5f, 6.5f, 150},
    {1.2f, 5.0f, 6.0f, 6.0f, 150},
    {1.0f, 5.0f, 5.5f, 5.5f, 160},
    {1.0f, 5.0f, 5.5f, 5.5f, 170},
    {0.9f, 5.0f, 5.0f, 5.0f, 180},
    {0.9f, 4.5f, 4.5f, 4.5f, 170},
    {1.0f, 4.0f, 4.0f, 4.0f, 100},
    {1.0f, 4.0f, 4.0f, 4.0f, 170},
    {1.0f, 3.7f, 3.7f, 3.7f, 160},
}};

const std::array<Row, 10> kHard{{
    {0.8f, 4.0f, 4.0f, 4.0f, 150},
    {0.7f, 4.0f, 4.0f, 4.0f, 150},
    {1.0f, 3.5f, 3.5f, 3.5f, 160},
    {0.9f, 3.25f, 3.25f, 3.25f, 200},
    {0.9f, 3.0f, 3.0f, 3.0f, 200},
    {0.8f, 2.7f, 2.7f, 2.7f, 300},
    {0.9f, 2.4f, 2.4f, 2.4f, 300},
    {0.5f, 2.4f, 2.4f, 2.4f, 300},
    {0.5f, 2.0f, 2.0f, 2.0f, 300},
    {0.7f, 2.0f, 2.0f, 2.0f, 300},
}};

const std::array<Row, 10>* tableOf(int mode)
{
    switch (mode) {
    case modes::Easy: return &kEasy;
    case modes::Medium: return &kMedium;
    case modes::Hard: return &kHard;
    default: return nullptr;
    }
}

template <class T>
void apply(const std::optional<T>& value, T& field)
{
    if (value)
        field = *value;
}

} // namespace

void HealthManagerAccordingLevel::start()
{
    claimSingleton(h_Instance, *this);
    // Set before the lookup, so an empty chair field, an unknown mode or a level out of range
    // leaves 5, whatever the scene gave.
    chairPowerLess = 5.0f;
    const int mode = world().prefs().getInt(keys::Mode);
    const auto* table = tableOf(mode);
    if (!table)
        return;
    // The level key belongs to the mode, so it is asked for only after the mode is known to have a
    // table.
    const int level = world().prefs().getInt(modes::keysOf(mode)->levelNumber);
    if (level < 0 || static_cast<std::size_t>(level) >= table->size())
        return;
    // Medium at level 2 gives a delay of 1.2, a combo of 5, hammer and chair of 6 and 150 coins.
    // Easy at level 0 sets the delay to 3, the combo to 8 and the coins to 100, and leaves the
    // hammer value alone.
    const Row& row = (*table)[static_cast<std::size_t>(level)];
    apply(row.delayTime, delayTime);
    apply(row.comboPowerLess, comboPowerLess);
    apply(row.hammerPowerLess, hammerPowerLess);
    apply(row.chairPowerLess, chairPowerLess);
    apply(row.coins, coins);
}

} // namespace tb
