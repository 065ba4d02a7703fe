// The fight's touch controls laid out as the player arranged them, in the built fight scene:
// where a control is drawn is where a finger hits it, on any screen shape.

#include "FightControlsFixture.hpp"

#include "fight/FKManage.hpp"
#include "fight/TouchLayout.hpp"
#include "fight/User_Stats.hpp"
#include "platform/ui/Image.hpp"
#include "state/ControlLayout.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <functional>
#include <map>
#include <string>

namespace tb::test {
namespace {

using TouchLayoutTest = FightControlsFixture;

// The layout is saved before the scene is built, so the fight has to read it from the prefs. The
// mirroring test below changes the layout of a running fight instead.
TEST_F(TouchLayoutTest, AMovedAndResizedPunchIsHitWhereItNowStandsAndNoLongerWhereItWas)
{
    const glm::vec2 standardAt = glm::vec2(1920.0f, 1080.0f) - glm::vec2(145.0f); // the scene's corner spot
    ControlLayout arranged;
    arranged.place("PunchButton", {{0.5f, 0.55f}, 1.4f});
    arranged.save(prefs());
    intoTheFight();
    // A fatal assertion inside a helper only leaves that helper, so the test must stop itself
    // before it uses a scene that was not reached.
    if (HasFatalFailure())
        return;

    const Rect punch = rectOf("PunchButton");
    // The placed position is a share of the canvas: 0.5 of 1920 is 960 and 0.55 of 1080 is 594.
    EXPECT_NEAR(punch.center().x, 960.0f, 1.0f);
    EXPECT_NEAR(punch.center().y, 594.0f, 1.0f);
    EXPECT_NEAR(punch.size().x, 210.0f * 1.4f, 1.0f);
    EXPECT_TRUE(hits(punch.center(), "PunchButton"));
    // The width of 294 ends at 960 + 147 = 1107, so this point is at x 1103. The unscaled button
    // would end at 1065, and a hit area that had not grown would miss here.
    EXPECT_TRUE(hits(punch.max - glm::vec2(4.0f), "PunchButton")) << "its whole grown rectangle takes touches";
    EXPECT_FALSE(hits({standardAt.x, 145.0f}, "PunchButton")) << "the old corner no longer punches";

    // A finger there throws the punch.
    const glm::vec2 at = pixels(punch.center());
    // The release below must carry the same finger id, 7, to end this touch.
    world.input().touchDown(7, at);
    frames(2);
    EXPECT_TRUE(player().Punch);
    world.input().touchUp(7, at);
    frames(1);
    EXPECT_FALSE(player().Punch);
}

TEST_F(TouchLayoutTest, LeftHandedMirrorsEveryHitAreaAndAnyScreenShapeKeepsThemInside)
{
    intoTheFight();
    if (HasFatalFailure())
        return;
    // Taken before mirroring, as the reference for each control's expected place.
    const std::map<std::string, Rect> standard = everyControl();

    ControlLayout mirrored;
    mirrored.setLeftHanded(true);
    layout().setLayout(mirrored);
    for (const auto& [name, was] : everyControl()) {
        SCOPED_TRACE(name);
        // On a canvas 1920 wide, a control centred at 1775 must land at 145; heights stay as they
        // were.
        EXPECT_NEAR(was.center().x, canvas().x - standard.at(name).center().x, 1.0f);
        EXPECT_NEAR(was.center().y, standard.at(name).center().y, 1.0f);
    }
    EXPECT_TRUE(hits(rectOf("PunchButton").center(), "PunchButton"));
    EXPECT_LT(rectOf("JoyStickBackground").center().x, canvas().x);
    EXPECT_GT(rectOf("JoyStickBackground").center().x, canvas().x * 0.5f) << "the stick sits under the right thumb";

    // An edited layout carried to other shapes: a phone, 4:3, a tall window. Each control lies
    // on the screen and the moved one keeps its share of it.
    ControlLayout edited = mirrored;
    // Placed while left-handed is already on, and still expected at 0.3 of the width below: a
    // placed position is taken as given, not mirrored to 0.7.
    edited.place("KickButton", {{0.3f, 0.7f}, 1.2f});
    layout().setLayout(edited);
    for (const glm::ivec2 screen : {glm::ivec2(2340, 1080), glm::ivec2(1440, 1080), glm::ivec2(1080, 1920)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        world.input().setScreenSize(screen);
        frames(1);
        // Read again for each shape after a frame has run, because the bounds and the 0.3 share
        // are measured on the current canvas.
        const glm::vec2 c = canvas();
        for (const auto& [name, r] : everyControl()) {
            SCOPED_TRACE(name);
            EXPECT_GE(r.min.x, -0.5f);
            EXPECT_GE(r.min.y, -0.5f);
            EXPECT_LE(r.max.x, c.x + 0.5f);
            EXPECT_LE(r.max.y, c.y + 0.5f);
        }
        EXPECT_NEAR(rectOf("KickButton").center().x, c.x * 0.3f, 1.0f);
        EXPECT_TRUE(hits(rectOf("KickButton").center(), "KickButton"));
    }
}

TEST_F(TouchLayoutTest, TheFightTakesTheStoredLayoutAndItsOpacity)
{
    ControlLayout arranged;
    arranged.place("BlockButton", {{0.4f, 0.3f}, 1.0f});
    arranged.setOpacity(0.5f);
    arranged.save(prefs());
    intoTheFight();
    if (HasFatalFailure())
        return;
    EXPECT_NEAR(rectOf("BlockButton").center().x, 0.4f * 1920.0f, 1.0f);
    EXPECT_TRUE(hits(rectOf("BlockButton").center(), "BlockButton"));
    // The punch button was not placed in this layout, so its alpha shows that the opacity also
    // reaches controls the player left alone.
    EXPECT_NEAR(must("PunchButton").get<Image>()->colour.a, 0.5f, 1e-3f) << "the whole set takes the opacity";
}

} // namespace
} // namespace tb::test
