/*
 * Checks the difficulty values a fight starts with against a table of modes and levels. A look-up
 * stores mode and level, creates the component with recognisable editor values and runs one frame,
 * in which the start step replaces those the table covers. Each row then tells replaced values
 * from kept ones. Two further tests cover which instance stays registered and that later
 * preference changes have no effect.
 */
#include "support/WorldFixture.hpp"

#include "fight/HealthManagerAccordingLevel.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

#include <optional>

namespace tb::test {
namespace {

// The editor values a scene gives; every row checks which of them the table replaced.
constexpr float kEditorDelay = 9.5f;
// None of these editor values occurs in a table row, so a field that still holds one was left
// alone, and any other value came from the table.
constexpr float kEditorCombo = 9.25f;
constexpr float kEditorHammer = 9.75f;
constexpr int kEditorCoins = 999;

class DifficultyTest : public WorldFixture {
protected:
    void SetUp() override { HealthManagerAccordingLevel::h_Instance.reset(); }

    // The fields are written after add() and before the frame: the start step runs in that frame
    // and overwrites them. The returned reference holds until the object is destroyed.
    HealthManagerAccordingLevel& lookUp(int mode, int level)
    {
        world.prefs().setInt(keys::Mode, mode);
        if (const auto* k = modes::keysOf(mode))
            world.prefs().setInt(k->levelNumber, level);
        auto& h = make("Difficulty").add<HealthManagerAccordingLevel>();
        h.delayTime = kEditorDelay;
        h.comboPowerLess = kEditorCombo;
        h.hammerPowerLess = kEditorHammer;
        h.chairPowerLess = 1.0f; // always replaced by 5 at start
        h.coins = kEditorCoins;
        frames(1);
        return h;
    }
};

// An empty value means the editor's value stays, except for chair, where it means 5. Mode 1 level
// 0 thus keeps 9.75 for the hammer and gets 5 for the chair.
struct Row {
    int mode;
    int level;
    std::optional<float> delay, combo, hammer, chair;
    std::optional<int> coins;
};
constexpr std::nullopt_t editor = std::nullopt;

TEST_F(DifficultyTest, EveryRowOfEveryMode)
{
    const Row rows[] = {
        {1, 0, 3.0f, 8, editor, editor, 100}, {1, 1, 2.8f, 8, editor, editor, 100},
        {1, 2, 2.7f, 7, editor, editor, 120}, {1, 3, 2.6f, 7, editor, editor, 130},
        {1, 4, 2.5f, 6, 8, 8, 150},           {1, 5, 2.3f, 5, 8, 8, 150},
        {1, 6, editor, editor, editor, editor, editor}, {1, 7, editor, editor, editor, editor, editor},
        {1, 8, editor, editor, editor, editor, editor}, {1, 9, editor, editor, editor, editor, editor},
        {2, 0, 2.0f, 6, 7, 7, 100},           {2, 1, 1.5f, 5.5f, 6.5f, 6.5f, 150},
        {2, 2, 1.2f, 5, 6, 6, 150},           {2, 3, 1.0f, 5, 5.5f, 5.5f, 160},
        {2, 4, 1.0f, 5, 5.5f, 5.5f, 170},     {2, 5, 0.9f, 5, 5, 5, 180},
        {2, 6, 0.9f, 4.5f, 4.5f, 4.5f, 170},  {2, 7, 1.0f, 4, 4, 4, 100},
        {2, 8, 1.0f, 4, 4, 4, 170},           {2, 9, 1.0f, 3.7f, 3.7f, 3.7f, 160},
        {3, 0, 0.8f, 4, 4, 4, 150},           {3, 1, 0.7f, 4, 4, 4, 150},
        {3, 2, 1.0f, 3.5f, 3.5f, 3.5f, 160},  {3, 3, 0.9f, 3.25f, 3.25f, 3.25f, 200},
        {3, 4, 0.9f, 3, 3, 3, 200},           {3, 5, 0.8f, 2.7f, 2.7f, 2.7f, 300},
        {3, 6, 0.9f, 2.4f, 2.4f, 2.4f, 300},  {3, 7, 0.5f, 2.4f, 2.4f, 2.4f, 300},
        {3, 8, 0.5f, 2, 2, 2, 300},           {3, 9, 0.7f, 2, 2, 2, 300},
        // No table: a mode never chosen, a mode out of range, a level beyond the table.
        {0, 0, editor, editor, editor, editor, editor},
        {4, 0, editor, editor, editor, editor, editor},
        {2, 10, editor, editor, editor, editor, editor},
        {3, -1, editor, editor, editor, editor, editor},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " level " << r.level);
        // The first instance stays registered, so the previous row's registration is cleared
        // before a new one is made.
        HealthManagerAccordingLevel::h_Instance.reset();
        auto& h = lookUp(r.mode, r.level);
        EXPECT_FLOAT_EQ(h.delayTime, r.delay.value_or(kEditorDelay));
        EXPECT_FLOAT_EQ(h.comboPowerLess, r.combo.value_or(kEditorCombo));
        EXPECT_FLOAT_EQ(h.hammerPowerLess, r.hammer.value_or(kEditorHammer));
        EXPECT_FLOAT_EQ(h.chairPowerLess, r.chair.value_or(5.0f));
        EXPECT_EQ(h.coins, r.coins.value_or(kEditorCoins));
        h.object().destroy();
        frames(1);
    }
}

TEST_F(DifficultyTest, TheFirstInstanceStaysRegistered)
{
    auto& first = lookUp(1, 0);
    auto& second = make("Second").add<HealthManagerAccordingLevel>();
    frames(1);
    EXPECT_EQ(HealthManagerAccordingLevel::h_Instance.get(), &first);
    EXPECT_NE(&first, &second);
}

// Level 9 of mode 2 would give 3.7; the 6 of level 0 still standing shows that the preferences are
// not read again.
TEST_F(DifficultyTest, ValuesAreFixedForTheScene)
{
    auto& h = lookUp(2, 0);
    world.prefs().setInt(keys::M_LevelNumber, 9);
    frames(5);
    EXPECT_FLOAT_EQ(h.comboPowerLess, 6.0f);
}

} // namespace
} // namespace tb::test
