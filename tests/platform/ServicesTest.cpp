/*
 * Checks four small platform services: adverts, analytics, web links and network state. The advert
 * tests pass callbacks from a purse that counts both answers and coins, so a refused reward can be
 * told from one not yet answered. The analytics tests compare exact JSON text, then write to a
 * real file in a temporary folder and read it back. The link tests share one table of addresses
 * between the plain check and the recording opener, so the two must agree. Warnings are counted
 * through the log wherever a service is expected to report trouble.
 */
#include "platform/Log.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Links.hpp"
#include "platform/services/Network.hpp"

#include "support/Files.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tb::test {
namespace {

namespace fs = std::filesystem;

// Counts only lines at Warning level, so other log output does not disturb the expected numbers.
// The cast turns the signed count into the unsigned type the tests compare with.
std::size_t warningCount(const Log& log)
{
    return static_cast<std::size_t>(std::count_if(log.lines().begin(), log.lines().end(), [](const Log::Line& l) {
        return l.level == Log::Level::Warning;
    }));
}

// What a menu does with a rewarded video: 500 coins on true, nothing on false.
struct CoinPurse {
    int coins = 0;
    // Goes up on false as well as true, which separates a video that paid nothing from one that
    // has not answered yet.
    int answers = 0;
    std::function<void(bool)> reward()
    {
        // The callback holds a pointer to this purse, so the purse must stay alive and in place
        // until the last video given the callback has ended.
        return [this](bool watched) {
            ++answers;
            if (watched)
                coins += 500;
        };
    }
};

// --- Advertising ---

TEST(OfflineAdvertising, ShowsNothingAndEveryRewardedVideoAnswersFalseAtOnce)
{
    OfflineAdvertising ads;
    Advertising& service = ads;
    service.initialise();
    service.initialise();
    service.showBanner();
    service.showInterstitial();
    service.hideBanner();

    CoinPurse purse;
    service.showRewardedVideo(purse.reward());
    // Read straight after the call with nothing run in between, so the answer must come before
    // showRewardedVideo returns. Answers add up across calls: 1 here, 2 after the next.
    EXPECT_EQ(purse.answers, 1);
    service.showRewardedVideo(purse.reward());
    EXPECT_EQ(purse.answers, 2);
    EXPECT_EQ(purse.coins, 0);
    service.showRewardedVideo({}); // a caller with no callback is harmless
}

TEST(ScriptedAdvertising, CountsCallsAndTracksTheBanner)
{
    ScriptedAdvertising ads;
    EXPECT_FALSE(ads.bannerVisible());
    ads.initialise();
    ads.initialise();
    ads.showBanner();
    EXPECT_TRUE(ads.bannerVisible());
    ads.showInterstitial();
    ads.showInterstitial();
    ads.showInterstitial();
    ads.hideBanner();
    EXPECT_FALSE(ads.bannerVisible());
    // With no callback there is nobody to answer, yet the request still counts below.
    ads.showRewardedVideo({});

    // Repeated calls are counted one by one, not folded into one: two calls to initialise give 2.
    EXPECT_EQ(ads.initialised(), 2);
    EXPECT_EQ(ads.bannerShows(), 1);
    EXPECT_EQ(ads.bannerHides(), 1);
    EXPECT_EQ(ads.interstitials(), 3);
    EXPECT_EQ(ads.rewardedRequests(), 1);
}

TEST(ScriptedAdvertising, RewardedVideosPayOnlyOnTrueInScriptOrder)
{
    ScriptedAdvertising ads;
    // Results are used up in the order queued, one per video. Two are queued and three videos
    // shown, so the third finds the script empty and answers false: three answers, one payment,
    // 500 coins.
    ads.queueRewarded(false);
    ads.queueRewarded(true);

    CoinPurse purse;
    ads.showRewardedVideo(purse.reward()); // closed early
    EXPECT_EQ(purse.coins, 0);
    ads.showRewardedVideo(purse.reward()); // watched to the end
    EXPECT_EQ(purse.coins, 500);
    ads.showRewardedVideo(purse.reward()); // script ran out
    EXPECT_EQ(purse.coins, 500);
    EXPECT_EQ(purse.answers, 3);
    EXPECT_EQ(ads.rewardedRequests(), 3);
}

TEST(ScriptedAdvertising, HeldVideoPaysNothingUntilItEndsThenExactlyOnce)
{
    ScriptedAdvertising ads;
    // While videos are held, showing one only starts it; its callback waits for finishVideo.
    ads.holdVideos(true);
    ads.queueRewarded(true);
    ads.queueRewarded(false);

    CoinPurse first;
    CoinPurse second;
    ads.showRewardedVideo(first.reward());
    ads.showRewardedVideo(second.reward());
    EXPECT_EQ(first.answers + second.answers, 0);
    EXPECT_EQ(ads.videosPlaying(), 2);

    // The oldest held video ends first and takes the first queued result, true, so the first purse
    // gets 500 while the second still waits for its false.
    EXPECT_TRUE(ads.finishVideo());
    EXPECT_EQ(first.coins, 500);
    EXPECT_EQ(second.answers, 0);
    EXPECT_TRUE(ads.finishVideo());
    EXPECT_EQ(second.answers, 1);
    EXPECT_EQ(second.coins, 0);

    // With nothing left playing, finishVideo returns false and calls nobody, so the first purse
    // stays at one answer and 500 coins.
    EXPECT_FALSE(ads.finishVideo());
    EXPECT_EQ(first.answers, 1);
    EXPECT_EQ(first.coins, 500);
}

TEST(ScriptedAdvertising, CallbackAskingForAnotherVideoDoesNotRunTwice)
{
    ScriptedAdvertising ads;
    ads.holdVideos(true);
    ads.queueRewarded(true);
    int answers = 0;
    CoinPurse purse;
    ads.showRewardedVideo([&](bool) {
        ++answers;
        // Starts a new video from inside the callback of the one being finished. The finished
        // video must not be answered again, and the new one must wait for its own finishVideo.
        ads.showRewardedVideo(purse.reward());
    });
    EXPECT_TRUE(ads.finishVideo());
    EXPECT_EQ(answers, 1);
    // Only the video started by the callback is left; had it been answered in the same
    // finishVideo, the purse would already show an answer.
    EXPECT_EQ(ads.videosPlaying(), 1);
    EXPECT_EQ(purse.answers, 0);
    EXPECT_TRUE(ads.finishVideo());
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(purse.answers, 1);
}

// --- Analytics ---

TEST(Analytics, JsonLinesEscapeNamesAndKeepParameterOrder)
{
    struct Case {
        Analytics::Event event;
        const char* line;
    };
    const std::vector<Case> cases{
        {{"E_LevelWin", {{"GamePlay", 3}}}, R"({"event":"E_LevelWin","params":{"GamePlay":3}})"},
        {{"M_LevelFail", {}}, R"({"event":"M_LevelFail","params":{}})"},
        {{"H_LevelStart", {{"GamePlay", 9}, {"Coin", -500}, {"low", INT_MIN}}},
         R"({"event":"H_LevelStart","params":{"GamePlay":9,"Coin":-500,"low":-2147483648}})"},
        {{"say \"hi\"\nback\\slash\ttab", {{"a\"b", 1}}},
         R"({"event":"say \"hi\"\nback\\slash\ttab","params":{"a\"b":1}})"},
        {{std::string("bell\x07\x1f\x7f", 7), {}}, "{\"event\":\"bell\\u0007\\u001f\x7f\",\"params\":{}}"},
        {{"M\xC3\xBCller \xE2\x9C\x93", {}}, "{\"event\":\"M\xC3\xBCller \xE2\x9C\x93\",\"params\":{}}"},
        // Not UTF-8: a stray continuation byte, a cut sequence, an overlong '/', a surrogate.
        {{"\x80|\xE2\x9C|\xC0\xAF|\xED\xA0\x80", {}},
         R"({"event":"\ufffd|\ufffd\ufffd|\ufffd\ufffd|\ufffd\ufffd\ufffd","params":{}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Analytics::jsonLine(c.event), c.line);
    }
}

TEST(Analytics, RecordsEventsAndAppendsOneLineEachToTheFile)
{
    TempDir dir{"turnbuckle-services"};
    ASSERT_FALSE(dir.path().empty());
    // The test does not create the logs folder itself, so the lines can only arrive if the path is
    // made along the way.
    const fs::path file = dir.path() / "logs" / "analytics.jsonl";
    Log log;
    {
        // The inner scope ends this recorder before another opens the same file, as two separate
        // runs would.
        Analytics analytics(log, file);
        analytics.event("E_LevelStart", {{"GamePlay", 0}});
        analytics.event("E_LevelWin", {{"GamePlay", 0}});
        ASSERT_EQ(analytics.events().size(), 2u);
        EXPECT_EQ(analytics.events()[1].name, "E_LevelWin");
        EXPECT_EQ(analytics.events()[1].params, (std::vector<std::pair<std::string, int>>{{"GamePlay", 0}}));
    }
    // A later run appends after what is there.
    Analytics later(log, file);
    later.event("E_LevelFail", {{"GamePlay", 1}});
    // The list in memory starts empty for each recorder, though the file already holds two lines
    // from the earlier one.
    EXPECT_EQ(later.events().size(), 1u);

    // The second recorder is still alive here, so its line must reach the file without waiting for
    // its destructor.
    EXPECT_EQ(readAll(file), "{\"event\":\"E_LevelStart\",\"params\":{\"GamePlay\":0}}\n"
                             "{\"event\":\"E_LevelWin\",\"params\":{\"GamePlay\":0}}\n"
                             "{\"event\":\"E_LevelFail\",\"params\":{\"GamePlay\":1}}\n");
    EXPECT_EQ(warningCount(log), 0u);
}

TEST(Analytics, WriteFailureWarnsOnceAndEventsAreStillRecorded)
{
    TempDir dir{"turnbuckle-services"};
    ASSERT_FALSE(dir.path().empty());
    // A plain file stands where the path needs a folder, so each attempt to write beneath it
    // fails.
    std::ofstream(dir.path() / "blocker") << "not a folder";
    Log log;
    Analytics analytics(log, dir.path() / "blocker" / "analytics.jsonl");
    for (int level = 0; level < 3; ++level)
        analytics.event("E_LevelWin", {{"GamePlay", level}});
    // A failed write loses no event from memory: three events are kept, with one warning for all
    // three failures.
    EXPECT_EQ(analytics.events().size(), 3u);
    EXPECT_EQ(warningCount(log), 1u);
}

TEST(Analytics, WithoutAFileOnlyMemory)
{
    Analytics analytics;
    analytics.event("M_LevelStart", {{"GamePlay", 4}});
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].params[0].second, 4);
}

