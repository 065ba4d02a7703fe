#ifdef TB_HAVE_SDL_KEYS

#include "app/desktop/SdlKeys.hpp"
#include "platform/input/Input.hpp"
#include "state/KeyBindings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string_view>

namespace tb::test {
namespace {

using desktop::keyOf;
using Action = KeyBindings::Action;

// Presses what the desktop reports for a pad button and says whether `button` went down.
bool padReaches(Input& input, SDL_GameControllerButton pad, std::string_view button)
{
    const std::optional<Key> k = keyOf(pad);
    if (!k)
        return false;
    input.pressKey(*k);
    input.beginFrame();
    const bool reached = input.getButtonDown(button);
    input.releaseKey(*k);
    input.beginFrame();
    return reached;
}

// The pad's buttons are keys of their own, so they work the standard actions and remap apart
// from the keyboard; the back button stays the back key.
TEST(SdlKeys, ThePadButtonsWorkTheirActionsAndRemap)
{
    struct Case {
        SDL_GameControllerButton pad;
        const char* action;
    };
    const Case standard[] = {
        {SDL_CONTROLLER_BUTTON_A, "Punch"},          {SDL_CONTROLLER_BUTTON_B, "Kick"},
        {SDL_CONTROLLER_BUTTON_X, "Block"},          {SDL_CONTROLLER_BUTTON_Y, "Dodge"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Combo"}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Throw"},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Hammer"}, {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Partner"},
        {SDL_CONTROLLER_BUTTON_START, "Pause"},      {SDL_CONTROLLER_BUTTON_BACK, "Pause"},
    };
    Input input;
    KeyBindings::defaults().apply(input);
    for (const Case& c : standard)
        EXPECT_TRUE(padReaches(input, c.pad, c.action)) << c.action;
    EXPECT_EQ(keyOf(SDL_CONTROLLER_BUTTON_BACK), Key::Escape);

    // Block on A: punch takes X, and the keyboard keeps its keys.
    KeyBindings mine = KeyBindings::defaults();
    ASSERT_TRUE(mine.bind(Action::Block, KeyBindings::kPadSlot, *keyOf(SDL_CONTROLLER_BUTTON_A)));
    ASSERT_TRUE(mine.bind(Action::Kick, KeyBindings::kPadSlot, *desktop::triggerKeyOf(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
    mine.apply(input);
    EXPECT_TRUE(padReaches(input, SDL_CONTROLLER_BUTTON_A, "Block"));
    EXPECT_FALSE(padReaches(input, SDL_CONTROLLER_BUTTON_A, "Punch"));
    EXPECT_TRUE(padReaches(input, SDL_CONTROLLER_BUTTON_X, "Punch"));
    EXPECT_FALSE(padReaches(input, SDL_CONTROLLER_BUTTON_B, "Kick")) << "B was given up for the trigger";
    input.pressKey(Key::PadRightTrigger);
    input.beginFrame();
    EXPECT_TRUE(input.getButtonDown("Kick"));
    input.releaseKey(Key::PadRightTrigger);
    input.pressKey(*keyOf(SDLK_j));
    input.beginFrame();
    EXPECT_TRUE(input.getButtonDown("Punch")) << "J still punches";

    // The dpad walks, and remaps like the keys.
    input.releaseKey(Key::J);
    input.pressKey(*keyOf(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    input.beginFrame();
    EXPECT_EQ(input.getAxis("Horizontal"), 1.0f);
}

// Every key the desktop reports is a key of its own, so any can be bound without taking
// another's place; the keypad's Enter is Enter.
TEST(SdlKeys, EveryReportedKeyIsDistinct)
{
    std::set<Key> seen;
    for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k) {
        const std::optional<Key> key = keyOf(k);
        ASSERT_TRUE(key) << SDL_GetKeyName(k);
        EXPECT_TRUE(seen.insert(*key).second) << SDL_GetKeyName(k);
    }
    for (SDL_Keycode k : {SDLK_0, SDLK_9, SDLK_F1, SDLK_F12, SDLK_LSHIFT, SDLK_SEMICOLON, SDLK_KP_5, SDLK_TAB}) {
        const std::optional<Key> key = keyOf(k);
        ASSERT_TRUE(key) << SDL_GetKeyName(k);
        EXPECT_TRUE(seen.insert(*key).second) << SDL_GetKeyName(k);
        EXPECT_FALSE(isGamepadButton(*key));
    }
    EXPECT_EQ(keyOf(SDLK_KP_ENTER), Key::Enter);
    EXPECT_EQ(keyOf(SDLK_CAPSLOCK), std::nullopt);
}

} // namespace
} // namespace tb::test

#endif
