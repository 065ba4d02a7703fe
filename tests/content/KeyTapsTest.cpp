// A key that goes down and up between two frames (a short tap, or the browser's back) is one
// press: the fight's actions and its bound buttons each act once, as they do for a key held
// for a few frames.

#include "FightControlsFixture.hpp"

#include "combo/ComboManager.hpp"

#include <functional>

namespace tb::test {
namespace {

// The keyboard's scheme: the fighter takes the keys, the exchange buttons show with their keys.
class KeyTapsTest : public FightControlsFixture {
protected:
    void SetUp() override
    {
        FightControlsFixture::SetUp();
        world.input().setTouchScreen(false);
    }
};

TEST_F(KeyTapsTest, AKeyTappedWithinOneFrameActsOnce)
{
    struct Case {
        const char* what;
        Key key;
        // The player's record or screen state that a press raises, read every frame.
        std::function<bool()> raised;
    };
    const Case cases[] = {
        {"J punches", Key::J, [this] { return player().Punch; }},
        {"K kicks", Key::K, [this] { return player().Kick; }},
        {"L blocks", Key::L, [this] { return player().Block; }},
        {"Space dodges", Key::Space, [this] { return player().Dodge; }},
        {"U starts a combo", Key::U,
         [] { return LevelManager::level_Manager->doubles.holds(Exchange::Combo); }},
        {"P pauses", Key::P, [this] { return shown("PausePanel"); }},
        {"Escape pauses", Key::Escape, [this] { return shown("PausePanel"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        intoAFreshFight();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(c.raised()) << "raised untouched";

        int rises = 0;
        bool before = false;
        afterEachFrame = [&] {
            const bool now = c.raised();
            rises += now && !before ? 1 : 0;
            before = now;
        };
        world.input().pressKey(c.key);
        world.input().releaseKey(c.key);
        advance(1.0);
        afterEachFrame = nullptr;
        EXPECT_EQ(rises, 1);
    }
}

} // namespace
} // namespace tb::test
