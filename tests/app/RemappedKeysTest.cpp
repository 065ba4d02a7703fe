// The built-in player on a keyboard whose keys the player moved: it types the keys bound to
// each action, so a saved game with its own keys still plays a match to its end headless.

#include "autoplay/Bot.hpp"
#include "autoplay/GameView.hpp"
#include "autoplay/InputPort.hpp"
#include "content/Build.hpp"
#include "platform/World.hpp"
#include "state/KeyBindings.hpp"
#include "state/SceneNames.hpp"

#include <gtest/gtest.h>

namespace tb::test {
namespace {

TEST(RemappedKeys, TheBuiltInPlayerWinsWithThePlayersOwnKeys)
{
    using Action = KeyBindings::Action;
    World world;
    world.random().reseed(3);
    world.input().setTouchScreen(false);
    // Every standard keyboard key of the fight moved elsewhere.
    KeyBindings mine = KeyBindings::defaults();
    struct Moved {
        Action action;
        std::size_t slot;
        Key key;
    };
    const Moved moved[] = {
        {Action::Punch, 0, Key::F},   {Action::Kick, 0, Key::G},    {Action::Block, 0, Key::R},
        {Action::Combo, 0, Key::Digit1}, {Action::Throw, 0, Key::Digit2}, {Action::Hammer, 0, Key::Digit3},
        {Action::Partner, 0, Key::Digit4}, {Action::Left, 0, Key::Z}, {Action::Left, 1, Key::Numpad4},
        {Action::Right, 0, Key::C},   {Action::Right, 1, Key::Numpad6}, {Action::Up, 0, Key::E},
        {Action::Up, 1, Key::Numpad8}, {Action::Down, 0, Key::X},   {Action::Down, 1, Key::Numpad2},
    };
    for (const Moved& m : moved)
        ASSERT_TRUE(mine.bind(m.action, m.slot, m.key));
    mine.save(world.prefs());

    autoplay::InputPort port(world.input());
    autoplay::Bot bot(world, port, autoplay::Bot::Goal{1, 1, 0, false}, 3, [](const std::string&) {});
    addBuild(world);
    world.loadScene(scenes::SplashBuildIndex);
    autoplay::FightView v;
    constexpr int kFrameCap = 60 * 60 * 10; // ten minutes of play
    for (int frame = 0; frame < kFrameCap && !v.winShown() && !v.failShown(); ++frame) {
        bot.beforeTick();
        world.tick(1.0 / 60.0);
        v = autoplay::viewFight(world);
    }
    EXPECT_TRUE(v.winShown()) << (v.failShown() ? "the match was lost" : "the match never ended");
}

} // namespace
} // namespace tb::test
