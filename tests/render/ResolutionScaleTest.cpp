#include "render/ResolutionScale.hpp"

#include "content/ContentFixture.hpp"
#include "content/RenderScaleSwitch.hpp"
#include "platform/ui/Text.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb::test {
namespace {

using render::ResolutionScale;

constexpr double kSteady = 1.0 / 60.0;
constexpr double kSlow = 1.0 / 40.0;

// Feeds `seconds` of frames of one length; the scale after the last.
float play(ResolutionScale& scale, double frame, double seconds, int chosen = keys::RenderScaleAutomatic)
{
    float last = 0.0f;
    for (double t = 0.0; t < seconds - 1e-9; t += frame)
        last = scale.frame(frame, chosen);
    return last;
}

// A scale past the first frames that it does not judge, its seconds judged from here on.
ResolutionScale settled()
{
    ResolutionScale scale;
    for (int i = 0; i < ResolutionScale::kSettleFrames; ++i)
        scale.frame(kSteady, keys::RenderScaleAutomatic);
    return scale;
}

struct Stretch {
    double frame;   // seconds per frame
    double seconds; // how long
    float scale;    // the automatic choice after it
};

// From the steady start: two slow seconds step down twice, steady seconds step back up, and a
// raise that is slow again at once doubles the wait before the next.
TEST(ResolutionScale, TheAutomaticChoiceFollowsTheFrameTimes)
{
    const std::vector<Stretch> story{
        {kSteady, 10.0, 1.0f},    // steady at full resolution stays there
        {kSlow, 1.0, 0.75f},      // a slow second steps down
        {kSlow, 1.0, 0.5f},       // and another to the coarsest
        {kSlow, 3.0, 0.5f},       // which is as far as it goes
        {kSteady, 3.0, 0.5f},     // steady, but not yet long enough
        {kSteady, 1.0, 0.75f},    // the fourth steady second steps up
        {kSlow, 1.0, 0.5f},       // too slow there: back down
        {kSteady, 7.0, 0.5f},     // and now it waits twice as long
        {kSteady, 1.0, 0.75f},
        {1.0 / 53.0, 10.0, 0.75f}, // between slow and steady: stays
    };
    ResolutionScale scale = settled();
    int step = 0;
    for (const Stretch& s : story) {
        EXPECT_FLOAT_EQ(play(scale, s.frame, s.seconds), s.scale) << "after stretch " << step;
        ++step;
    }
}

// The first frames of a scene, slow while the driver builds what the scene draws first, step
// nothing down, and a second half judged when the scene changed is dropped; the frame times
// after them are judged as ever.
TEST(ResolutionScale, AScenesFirstFramesAreNotJudged)
{
    constexpr double kFirstDraw = 0.09; // a frame the driver spends building its code
    struct Case {
        const char* name;
        double slowBefore; // seconds of slow frames just before the scene starts
        int firstDraws;    // of the scene's settling frames, the first are first draws; the rest steady
        double then;       // seconds per frame after the settling ones, for three seconds
        float scale;
    };
    const std::vector<Case> cases{
        {"first draws, then steady", 0.0, 20, kSteady, 1.0f},
        {"every settling frame a first draw", 0.0, ResolutionScale::kSettleFrames, kSteady, 1.0f},
        {"a slow second's most dropped at the change", 0.9, 0, kSteady, 1.0f},
        {"first draws, then slow", 0.0, 20, kSlow, 0.5f},
    };
    for (const Case& c : cases) {
        ResolutionScale scale = settled();
        play(scale, kSteady, 10.0);
        play(scale, kSlow, c.slowBefore);
        scale.sceneStarted();
        for (int i = 0; i < ResolutionScale::kSettleFrames; ++i)
            scale.frame(i < c.firstDraws ? kFirstDraw : kSteady, keys::RenderScaleAutomatic);
        EXPECT_FLOAT_EQ(play(scale, c.then, 3.0), c.scale) << c.name;
    }
}

// A stall (a scene load, a hidden tab) is not the drawing: it steps nothing down.
TEST(ResolutionScale, StallsAreNotCounted)
{
    ResolutionScale scale;
    for (int i = 0; i < 20; ++i) {
        scale.frame(0.5, keys::RenderScaleAutomatic);
        scale.frame(kSteady, keys::RenderScaleAutomatic);
    }
    EXPECT_FLOAT_EQ(scale.automatic(), 1.0f);
}

// The player's choice wins over the frame times, which are still followed underneath.
TEST(ResolutionScale, AChosenScaleIsKept)
{
    ResolutionScale scale;
    EXPECT_FLOAT_EQ(play(scale, kSlow, 3.0, 100), 1.0f);
    EXPECT_FLOAT_EQ(scale.automatic(), 0.5f);
    EXPECT_FLOAT_EQ(play(scale, kSteady, 1.0, 75), 0.75f);
}

// The stored setting: the three steps as they are, anything else automatic.
class RenderScaleSetting : public ContentFixture {};

TEST_F(RenderScaleSetting, AnUnknownStoredValueReadsAutomatic)
{
    EXPECT_EQ(RenderScaleSwitch::stored(prefs()), keys::RenderScaleAutomatic) << "absent";
    for (int good : keys::RenderScales) {
        prefs().setInt(keys::RenderScale, good);
        EXPECT_EQ(RenderScaleSwitch::stored(prefs()), good);
    }
    for (int bad : {1, 60, 99, 101, 200, -75}) {
        prefs().setInt(keys::RenderScale, bad);
        EXPECT_EQ(RenderScaleSwitch::stored(prefs()), keys::RenderScaleAutomatic) << bad;
    }
    prefs().setString(keys::RenderScale, "75");
    EXPECT_EQ(RenderScaleSwitch::stored(prefs()), keys::RenderScaleAutomatic) << "stored as text";
}

// The settings' button steps through automatic and the three steps, shows the choice and
// stores it; a bad stored value starts it from automatic.
TEST_F(RenderScaleSetting, TheSettingsButtonStepsThroughTheChoices)
{
    prefs().setInt(keys::RenderScale, 33);
    open(scenes::MainMenu);
    ASSERT_TRUE(tap("Settings"));
    const Ref<Object> button = world.scene().find("Settings Detail");
    ASSERT_TRUE(button);
    const Text& caption = *button->transform().children().front()->get<Text>();
    EXPECT_EQ(caption.text, "3D: AUTO");
    const std::vector<std::pair<int, std::string>> cycle{{100, "3D: 100%"}, {75, "3D: 75%"}, {50, "3D: 50%"}, {0, "3D: AUTO"}, {100, "3D: 100%"}};
    for (const auto& [stored, shown] : cycle) {
        ASSERT_TRUE(tap("Settings Detail"));
        EXPECT_EQ(prefs().getInt(keys::RenderScale), stored);
        EXPECT_EQ(caption.text, shown);
    }
}

} // namespace
} // namespace tb::test
