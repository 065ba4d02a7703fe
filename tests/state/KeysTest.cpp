/*
 * Checks the fixed names under which progress, prices and opponents are stored, comparing each
 * with the literal text expected. The lookups take a mode or a wrestler number and answer with
 * null or an empty key when it is out of range.
 */
#include "state/Keys.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tb::test {
namespace {

TEST(Keys, EachModeHasItsOwnLevelAndUnlockKeys)
{
    struct Case {
        int mode;
        const char* levelNumber;
        const char* unlockLevel;
        const char* prefix;
    };
    const Case cases[] = {
        {modes::Easy, "E_LevelNumber", "E_UnlockLevel", "E_"},
        {modes::Medium, "M_LevelNumber", "M_UnlockLevel", "M_"},
        {modes::Hard, "H_LevelNumber", "H_UnlockLevel", "H_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const modes::ModeKeys* keys = modes::keysOf(c.mode);
        // Stops the test here on null, because the checks below read through the pointer.
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->mode, c.mode);
        EXPECT_EQ(keys->levelNumber, c.levelNumber);
        EXPECT_EQ(keys->unlockLevel, c.unlockLevel);
        EXPECT_EQ(keys->prefix, c.prefix);
    }
    // A mode never chosen (0) or out of range selects nothing.
    for (int mode : {0, -1, 4})
        EXPECT_EQ(modes::keysOf(mode), nullptr) << mode;
}

TEST(Keys, PriceListIsKeyedByWrestlerNumber)
{
    // Wrestlers count from 1 and the arrays from 0, so wrestler 1 costs 0 and wrestler 11 costs
    // 4500. A larger WrestlerCount needs more prices here, or the loop reads past the end.
    const int prices[] = {0, 800, 1200, 1400, 2000, 2400, 2800, 3200, 3600, 4000, 4500};
    std::set<std::string_view> seen;
    for (int wrestler = 1; wrestler <= keys::WrestlerCount; ++wrestler) {
        SCOPED_TRACE(wrestler);
        const keys::WrestlerPrice& entry = keys::PriceList[static_cast<std::size_t>(wrestler - 1)];
        EXPECT_EQ(keys::priceKey(wrestler), "P" + std::to_string(wrestler));
        EXPECT_EQ(entry.key, keys::priceKey(wrestler));
        EXPECT_EQ(entry.price, prices[wrestler - 1]);
        seen.insert(entry.key);
    }
    // A key used twice would be stored once in the set and make it smaller than the list.
    EXPECT_EQ(seen.size(), keys::PriceList.size());
    for (int wrestler : {0, 12, -3})
        EXPECT_TRUE(keys::priceKey(wrestler).empty()) << wrestler;
}

TEST(Keys, OpponentNamesAreE1ToE11Exactly)
{
    for (int n = 1; n <= keys::WrestlerCount; ++n)
        EXPECT_TRUE(keys::isOpponentName("E" + std::to_string(n))) << n;
    // The match is exact: numbers just outside the range, a lower-case letter, a padded zero and a
    // trailing space are each refused.
    for (const char* name : {"E0", "E12", "e1", "E01", "E1 ", "", "No_Enemy", "P1"})
        EXPECT_FALSE(keys::isOpponentName(name)) << name;
}

} // namespace
} // namespace tb::test
