// Every key the game reads, damaged in each way a hand-edited or broken save can damage it,
// then the whole game played headless from the splash through every scene to a result: no
// crash (the sanitizer build aborts on an overflow), no stuck scene, coins never below 0, and
// every key holding a value the game can use afterwards.

#include "app/headless/Options.hpp"
#include "app/headless/Run.hpp"
#include "platform/World.hpp"
#include "platform/services/Network.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace tb::test {
namespace {

using Entry = Preferences::Entry;
using Type = Entry::Type;

// The store's bytes, kept by the test so they outlive the run's world.
class KeptStorage final : public Storage {
public:
    explicit KeptStorage(std::string& bytes) : bytes_(bytes) {}
    Read read(Copy copy) override
    {
        if (copy == Copy::Backup || bytes_.empty())
            return {};
        return {Read::Status::Ok, bytes_, {}};
    }
    bool replace(std::string_view bytes, bool, std::string&) override
    {
        bytes_ = bytes;
        return true;
    }
    bool setAside(Copy, std::string&, std::string& error) override
    {
        error = "kept by the test";
        return false;
    }
    std::string describe() const override { return "'the test's store'"; }

private:
    std::string& bytes_;
};

// What a key may hold once the game has used it.
struct KeyRule {
    std::string key;
    Type type = Type::Int;
    int lowest = 0;
    int highest = 0;
    std::vector<std::string> texts; // the strings a string key may hold
    // Written by every run from the splash to a result, so it must be sound afterwards
    // whatever it held; any other key is sound or still exactly as it was damaged.
    bool alwaysWritten = false;
};

std::vector<KeyRule> keyRules()
{
    std::vector<std::string> opponents(keys::OpponentNames.begin(), keys::OpponentNames.end());
    std::vector<std::string> secondOpponents = opponents;
    secondOpponents.emplace_back(keys::NoEnemy);
    std::vector<KeyRule> rules{
        {"Coin", Type::Int, 0, keys::CoinCeiling, {}, true},
        {"SettingPrice", Type::Int, keys::PriceListWritten, keys::PriceListWritten, {}, false},
        {"PlayerID", Type::Int, 0, keys::WrestlerCount - 1, {}, true},
        {"Mode", Type::Int, 1, 3, {}, true},
        {"E_LevelNumber", Type::Int, 0, keys::LevelsPerMode - 1, {}, false},
        {"M_LevelNumber", Type::Int, 0, keys::LevelsPerMode - 1, {}, false},
        {"H_LevelNumber", Type::Int, 0, keys::LevelsPerMode - 1, {}, false},
        {"E_UnlockLevel", Type::Int, 1, keys::LevelsPerMode + 1, {}, true},
        {"M_UnlockLevel", Type::Int, 1, keys::LevelsPerMode + 1, {}, false},
        {"H_UnlockLevel", Type::Int, 1, keys::LevelsPerMode + 1, {}, false},
        {"Players", Type::Int, 1, 2, {}, true},
        {"Enemy1", Type::String, 0, 0, opponents, true},
        {"Enemy2", Type::String, 0, 0, secondOpponents, true},
        {"S_Player", Type::Int, 0, keys::WrestlerCount - 1, {}, true},
        {"Entry", Type::Int, keys::EntryDance, keys::EntryRun, {}, true},
        {"levelNumber", Type::Int, 0, 0, {}, true},
        {"Music", Type::String, 0, 0, {"On", "Off"}, false},
        {"Sound", Type::String, 0, 0, {"On", "Off"}, false},
        {"music", Type::Int, keys::AudioInitialised, keys::AudioInitialised, {}, false},
        {"PrivacyPolicy", Type::Int, keys::PrivacyNoticeShown, keys::PrivacyNoticeShown, {}, false},
        {"RateUs", Type::Int, keys::RateUsChosen, keys::RateUsChosen, {}, false},
        {"GAMEOVER_COUNT", Type::Int, 0, 2, {}, false},
    };
    for (const keys::WrestlerPrice& p : keys::PriceList)
        rules.push_back({std::string(p.key), Type::Int, 0, p.price, {}, false});
    return rules;
}

// One way of damaging a key: the entry it becomes for a key of each type (none = absent).
struct Damage {
    const char* name;
    std::optional<Entry> (*make)(const std::string& key, Type type);
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

Entry intEntry(const std::string& key, int value) { return {key, Type::Int, value, {}}; }
Entry stringEntry(const std::string& key, std::string value) { return {key, Type::String, 0, std::move(value)}; }

const Damage kDamages[] = {
    {"absent", [](const std::string&, Type) -> std::optional<Entry> { return std::nullopt; }},
    {"zero", [](const std::string& k, Type) -> std::optional<Entry> { return intEntry(k, 0); }},
    {"minus_one", [](const std::string& k, Type) -> std::optional<Entry> { return intEntry(k, -1); }},
    {"large", [](const std::string& k, Type t) -> std::optional<Entry> {
         return t == Type::Int ? intEntry(k, 1'000'000) : stringEntry(k, std::string(5000, 'E'));
     }},
    {"int_min", [](const std::string& k, Type) -> std::optional<Entry> { return intEntry(k, INT_MIN); }},
    {"int_max", [](const std::string& k, Type) -> std::optional<Entry> { return intEntry(k, INT_MAX); }},
    {"other_type", [](const std::string& k, Type t) -> std::optional<Entry> {
         return t == Type::Int ? stringEntry(k, "seven") : intEntry(k, 7);
     }},
    {"empty_string", [](const std::string& k, Type) -> std::optional<Entry> { return stringEntry(k, ""); }},
};

// The runs of one damage: each mode's first level with every key damaged at once, and a tag
// match (Easy level 5) with the unlock counts left sound so that the level can be reached.
struct Outing {
    int mode;
    int level;
    bool mobile;
    bool soundUnlocks;
};
constexpr Outing kRuns[] = {{1, 1, false, false}, {2, 1, true, false}, {3, 1, false, false}, {1, 5, true, true}};

bool isUnlockKey(const std::string& key) { return key.ends_with("_UnlockLevel"); }

std::string sound(const KeyRule& rule, const std::optional<Entry>& now)
{
    if (!now)
        return "absent";
    if (now->type != rule.type)
        return "of the wrong type";
    if (rule.type == Type::Int && (now->intValue < rule.lowest || now->intValue > rule.highest))
        return "out of range: " + std::to_string(now->intValue);
    if (rule.type == Type::String &&
        std::find(rule.texts.begin(), rule.texts.end(), now->stringValue) == rule.texts.end())
        return "not one of its values: '" + now->stringValue.substr(0, 40) + "'";
    return {};
}

bool same(const std::optional<Entry>& a, const std::optional<Entry>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->type == b->type && a->intValue == b->intValue && a->stringValue == b->stringValue;
}

std::optional<Entry> find(const std::vector<Entry>& entries, const std::string& key)
{
    for (const Entry& e : entries)
        if (e.key == key)
            return e;
    return std::nullopt;
}

class StoredValues : public ::testing::TestWithParam<Damage> {};

TEST_P(StoredValues, EveryKeyDamagedStillPlaysToAResult)
{
    const Damage& damage = GetParam();
    const std::vector<KeyRule> rules = keyRules();
    for (const Outing& run : kRuns) {
        SCOPED_TRACE("mode " + std::to_string(run.mode) + " level " + std::to_string(run.level));
        std::vector<Entry> start;
        for (const KeyRule& rule : rules) {
            if (run.soundUnlocks && isUnlockKey(rule.key))
                start.push_back(intEntry(rule.key, keys::LevelsPerMode));
            else if (std::optional<Entry> e = damage.make(rule.key, rule.type))
                start.push_back(*e);
        }

        headless::Options options;
        options.task = headless::Task::Play;
        options.mode = run.mode;
        options.level = run.level;
        options.mobile = run.mobile;
        options.seed = 7;
        options.quiet = true;
        std::string bytes;
        headless::RunHooks hooks;
        hooks.setUp = [&bytes](World& world) {
            world.setPreferences(std::make_unique<Preferences>(world.log(), std::make_unique<KeptStorage>(bytes)));
            // The rating prompt asks the network first: reachable, so its keys are read too.
            world.setNetwork(std::make_unique<FixedNetwork>(true));
        };
        const headless::RunOutcome outcome = headless::playRun(options, start, nullptr, hooks);

        EXPECT_EQ(outcome.exitCode, 0) << outcome.problem;
        ASSERT_FALSE(outcome.matches.empty()) << outcome.problem;
        EXPECT_NE(outcome.matches.back().result, "") << "a match without a result";
        EXPECT_EQ(outcome.matches.back().tag, run.level == 5);

        Log log;
        const Preferences after(log, std::make_unique<KeptStorage>(bytes));
        const std::vector<Entry> now = after.entries();
        for (const KeyRule& rule : rules) {
            const std::optional<Entry> held = find(now, rule.key);
            const std::string problem = sound(rule, held);
            if (problem.empty())
                continue;
            const bool untouched = same(held, find(start, rule.key));
            EXPECT_TRUE(!rule.alwaysWritten && untouched)
                << "\"" << rule.key << "\" is " << problem << (untouched ? " (as it started)" : "");
        }
        const std::optional<Entry> coins = find(now, "Coin");
        ASSERT_TRUE(coins && coins->type == Type::Int);
        EXPECT_GE(coins->intValue, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, StoredValues, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb::test
