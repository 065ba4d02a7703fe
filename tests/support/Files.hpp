/*
 * Small helpers for tests that touch files, the shell, the log or stored preferences. Apart from
 * TempDir, which ties a folder's life to its own, they are free functions without state.
 */
#pragma once

#include "platform/Log.hpp"
#include "platform/services/Preferences.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tb::test {

// A fresh folder under /tmp for one test, removed with everything in it afterwards.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "turnbuckle")
    {
        std::string pattern = "/tmp/" + std::string(prefix) + "-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place. If it fails, path_ stays empty and
        // the destructor removes nothing.
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempDir()
    {
        // Taking an error code keeps remove_all from reporting a failure by throwing out of the
        // destructor.
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while the other still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readAll(const std::filesystem::path& p)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One argument for the shell, as it stands.
inline std::string shellQuoted(const std::string& arg)
{
    std::string q = "'";
    // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
    // reopens: it's becomes 'it'\''s'.
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::vector<std::string> warnings(const Log& log)
{
    std::vector<std::string> out;
    for (const Log::Line& line : log.lines())
        if (line.level == Log::Level::Warning)
            out.push_back(line.text);
    return out;
}

inline bool sameEntries(const std::vector<Preferences::Entry>& a, const std::vector<Preferences::Entry>& b)
{
    // Order counts: the same entries in another order are not equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].intValue != b[i].intValue ||
            a[i].stringValue != b[i].stringValue)
            return false;
    return true;
}

} // namespace tb::test
