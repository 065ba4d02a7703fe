/*
 * Checks the two ways in which opening a link can fail: an unsuitable address is refused before an
 * opener is started, and an opener program that cannot be found is reported. Both tests use an
 * opener name that does not exist, so the text of the logged warning tells the two failures apart.
 */
#include "app/system/SystemLinks.hpp"

#include "platform/Log.hpp"

#include <gtest/gtest.h>

#include <algorithm>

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
    // Fatal on a wrong count, since the loop below would pass on an empty log.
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
    ASSERT_EQ(warningCount(log), 1u);
    EXPECT_NE(log.lines()[0].text.find("turnbuckle-no-such-opener"), std::string::npos) << log.lines()[0].text;
}

} // namespace
} // namespace tb::test
