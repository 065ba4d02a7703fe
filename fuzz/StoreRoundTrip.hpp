#pragma once

// The store's round trip for the store fuzzers: a file of any bytes is opened through the
// store's public calls, a save writes it back in the store's own format, and a fresh store
// on that file must read exactly what the first one held. Anything else aborts, which is
// what a fuzzer reports.

#include "platform/Log.hpp"
#include "platform/services/Preferences.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tb::fuzz {

namespace fs = std::filesystem;

// A private folder for this process's store, in memory where the machine has a RAM disk:
// every save is synced.
inline const fs::path& storeFolder()
{
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path f = base / ("turnbuckle-fuzz-store-" + std::to_string(::getpid()));
        fs::remove_all(f);
        fs::create_directories(f);
        std::atexit([] { std::error_code ec; fs::remove_all(storeFolder(), ec); });
        return f;
    }();
    return folder;
}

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
    const fs::path& folder = storeFolder();
    for (const auto& left : fs::directory_iterator(folder))
        fs::remove_all(left.path());
    const fs::path file = folder / "prefs";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(fileBytes.data(), static_cast<std::streamsize>(fileBytes.size()));
    }

    Log log;
    std::vector<Preferences::Entry> held;
    {
        Preferences prefs(log, file);
        const std::vector<Preferences::Entry> read = prefs.entries();
        for (std::size_t i = 1; i < read.size(); ++i)
            if (!(read[i - 1].key < read[i].key))
                fail("the keys are not in order, or one is there twice: '" + Preferences::escape(read[i].key) + "'");
        for (const Preferences::Entry& e : read)
            if (prefs.hasKey(e.key) != true || (e.type == Preferences::Entry::Type::Int && prefs.getInt(e.key) != e.intValue) ||
                (e.type == Preferences::Entry::Type::String && prefs.getString(e.key) != e.stringValue))
                fail("a listed key reads back otherwise: '" + Preferences::escape(e.key) + "'");
        // A save: a write that changes the store, so the file is written in the store's format.
        constexpr std::string_view probe = "fuzz.probe";
        prefs.setString(probe, prefs.getString(probe) == "a" ? "b" : "a");
        held = prefs.entries();
    }
    Preferences again(log, file);
    if (!sameEntries(again.entries(), held))
        fail("a store saved and opened again does not hold what was saved (" + std::to_string(held.size()) + " keys saved, " +
             std::to_string(again.entries().size()) + " read)");
}

} // namespace tb::fuzz
