#include "TickTally.hpp"

#include "content/FightControlsFixture.hpp"
#include "fight/Coach.hpp"
#include "platform/camera/Camera.hpp"
#include "render/Flat.hpp"
#include "render/SceneDraw.hpp"
#include "render/TextFont.hpp"
#include "render/UiDrawer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tb::test {
namespace {

constexpr glm::ivec2 kScreen{2340, 1080};    // a tall phone's screen
constexpr double kSettleSeconds = 60.0; // every list and every text has reached its size
constexpr int kCountedFrames = 8 * 60;
constexpr float kTopUpBelow = 40.0f;         // health: both fighters are healed, so nobody goes down
constexpr int kTremorEvery = 7;              // frames between the held finger's one-pixel moves
constexpr int kStrikeEvery = 45;             // frames between the player's punches
constexpr float kStickPush = 0.6f;           // of the stick area's half width, towards the opponent

struct Scheme {
    const char* name;
    bool touch;
};

void PrintTo(const Scheme& s, std::ostream* os) { *os << s.name; }

// The fight as the game builds it, ticked and drawn as the window does each frame (the 3D's
// draw data and the UI's triangles), in either control scheme: on a touch screen a finger
// holds the stick down, trembling, and another taps PUNCH on a beat; at a keyboard the player
// walks in and punches on the same beat.
class DrawnFightAllocationTest : public FightControlsFixture, public ::testing::WithParamInterface<Scheme> {
protected:
    void SetUp() override
    {
        if (!heap::working())
            GTEST_SKIP() << "the allocation hook is not in use in this build; nothing to measure";
        FightControlsFixture::SetUp();
        world.input().setTouchScreen(GetParam().touch);
        world.input().setScreenSize(kScreen);
        std::string error;
        ASSERT_TRUE(font.bake(error)) << error;
        // A player past the first fights: the coach's prompts come and go as changes of text
        // (laid out anew), not in a steady frame.
        for (std::size_t lesson = 0; lesson < Coach::kLessons; ++lesson)
            Coach::learn(world.prefs(), static_cast<Coach::Lesson>(lesson));
        intoTheFight();
    }

    User_Stats& opponentStats()
    {
        LevelManager& roster = *LevelManager::level_Manager;
        return *LevelManager::at(roster.enemy, roster.enemyRand_1)->get<User_Stats>();
    }

    // The player's hand this frame, then the tick and the draw.
    void play(int frame)
    {
        for (User_Stats* s : {&player(), &opponentStats()})
            if (s->Health < kTopUpBelow)
                s->Health = 100.0f;
        Input& input = world.input();
        if (GetParam().touch) {
            const Rect stick = rectOf("JoystickArea");
            const glm::vec2 at = stick.center() + glm::vec2(stick.size().x * 0.5f * kStickPush, 0.0f);
            const float tremor = (frame / kTremorEvery) % 2 == 0 ? 0.0f : 1.0f;
            if (frame == 0)
                input.touchDown(kStickFinger, pixels(at));
            else if (frame % kTremorEvery == 0)
                input.touchMove(kStickFinger, pixels(at) + glm::vec2(tremor, 0.0f));
            // The other thumb taps PUNCH on the beat.
            const glm::vec2 punch = pixels(rectOf("PunchButton").center());
            if (frame % kStrikeEvery == 0)
                input.touchDown(kButtonFinger, punch);
            else if (frame % kStrikeEvery == 1)
                input.touchUp(kButtonFinger, punch);
        } else {
            if (frame == 0)
                input.pressKey(Key::Right);
            if (frame % kStrikeEvery == 0)
                input.pressKey(Key::J);
            else if (frame % kStrikeEvery == 1)
                input.releaseKey(Key::J);
        }
        world.tick(kFrame);
        draw();
    }

    void draw()
    {
        Camera* camera = Camera::active(world.scene());
        ASSERT_NE(camera, nullptr);
        scene3d.build(world.scene(), *camera, kScreen.x, kScreen.y);
        ui.clear();
        uiDrawer.canvases(world.scene(), ui);
    }

    static constexpr int kStickFinger = 4;
    static constexpr int kButtonFinger = 5;
    render::TextFont font;
    render::SceneDraw scene3d;
    render::UiDrawer uiDrawer{font};
    render::FlatBatch ui;
};

// A steady fight frame, tick and draw, takes nothing from the heap.
TEST_P(DrawnFightAllocationTest, ASteadyFrameAllocatesNothing)
{
    const auto settle = static_cast<int>(kSettleSeconds / kFrame);
    for (int i = 0; i < settle; ++i)
        play(i);
    ASSERT_FALSE(scene3d.drawnFigures().empty()) << "the fight's figures are not drawn";
    ASSERT_FALSE(ui.empty()) << "the fight's UI is not drawn";
    const float healthBefore = player().Health + opponentStats().Health;
    TickTally tally;
    for (int i = 0; i < kCountedFrames; ++i)
        tally.count(world, i, [&] { play(settle + i); });
    EXPECT_NE(player().Health + opponentStats().Health, healthBefore) << "nobody was hit: not a fight";
    EXPECT_GT(tally.steadyTicks(), kCountedFrames / 2);
    EXPECT_EQ(tally.total(), 0) << tally.describe();
}

INSTANTIATE_TEST_SUITE_P(Schemes, DrawnFightAllocationTest,
                         ::testing::Values(Scheme{"keyboard", false}, Scheme{"touch", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb::test
