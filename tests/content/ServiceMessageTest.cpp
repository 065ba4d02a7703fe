#include "ContentFixture.hpp"

#include "menus/ServiceMessage.hpp"
#include "platform/ui/Text.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb::test {
namespace {

// A device with no browser: every page it is handed fails to open.
class NoBrowser final : public Links {
public:
    bool open(std::string_view) override { return false; }
};

class ServiceMessageTest : public ContentFixture {
protected:
    bool messageShown() { return named("Service Message") && shown("Service Message"); }
    std::string message() { return must("Message Text").get<Text>()->text; }
};

// A button whose service cannot act says so, and one that can says nothing.
TEST_F(ServiceMessageTest, AServiceThatCannotActSaysSo)
{
    enum class Trouble { None, NoVideo, NoNetwork, NoBrowser };
    struct Case {
        std::string_view scene;
        std::vector<const char*> taps; // the last one asks the service
        Trouble trouble;
        std::string_view says; // empty: no message
    };
    const Case cases[] = {
        {scenes::MainMenu, {"Free Coins"}, Trouble::NoVideo, ServiceMessage::kNoVideo},
        {scenes::MainMenu, {"Free Coins"}, Trouble::None, ""},
        {scenes::CharacterSelection, {"Free Coins"}, Trouble::NoVideo, ServiceMessage::kNoVideo},
        {scenes::CharacterSelection, {"Right Arrow", "Buy", "Info Video"}, Trouble::NoVideo, ServiceMessage::kNoVideo},
        {scenes::MainMenu, {"Rate Us"}, Trouble::NoNetwork, ServiceMessage::kNoPage},
        {scenes::MainMenu, {"More Games"}, Trouble::NoNetwork, ServiceMessage::kNoPage},
        {scenes::MainMenu, {"Share"}, Trouble::NoNetwork, ServiceMessage::kNoPage},
        {scenes::MainMenu, {"Privacy"}, Trouble::NoNetwork, ""}, // the game's own page opens offline
        {scenes::MainMenu, {"Share"}, Trouble::None, ""},
        {scenes::MainMenu, {"Rate Us"}, Trouble::NoBrowser, ServiceMessage::kNoPage}, // last: it replaces the links
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.scene) + " " + c.taps.back() + " trouble " +
                                 std::to_string(static_cast<int>(c.trouble));
        SCOPED_TRACE(what);
        ScriptedAdvertising& scripted = ads;
        scripted.setVideoReady(c.trouble != Trouble::NoVideo);
        network.setReachable(c.trouble != Trouble::NoNetwork);
        if (c.trouble == Trouble::NoBrowser)
            world.setLinks(std::make_unique<NoBrowser>());
        const int requests = scripted.rewardedRequests();
        const std::size_t pages = c.trouble == Trouble::NoNetwork ? links.opened().size() : 0;
        open(c.scene);
        ASSERT_FALSE(messageShown());
        for (const char* t : c.taps)
            ASSERT_TRUE(tap(t)) << t;
        EXPECT_EQ(messageShown(), !c.says.empty());
        if (!c.says.empty()) {
            EXPECT_EQ(message(), c.says);
        }
        if (c.trouble == Trouble::NoVideo) {
            EXPECT_EQ(scripted.rewardedRequests(), requests + 1) << "the video is asked for all the same";
        }
        if (c.trouble == Trouble::NoNetwork) {
            EXPECT_EQ(links.opened().size(), pages + (c.says.empty() ? 1 : 0))
                << "offline, only the game's own page is handed over";
        }
    }
}

// The message stands over everything for a couple of seconds and never takes a tap: the
// screen under it works while it shows and after it has gone.
TEST_F(ServiceMessageTest, TheMessageShowsOverEverythingForAWhileAndBlocksNoTap)
{
    ads.setVideoReady(false);
    open(scenes::MainMenu);
    ASSERT_TRUE(tap("Free Coins"));
    ASSERT_TRUE(messageShown());
    const std::vector<Canvas*> canvases = world.events().canvases();
    ASSERT_FALSE(canvases.empty());
    EXPECT_EQ(&canvases.back()->object(), &must("Message Canvas")) << "drawn last, over every other canvas";

    ASSERT_TRUE(tap("Settings")) << "under the message the screen still takes taps";
    EXPECT_TRUE(shown("Setting Panel"));
    advance(1.5);
    EXPECT_TRUE(messageShown()) << "long enough to read";
    advance(1.5);
    EXPECT_FALSE(messageShown()) << "gone after a couple of seconds";
    ASSERT_TRUE(tap("Settings Close"));
    EXPECT_FALSE(shown("Setting Panel"));

    // A second trouble while the first message shows says it again, from its start.
    ASSERT_TRUE(tap("Free Coins"));
    advance(2.0);
    ASSERT_TRUE(tap("Free Coins"));
    advance(2.0);
    EXPECT_TRUE(messageShown());
}

} // namespace
} // namespace tb::test
