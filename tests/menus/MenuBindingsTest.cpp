/*
 * Checks the link between the names used in scene content and the operations the menu behaviours
 * declare. The first test binds a table of names to one button without running a frame, so the
 * behaviours need no references. The second sends a real touch through canvas and button to the
 * main menu and follows it to the next scene.
 */
#include "MenuFixture.hpp"

#include "menus/CharacterSelection.hpp"
#include "menus/Levels.hpp"
#include "menus/MainMenu.hpp"
#include "menus/MainMenus.hpp"
#include "menus/ModeSelection.hpp"
#include "menus/PrivacyPolicy.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "state/Keys.hpp"

namespace tb::test {
namespace {

class MenuBindingsTest : public MenuFixture {};

// The names the scenes' buttons and delayed calls use, with the argument each takes: a name
// the behaviour does not declare is a content error, which fails the test.
TEST_F(MenuBindingsTest, EveryNameTheScenesUseIsDeclared)
{
    // One button call: the behaviour, the operation's name and its argument. An empty argument
    // stands for an operation that takes none. SelectedLevel is the one in the table that gets a
    // number.
    struct Binding {
        Behaviour* target;
        const char* operation;
        CallArg arg;
    };
    Object& holder = make("Menus");
    Behaviour& mainMenus = holder.add<MainMenus>();
    Behaviour& wrestlers = holder.add<CharacterSelection>();
    Behaviour& modes = holder.add<ModeSelection>();
    Behaviour& levels = holder.add<Levels>();
    Behaviour& privacy = holder.add<PrivacyPolicy>();
    Behaviour& loading = holder.add<MainMenu>();
    const Binding bindings[] = {
        {&mainMenus, "Play", {}},          {&mainMenus, "Car_Selecion", {}}, {&mainMenus, "ModeSelecion", {}},
        {&mainMenus, "GetCoins", {}},      {&mainMenus, "OnSetting", {}},    {&mainMenus, "SettingBack", {}},
        {&mainMenus, "MusicOn", {}},       {&mainMenus, "MusicOff", {}},     {&mainMenus, "SoundOn", {}},
        {&mainMenus, "SoundOff", {}},      {&mainMenus, "onClickExit", {}},  {&mainMenus, "onClickYes", {}},
        {&mainMenus, "onClickNo", {}},     {&mainMenus, "RateUs", {}},       {&mainMenus, "MoreGames", {}},
        {&mainMenus, "Privacy", {}},       {&mainMenus, "Share", {}},        {&wrestlers, "OnClickLeft", {}},
        {&wrestlers, "OnClickRight", {}},  {&wrestlers, "OnBuyChar", {}},    {&wrestlers, "OnSelect", {}},
        {&wrestlers, "GetCoins", {}},      {&wrestlers, "Back", {}},         {&modes, "Easy", {}},
        {&modes, "Medium", {}},            {&modes, "Hard", {}},             {&modes, "Back", {}},
        {&levels, "EasyMode", {}},         {&levels, "MediumMode", {}},      {&levels, "HardMode", {}},
        {&levels, "SelectedLevel", 4},     {&levels, "Play", {}},            {&levels, "Back", {}},
        {&privacy, "onclickAgree", {}},
    };
    Button& button = make("Button").add<Button>();
    for (const Binding& b : bindings)
        button.onClick(Ref<Behaviour>(b.target), b.operation, b.arg);
    // Each binding adds one call to the button, so a smaller count would mean that a binding was
    // dropped.
    EXPECT_EQ(button.clickCalls().size(), std::size(bindings));
    // LoadNext is started as a delayed call rather than by a button, so its name is looked up
    // directly.
    EXPECT_NE(loading.resolve("LoadNext"), nullptr);
}

// A touch on the main menu's Play button reaches the menu through the event system.
TEST_F(MenuBindingsTest, TappingPlayOnTheMainMenu)
{
    addRemainingScenes();
    Object& canvas = make("Canvas");
    canvas.add<Canvas>();
    Object& root = make("Main Menu", &canvas);
    auto& menu = root.add<MainMenus>();
    menu.exitPanel = Ref<Object>(make("Exit Panel"));
    menu.settingPanel = Ref<Object>(make("Setting Panel"));
    Object& play = make("Play", &canvas);
    auto& rect = play.add<RectTransform>();
    // Anchored to the centre of the canvas, the button lies around (960, 540) on a 1920 by 1080
    // screen, which is where the touch lands.
    rect.anchorMin = rect.anchorMax = glm::vec2(0.5f);
    rect.sizeDelta = {300.0f, 120.0f};
    play.add<Image>();
    play.add<Button>().onClick(Ref<Behaviour>(menu), "Play");
    frames(1);

    // Finger 3 rather than 0, so the tap cannot depend on being the first finger. Press and
    // release are in separate frames because a click needs both.
    world.input().touchDown(3, {960.0f, 540.0f});
    frames(1);
    world.input().touchUp(3, {960.0f, 540.0f});
    frames(1);
    // The advertisement is counted in the frame of the release, while the requested scene shows
    // one frame later.
    EXPECT_EQ(ads.interstitials(), 1);
    frames(1);
    EXPECT_EQ(sceneName(), scenes::CharacterSelection);
}

} // namespace
} // namespace tb::test
