#include "platform/Log.hpp"
#include "platform/services/Preferences.hpp"
#include "support/Files.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::test {
namespace {

using Type = Preferences::Entry::Type;
using Copy = Storage::Copy;
using Status = Storage::Read::Status;

// A storage in memory that records what the store asked of it, in order, and can refuse.
struct Recorded {
    struct Slot {
        Storage::Read read;
        bool refuseSetAside = false;
    };
    Slot main;
    Slot backup;
    bool refuseReplace = false;
    // Shared like the page's storage by its tabs: each store sharing it hears the others' writes.
    bool shared = false;
    std::vector<std::function<void()>*> listeners;
    std::vector<std::string> calls; // "read main", "set aside backup", "replace keeping", ...
    std::vector<std::string> setAsideBytes;
};

class FakeStorage final : public Storage {
public:
    explicit FakeStorage(Recorded& r) : r_(r) {}

    Read read(Copy copy) override
    {
        r_.calls.push_back(std::string("read ") + name(copy));
        return slot(copy).read;
    }
    bool replace(std::string_view bytes, bool keepPreviousAsBackup, std::string& error) override
    {
        r_.calls.push_back(keepPreviousAsBackup ? "replace keeping" : "replace");
        if (r_.refuseReplace) {
            error = "the disk is full";
            return false;
        }
        if (keepPreviousAsBackup)
            r_.backup.read = r_.main.read;
        r_.main.read = {Status::Ok, std::string(bytes), {}};
        for (std::function<void()>* other : r_.listeners)
            if (other != &changed_)
                (*other)();
        return true;
    }
    bool watch(std::function<void()> changedElsewhere) override
    {
        if (!r_.shared)
            return false;
        changed_ = std::move(changedElsewhere);
        r_.listeners.push_back(&changed_);
        return true;
    }
    ~FakeStorage() override { std::erase(r_.listeners, &changed_); }
    bool setAside(Copy copy, std::string& where, std::string& error) override
    {
        r_.calls.push_back(std::string("set aside ") + name(copy));
        if (slot(copy).refuseSetAside) {
            error = "it is a FIFO";
            return false;
        }
        r_.setAsideBytes.push_back(slot(copy).read.bytes);
        slot(copy).read = {};
        where = std::string("the ") + name(copy) + " damaged";
        return true;
    }
    std::string describe() const override { return "'the store'"; }

private:
    static const char* name(Copy copy) { return copy == Copy::Main ? "main" : "backup"; }
    Recorded::Slot& slot(Copy copy) { return copy == Copy::Main ? r_.main : r_.backup; }
    Recorded& r_;
    std::function<void()> changed_;
};

// The bytes of a store holding `writes`, as the store itself would save them.
std::string savedBytes(const std::function<void(Preferences&)>& writes)
{
    // Begins with both copies absent. The bytes are taken while the store is still open, which
    // works because each changing write saves at once instead of waiting for the store to close.
    Recorded r;
    Log log;
    Preferences prefs(log, std::make_unique<FakeStorage>(r));
    writes(prefs);
    return r.main.read.bytes;
}

TEST(Preferences, AbsentKeysReadAsNeverSet)
{
    Log log;
    const Preferences prefs(log);
    EXPECT_EQ(prefs.getInt("Coin"), 0);
    EXPECT_EQ(prefs.getInt("GAMEOVER_COUNT", 7), 7);
    EXPECT_EQ(prefs.getString("Enemy1"), "");
    EXPECT_FALSE(prefs.hasKey("Coin"));
    // The reads above must not have created entries, whether or not a fallback was given.
    EXPECT_TRUE(prefs.entries().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST(Preferences, StoredValueWinsOverTheExplicitDefaultEvenWhenZero)
{
    Log log;
    Preferences prefs(log);
    // Zero is also what an absent key reads as, so getting 0 rather than the fallback 2 shows that
    // presence decides, not the value.
    prefs.setInt("GAMEOVER_COUNT", 0);
    EXPECT_EQ(prefs.getInt("GAMEOVER_COUNT", 2), 0);
    prefs.setInt("GAMEOVER_COUNT", -4);
    EXPECT_EQ(prefs.getInt("GAMEOVER_COUNT", 2), -4);
    EXPECT_TRUE(prefs.hasKey("GAMEOVER_COUNT"));
}

TEST(Preferences, KeysDifferingOnlyInCaseAreIndependent)
{
    Log log;
    Preferences prefs(log);
    prefs.setInt("music", 1);
    prefs.setString("Music", "On");
    EXPECT_EQ(prefs.getInt("music"), 1);
    EXPECT_EQ(prefs.getString("Music"), "On");
    // Each key exists, but with the other type: the read gives the absent value instead of the
    // near namesake's, and does so without a warning.
    EXPECT_EQ(prefs.getString("music"), "");
    EXPECT_EQ(prefs.getInt("Music"), 0);
    EXPECT_EQ(prefs.entries().size(), 2u);
    EXPECT_TRUE(warnings(log).empty());
}

TEST(Preferences, EntriesAreInByteOrderOfKeysWithTheirTypes)
{
    Log log;
    Preferences prefs(log);
    prefs.setInt("music", 1);
    prefs.setInt("P2", 800);
    prefs.setString("Music", "On");
    prefs.setInt("P10", 4000);
    prefs.setString("Enemy1", "E5");
    prefs.setInt("Coin", 500);
    prefs.setInt("Coin", 450);

    // Comparison is by bytes, not by number or alphabet: "P10" precedes "P2" because '1' is less
    // than '2', and "music" comes last because lower case letters follow upper case ones. Coin
    // appears once, with its second value. The field that does not match the type stays 0 or
    // empty.
    const std::vector<Preferences::Entry> expected{
        {"Coin", Type::Int, 450, ""},    {"Enemy1", Type::String, 0, "E5"}, {"Music", Type::String, 0, "On"},
        {"P10", Type::Int, 4000, ""},    {"P2", Type::Int, 800, ""},        {"music", Type::Int, 1, ""},
    };
    EXPECT_TRUE(sameEntries(prefs.entries(), expected));
}

// A file as the store writes it around `body`: the header, the body's length and its CRC-32
// (the one of zlib and PNG, worked out bit by bit here).
std::string fileAround(std::string_view body)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : body) {
        crc ^= static_cast<unsigned char>(ch);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    char sizes[32];
    std::snprintf(sizes, sizeof sizes, "%zu %08x\n", body.size(), static_cast<unsigned>(crc ^ 0xFFFFFFFFu));
    return "turnbuckle prefs 1\n" + std::string(sizes) + std::string(body);
}

// A hand-edited file whose envelope is whole but one of whose entries is not: the warning
// names the first bad line by its number in the file (the body starts on line 3), and the
// store starts empty. A good file reads whole.
TEST(Preferences, AFaultyEntryIsNamedByItsLine)
{
    struct Case {
        const char* what;
        const char* body;
        const char* problem; // empty: the file is good
    };
    const Case cases[] = {
        {"good entries", "i\tCoin\t500\ns\tName\tA\\tb\n", ""},
        {"an unknown type", "i\tCoin\t500\nx\tName\tAda\n", "has a bad entry on line 4"},
        {"no tab after the type", "iCoin\t500\n", "has a bad entry on line 3"},
        {"no value", "i\tCoin\n", "has a bad entry on line 3"},
        {"a number that is empty", "s\tName\tAda\ni\tCoin\t\n", "has a bad entry on line 4"},
        {"a number with words", "i\tCoin\t5 coins\n", "has a bad entry on line 3"},
        {"a number past an int", "i\tCoin\t99999999999\n", "has a bad entry on line 3"},
        {"a third field", "i\tA\t1\ni\tB\t2\ni\tCoin\t5\t6\n", "has a bad entry on line 5"},
        {"a broken escape in a key", "s\tNa\\qme\tAda\n", "has a bad entry on line 3"},
        {"a control character in a text", "s\tName\tA\rda\n", "has a bad entry on line 3"},
        {"one key twice", "i\tCoin\t1\ni\tCoin\t2\n", "holds the key 'Coin' twice"},
        {"a last line without its end", "i\tCoin\t1\ni\tP2\t800", "is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded r;
        r.main.read = {Status::Ok, fileAround(c.body), {}};
        Log log;
        Preferences prefs(log, std::make_unique<FakeStorage>(r));
        if (*c.problem == '\0') {
            EXPECT_EQ(prefs.openProblem(), "");
            EXPECT_EQ(prefs.getInt("Coin"), 500);
            EXPECT_EQ(prefs.getString("Name"), "A\tb");
            continue;
        }
        EXPECT_EQ(prefs.openProblem(), std::string("'the store' ") + c.problem +
                                           "; moved it aside to the main damaged; there is no backup; "
                                           "starting with empty preferences");
        EXPECT_TRUE(prefs.entries().empty());
    }
}

// A watcher skips reading the store while its change count stands still, so every write that
// changes what a read returns must move it, and only those.
TEST(Preferences, TheChangeCountMovesExactlyWhenAReadWouldDiffer)
{
    struct Case {
        const char* name;
        std::function<void(Preferences&)> write;
        bool moves;
    };
    // A new key moves the count even when its value equals what an absent key reads as, because
    // hasKey() and entries() now answer differently.
    const std::vector<Case> cases = {
        {"a new int key", [](Preferences& p) { p.setInt("Fresh", 0); }, true},
        {"a new string key", [](Preferences& p) { p.setString("Name", ""); }, true},
        {"another int value", [](Preferences& p) { p.setInt("Coin", 450); }, true},
        {"the same int value", [](Preferences& p) { p.setInt("Coin", 500); }, false},
        {"another string value", [](Preferences& p) { p.setString("Music", "Off"); }, true},
        {"the same string value", [](Preferences& p) { p.setString("Music", "On"); }, false},
        {"the other type, replacing the value", [](Preferences& p) { p.setString("Coin", "many"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        Preferences prefs(log);
        prefs.setInt("Coin", 500);
        prefs.setString("Music", "On");
        // Taken after both keys are seeded, so only the write under test can move it. The check
        // asks whether it moved, not by how much.
        const std::uint64_t before = prefs.changes();
        c.write(prefs);
        EXPECT_EQ(prefs.changes() != before, c.moves);
    }
}

// A key holds one type at a time: a hand-edited or damaged value of the other type must not
// lock a screen or a match for good, so the game's next write replaces it.
TEST(Preferences, WritingTheOtherTypeReplacesTheValueWithOneWarning)
{
    struct Case {
        const char* key;
        // The type the key ends up with. The case first plants a value of the other type: for
        // "Mode" a string is stored, then replaced by the int 2.
        bool storedAsInt;
    };
    for (const Case c : {Case{"Mode", true}, Case{"Enemy1", false}}) {
        SCOPED_TRACE(c.key);
        Recorded r;
        Log log;
        {
            Preferences prefs(log, std::make_unique<FakeStorage>(r));
            if (c.storedAsInt) {
                prefs.setString(c.key, "seven");
                EXPECT_EQ(prefs.getInt(c.key), 0) << "read as the other type: the absent value";
                EXPECT_EQ(prefs.getInt(c.key, 9), 9) << "or the caller's fallback";
                prefs.setInt(c.key, 2);
            } else {
                prefs.setInt(c.key, 7);
                EXPECT_EQ(prefs.getString(c.key), "");
                prefs.setString(c.key, "E5");
            }
            // Covers the mismatched reads and the replacing write together, which may produce one
            // warning between them.
            const std::vector<std::string> said = warnings(log);
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find(std::string("'") + c.key + "'"), std::string::npos) << said[0];
            if (c.storedAsInt)
                prefs.setInt(c.key, 2);
            else
                prefs.setString(c.key, "E5");
            EXPECT_EQ(warnings(log).size(), 1u) << "a value of the right type is written quietly";
        }
        // Opened on the bytes the first store saved, after that store is closed, so this proves
        // the new type reached the storage and the old value did not survive beside it.
        const Preferences reopened(log, std::make_unique<FakeStorage>(r));
        ASSERT_EQ(reopened.entries().size(), 1u);
        const Preferences::Entry entry = reopened.entries()[0];
        EXPECT_EQ(entry.type, c.storedAsInt ? Type::Int : Type::String);
        EXPECT_EQ(entry.intValue, c.storedAsInt ? 2 : 0);
        EXPECT_EQ(entry.stringValue, c.storedAsInt ? "" : "E5");
    }
}

// A damaged copy is moved out of the way before the store's first write, so a save that
// merely failed to load is never overwritten by a fresh one. A copy that could not be read at
// all may be whole: it stays where it is, as does one that cannot be moved, and neither is
// ever written over.
TEST(Preferences, ADamagedCopyIsSetAsideAndAnUnreadableOneIsLeftAlone)
{
    const std::string good = savedBytes([](Preferences& p) {
        p.setInt("Coin", 820);
        p.setInt("E_UnlockLevel", 4);
    });
    const Storage::Read ok{Status::Ok, good, {}};
    const Storage::Read absent{};
    const Storage::Read unreadable{Status::Failed, {}, "cannot be read: Permission denied"};
    const Storage::Read damaged{Status::Ok, good.substr(0, good.size() - 3), {}};

    struct Case {
        const char* name;
        Storage::Read main;
        Storage::Read backup;
        bool mainRefusesToMove;
        bool backupRefusesToMove;
        int coin;                          // what the store opens with
        std::vector<std::string> expected; // every call after the two reads, over two writes
        const char* mentions;              // in the one warning; "" for none
    };
    const std::vector<Case> cases{
        {"both good", ok, ok, false, false, 820, {"replace keeping", "replace keeping"}, ""},
        {"first run", absent, absent, false, false, 0, {"replace keeping", "replace keeping"}, ""},
        {"both unreadable", unreadable, unreadable, false, false, 0, {}, "in memory"},
        {"main unreadable, no backup", unreadable, absent, false, false, 0, {}, "Permission denied"},
        {"main unreadable, backup good", unreadable, ok, false, false, 820, {}, "in memory"},
        {"main good, backup unreadable", ok, unreadable, false, false, 820, {"replace", "replace"}, "left it as it is"},
        {"main damaged, backup good", damaged, ok, false, false, 820,
         {"set aside main", "replace keeping", "replace keeping"},
         "using the backup"},
        {"main good, backup damaged", ok, damaged, false, false, 820,
         {"set aside backup", "replace keeping", "replace keeping"}, "backup damaged"},
        {"main cannot be moved", damaged, ok, true, false, 820, {"set aside main"}, "in memory"},
        {"backup cannot be moved", ok, damaged, false, true, 820, {"set aside backup", "replace", "replace"},
         "left it as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r;
        r.main.read = c.main;
        r.backup.read = c.backup;
        r.main.refuseSetAside = c.mainRefusesToMove;
        r.backup.refuseSetAside = c.backupRefusesToMove;
        Log log;
        Preferences prefs(log, std::make_unique<FakeStorage>(r));
        EXPECT_EQ(prefs.getInt("Coin"), c.coin);
        prefs.setInt("Coin", 900);
        prefs.setInt("Coin", 910);
        EXPECT_EQ(prefs.getInt("Coin"), 910) << "the game plays on whatever the storage did";

        std::vector<std::string> expected{"read main", "read backup"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(r.calls, expected);
        const std::vector<std::string> said = warnings(log);
        if (*c.mentions == 0) {
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find(c.mentions), std::string::npos) << said[0];
            EXPECT_NE(said[0].find("'the store'"), std::string::npos) << said[0];
        }
        for (const std::string& moved : r.setAsideBytes)
            EXPECT_TRUE(moved.empty() || moved == damaged.bytes) << "only a damaged copy moves aside";
        const bool mainReadWhole = c.main.status == Status::Ok && c.main.bytes == good;
        const bool firstRun = c.main.status == Status::Absent && c.backup.status == Status::Absent;
        EXPECT_EQ(prefs.openProblem().empty(), mainReadWhole || firstRun);
        const bool saving = c.expected.empty() ? false : c.expected.back().starts_with("replace");
        EXPECT_EQ(prefs.unsavedReason().empty(), saving) << prefs.unsavedReason();
    }
}

// A store never grows past what it reads back: the write that would take it over the limit is
// refused whole (a batch with it too), with one warning, and the store keeps what it had.
TEST(Preferences, AWriteThatWouldOutgrowTheStoreIsRefusedAndTheStoreKept)
{
    const std::string huge(Preferences::MaxStoreBytes, 'x');
    struct Case {
        const char* name;
        std::function<void(Preferences&)> write;
    };
    const std::vector<Case> cases{
        {"a new key", [&](Preferences& p) { p.setString("Junk", huge); }},
        {"an old key", [&](Preferences& p) { p.setString("Music", huge); }},
        {"a key of the other type", [&](Preferences& p) { p.setString("Coin", huge); }},
        {"a batch", [&](Preferences& p) {
             p.setBatch({{"Coin", Type::Int, 5000, {}}, {"Junk", Type::String, 0, huge}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r;
        Log log;
        Preferences prefs(log, std::make_unique<FakeStorage>(r));
        prefs.setBatch({{"Coin", Type::Int, 820, {}}, {"Music", Type::String, 0, "On"}});
        const std::string saved = r.main.read.bytes;
        const std::uint64_t changes = prefs.changes();
        const std::size_t calls = r.calls.size();
        c.write(prefs);
        EXPECT_EQ(r.calls.size(), calls) << "nothing was to be written";
        EXPECT_EQ(r.main.read.bytes, saved);
        EXPECT_EQ(prefs.getInt("Coin"), 820);
        EXPECT_EQ(prefs.getString("Music"), "On");
        EXPECT_FALSE(prefs.hasKey("Junk"));
        EXPECT_EQ(prefs.changes(), changes) << "a watcher has nothing new to read";
        const std::vector<std::string> said = warnings(log);
        ASSERT_FALSE(said.empty());
        EXPECT_NE(said.back().find("refused"), std::string::npos) << said.back();
        EXPECT_TRUE(prefs.unsavedReason().empty()) << "what the store holds is saved";
        prefs.setInt("Coin", 830);
        EXPECT_EQ(Preferences(log, std::make_unique<FakeStorage>(r)).getInt("Coin"), 830) << "saving goes on";
    }
}

// Two tabs share one storage. Each change survives the other's writes, whichever wrote last
// and however stale its copy: the merge is by key, and each tab hears the other's saves.
TEST(Preferences, StoresSharingAStorageMergeByKey)
{
    Recorded r;
    r.shared = true;
    Log log;
    Preferences first(log, std::make_unique<FakeStorage>(r));
    first.setBatch({{"Music", Type::String, 0, "On"}, {"Sound", Type::String, 0, "On"}, {"E_UnlockLevel", Type::Int, 1, {}}});
    Preferences second(log, std::make_unique<FakeStorage>(r));

    first.setString("Music", "Off");
    EXPECT_EQ(second.getString("Music"), "Off") << "the other tab takes it up at once";
    const std::uint64_t seen = second.changes();

    // A tab that did not hear of the win (its storage went quiet) still keeps it.
    r.listeners.clear();
    first.setBatch({{"E_UnlockLevel", Type::Int, 2, {}}, {"Coin", Type::Int, 600, {}}});
    EXPECT_EQ(second.getInt("E_UnlockLevel"), 1);
    second.setString("Sound", "Off");
    EXPECT_GT(second.changes(), seen) << "a watcher sees the merged values";

    const Preferences reopened(log, std::make_unique<FakeStorage>(r));
    EXPECT_EQ(reopened.getString("Music"), "Off");
    EXPECT_EQ(reopened.getString("Sound"), "Off");
    EXPECT_EQ(reopened.getInt("E_UnlockLevel"), 2) << "a settings tap erased a level won in another tab";
    EXPECT_EQ(reopened.getInt("Coin"), 600);
    EXPECT_EQ(second.getInt("E_UnlockLevel"), 2);

    // A change that could not be saved is kept over the other tab's values until it is.
    r.refuseReplace = true;
    second.setString("Music", "On");
    r.refuseReplace = false;
    first.setInt("Coin", 700);
    second.setInt("Coin", 700);
    const Preferences last(log, std::make_unique<FakeStorage>(r));
    EXPECT_EQ(last.getString("Music"), "On");
    EXPECT_EQ(last.getInt("Coin"), 700);
    EXPECT_EQ(last.getInt("E_UnlockLevel"), 2);
}

TEST(Preferences, AFailedSaveWarnsOnceAndIsRetriedByTheNextWrite)
{
    Recorded r;
    r.refuseReplace = true;
    Log log;
    Preferences prefs(log, std::make_unique<FakeStorage>(r));
    prefs.setInt("Coin", 500);
    prefs.setInt("Coin", 600);
    ASSERT_EQ(warnings(log).size(), 1u);
    EXPECT_NE(warnings(log)[0].find("the disk is full"), std::string::npos) << warnings(log)[0];
    r.refuseReplace = false;
    prefs.setInt("Coin", 600);
    EXPECT_EQ(r.calls.back(), "replace keeping") << "an unchanged value is still written while the storage is behind";
    const Preferences reopened(log, std::make_unique<FakeStorage>(r));
    EXPECT_EQ(reopened.getInt("Coin"), 600);
    EXPECT_EQ(warnings(log).size(), 1u);
}

} // namespace
} // namespace tb::test
