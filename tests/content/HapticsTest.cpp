#include "ContentFixture.hpp"

#include "platform/services/Haptics.hpp"
#include "state/SceneNames.hpp"

#include <memory>

namespace tb::test {
namespace {

class HapticsTest : public ContentFixture {
protected:
    HapticsTest()
    {
        auto recording = std::make_unique<RecordingHaptics>();
        hands = recording.get();
        world.setHaptics(std::move(recording));
    }
    RecordingHaptics* hands = nullptr;
};

// Every scene's buttons answer a press with a tick in the hand, unless the setting is Off;
// a touch that lands on no button is not felt.
TEST_F(HapticsTest, AButtonPressTicksInTheHandUnlessTheSettingIsOff)
{
    struct Case {
        const char* setting; // nullptr: never set
        std::size_t ticks;
    };
    const Case cases[] = {{nullptr, 1}, {"Light", 1}, {"Strong", 1}, {"Off", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "absent");
        if (c.setting)
            prefs().setString("Haptics", c.setting);
        open(scenes::MainMenu);
        hands->pulses.clear();
        world.input().touchDown(3, glm::vec2(1.0f, 1.0f)); // a bare corner of the screen
        frames(1);
        world.input().touchUp(3, glm::vec2(1.0f, 1.0f));
        frames(1);
        EXPECT_TRUE(hands->pulses.empty()) << "a touch on no button";
        ASSERT_TRUE(tap("Modes"));
        EXPECT_EQ(hands->pulses.size(), c.ticks);
        EXPECT_EQ(sceneName(), scenes::ModesSelection);
    }
}

} // namespace
} // namespace tb::test
