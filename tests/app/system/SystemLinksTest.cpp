/*
 * Checks which addresses SystemLinks hands to an external opener program and what it logs when it
 * hands over none. Each test builds its own Log and opener command, then reads open's result, the
 * number of openers running and the warnings. The last test runs a real script, which records its
 * argument in a file for comparison.
 */
#include "app/system/SystemLinks.hpp"

#include "platform/Log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

namespace tb::test {
namespace {

std::size_t warningCount(const Log& log)
{
    return static_cast<std::size_t>(std::count_if(log.lines().begin(), log.lines().end(), [](const Log::Line& l) {
        return l.level == Log::Level::Warning;
    }));
}

TEST(Links, SystemLinksRefusesBadAddressesBeforeStartingAnything)
{
    Log log;
    // Were anything started, this opener could not be found and would say so instead.
    SystemLinks links(log, "turnbuckle-no-such-opener");
    for (const char* address : {"file:///etc/passwd", "-x", "https://", "javascript:alert(1)"}) {
        EXPECT_FALSE(links.open(address)) << address;
        EXPECT_EQ(links.openersRunning(), 0u);
    }
    // One warning per address, four in all, so a silent refusal or a doubled message fails here.
    ASSERT_EQ(warningCount(log), 4u);
    for (const Log::Line& line : log.lines())
        EXPECT_NE(line.text.find("refused"), std::string::npos) << line.text;
}

TEST(Links, SystemLinksReportsAnOpenerThatCannotStart)
{
    Log log;
    SystemLinks links(log, "turnbuckle-no-such-opener");
    EXPECT_FALSE(links.open("https://example.com/"));
    EXPECT_EQ(links.openersRunning(), 0u);
    // Asserted rather than expected, because the next line indexes the first log entry.
    ASSERT_EQ(warningCount(log), 1u);
    EXPECT_NE(log.lines()[0].text.find("turnbuckle-no-such-opener"), std::string::npos) << log.lines()[0].text;
}

// The game's own page opens as the installed file's absolute path; a page that was not
// installed is refused before anything starts.
TEST(Links, SystemLinksOpensTheGamesOwnPagesFromTheirFolder)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path pages = std::filesystem::temp_directory_path() / ("turnbuckle-links-pages-" + std::to_string(::getpid()));
    std::filesystem::create_directories(pages);
    std::ofstream(pages / "privacy.html") << "<!DOCTYPE html><title>policy</title>\n";
    const std::filesystem::path opened = pages / "opened.txt";
    const std::filesystem::path opener = pages / "opener.sh";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is run. Its printf adds no newline, which lets the recorded argument equal the path
    // exactly.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    Log log;
    SystemLinks links(log, opener.string(), pages);
    EXPECT_FALSE(links.open("missing.html"));
    EXPECT_EQ(links.openersRunning(), 0u);
    ASSERT_EQ(warningCount(log), 1u);
    EXPECT_NE(log.lines()[0].text.find("missing.html"), std::string::npos) << log.lines()[0].text;

    ASSERT_TRUE(links.open("privacy.html"));
    // Waits at most about 2 s (200 sleeps of 10 ms) for the script to finish, since it writes the
    // file from its own process.
    for (int i = 0; i < 200 && links.openersRunning() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        links.reap();
    }
    std::ifstream in(opened);
    const std::string argument((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(argument, (pages / "privacy.html").string());
    std::filesystem::remove_all(pages);
}

} // namespace
} // namespace tb::test