// --- Links ---

struct AddressCase {
    const char* address;
    bool openable;
};

const std::vector<AddressCase>& addressCases()
{
    // Some rows mark the edges of a rule: port 8443 passes while 0, 65536 and an empty port fail,
    // and one dot ending the host passes while two in a row fail. A page name must be a bare file
    // name ending in .html, with no folder or query.
    static const std::vector<AddressCase> cases{
        {"http://example.com", true},
        {"https://example.com/", true},
        {"https://play.example.com/store/apps/details?id=com.turnbuckle.game&hl=en#top", true},
        {"HTTPS://Example.COM/Path", true},
        {"https://example.com:8443/privacy", true},
        {"https://192.0.2.7/share", true},
        {"https://[2001:db8::1]:443/", true},
        {"https://example.com./", true},
        {"https://example.com/a%20b", true},
        {"ftp://example.com/file", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.com", false},
        {"-x", false},
        {"--new-window https://example.com", false},
        {"", false},
        {"https://exa mple.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nhttps://other.example", false},
        {"https://example.com/\ttab", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xC3\xA4mple.com", false},
        {"http://", false},
        {"https:///path", false},
        {"https://?q=1", false},
        {"https://:443/", false},
        {"https://user@example.com/", false},
        {"https://example.com\\@evil.example/", false},
        {"https://example.com:0/", false},
        {"https://example.com:65536/", false},
        {"https://example.com:/", false},
        {"https://example..com/", false},
        {"https://-example.com/", false},
        {"https://[not-ipv6]/", false},
        {"http:/example.com", false},
        {"https//example.com", false},
        {" https://example.com", false},
        // The game's own pages, found beside it.
        {"privacy.html", true},
        {"privacy_policy-2.html", true},
        {".html", false},
        {"-privacy.html", false},
        {"../privacy.html", false},
        {"/etc/privacy.html", false},
        {"pages/privacy.html", false},
        {"privacy.html?x=1", false},
        {"privacy.htm", false},
    };
    return cases;
}

TEST(Links, OnlyWellFormedWebAddressesAreOpenable)
{
    for (const AddressCase& c : addressCases())
        EXPECT_EQ(isOpenableAddress(c.address), c.openable) << "'" << c.address << "'";
    // Every character here is acceptable, so only the length, 20 + 3000 = 3020, can be the reason
    // for refusal.
    EXPECT_FALSE(isOpenableAddress("https://example.com/" + std::string(3000, 'a')));
    // The explicit length, 20 characters plus the zero byte and the x, keeps the zero byte inside
    // the view. Without it the view would end before that byte and hold a good address.
    EXPECT_FALSE(isOpenableAddress(std::string_view("https://example.com/\0x", 22)));
}

TEST(Links, RecordingLinksOpensWhatSystemLinksWouldAndWarnsOnTheRest)
{
    Log log;
    RecordingLinks links(log);
    std::vector<std::string> expected;
    std::size_t refused = 0;
    for (const AddressCase& c : addressCases()) {
        EXPECT_EQ(links.open(c.address), c.openable) << c.address;
        if (c.openable)
            expected.emplace_back(c.address);
        else
            ++refused;
    }
    // Compares order as well as content, so a refused address must leave no trace among the opened
    // ones.
    EXPECT_EQ(links.opened(), expected);
    EXPECT_EQ(warningCount(log), refused);
    // A refused address cannot break the log into several lines.
    for (const Log::Line& line : log.lines())
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
}

// --- Network ---

TEST(Network, FixedNetworkAnswersWhatItIsTold)
{
    FixedNetwork network(false);
    // Asks through the const base interface, and the later change made on the object itself must
    // show through it.
    const Network& query = network;
    EXPECT_FALSE(query.reachable());
    network.setReachable(true);
    EXPECT_TRUE(query.reachable());
}

} // namespace
} // namespace tb::test
