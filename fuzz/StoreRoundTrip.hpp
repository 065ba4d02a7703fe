#pragma once

// The store's round trip for the store fuzzers: a main copy of any bytes is opened through
// the store's public calls, a save writes it back in the store's own format, and a fresh
// store on those copies must read exactly what the first one held. Anything else aborts,
// which is what a fuzzer reports. The copies live in memory, so a run touches no disk.

#include "platform/Log.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/services/Storage.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::fuzz {

// Bytes kept in memory the way a storage keeps them between runs: a main copy and a backup.
// Two stores opened one after the other on the same copies see one another's saves.
struct Copies {
    std::optional<std::string> main;
    std::optional<std::string> backup;
    int setAside = 0;
};

class MemoryStorage : public Storage {
public:
    explicit MemoryStorage(Copies& copies) : copies_(copies) {}

    Read read(Copy copy) override
    {
        const std::optional<std::string>& c = copy == Copy::Main ? copies_.main : copies_.backup;
        return c ? Read{Read::Status::Ok, *c, {}} : Read{};
    }
    bool replace(std::string_view bytes, bool keepPreviousAsBackup, std::string&) override
    {
        if (keepPreviousAsBackup && copies_.main)
            copies_.backup = copies_.main;
        copies_.main = std::string(bytes);
        return true;
    }
    bool setAside(Copy copy, std::string& where, std::string&) override
    {
        (copy == Copy::Main ? copies_.main : copies_.backup).reset();
        where = "aside-" + std::to_string(++copies_.setAside);
        return true;
    }
    std::string describe() const override { return "memory"; }

private:
    Copies& copies_;
};

[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "store round trip: %s\n", what.c_str());
    std::abort();
}

inline bool sameEntries(const std::vector<Preferences::Entry>& a, const std::vector<Preferences::Entry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.key == y.key && x.type == y.type &&
               (x.type == Preferences::Entry::Type::Int ? x.intValue == y.intValue : x.stringValue == y.stringValue);
    });
}

inline void storeRoundTrip(std::string_view fileBytes)
{
    Copies copies;
    copies.main = std::string(fileBytes);
    Log log;
    std::vector<Preferences::Entry> held;
    {
        Preferences prefs(log, std::make_unique<MemoryStorage>(copies));
        const std::vector<Preferences::Entry> read = prefs.entries();
        for (std::size_t i = 1; i < read.size(); ++i)
            if (!(read[i - 1].key < read[i].key))
                fail("the keys are not in order, or one is there twice: '" + Preferences::escape(read[i].key) + "'");
        for (const Preferences::Entry& e : read)
            if (!prefs.hasKey(e.key) || (e.type == Preferences::Entry::Type::Int && prefs.getInt(e.key) != e.intValue) ||
                (e.type == Preferences::Entry::Type::String && prefs.getString(e.key) != e.stringValue))
                fail("a listed key reads back otherwise: '" + Preferences::escape(e.key) + "'");
        // A save: a write that changes the store, so the copy is written in the store's format.
        constexpr std::string_view probe = "fuzz.probe";
        prefs.setString(probe, prefs.getString(probe) == "a" ? "b" : "a");
        held = prefs.entries();
    }
    Preferences again(log, std::make_unique<MemoryStorage>(copies));
    if (!sameEntries(again.entries(), held))
        fail("a store saved and opened again does not hold what was saved (" + std::to_string(held.size()) + " keys saved, " +
             std::to_string(again.entries().size()) + " read)");
}

} // namespace tb::fuzz
