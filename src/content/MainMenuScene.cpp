/*
 * Builds the main menu: a canvas of buttons, the settings and exit dialogs, and the MainMenus
 * component that answers most of the presses. A button is tied to its target by an operation name
 * given as a string, so renaming an operation means changing it here as well. The controls editor
 * and the 3D detail switch take their own buttons' presses instead. Both dialogs start hidden, and
 * the component receives its panels, texts, sounds and link addresses in the last lines, once the
 * widgets exist.
 */
#include "content/MainMenuScene.hpp"

#include "content/ControlsScreen.hpp"
#include "content/LinkSettings.hpp"
#include "content/RenderScaleSwitch.hpp"
#include "content/UiKit.hpp"
#include "menus/ControlsEditor.hpp"
#include "menus/MainMenus.hpp"
#include "menus/ServiceMessage.hpp"
#include "menus/SettingSwitch.hpp"
#include "state/Keys.hpp"

namespace tb {
namespace {

const glm::vec2 kCornerButton{240.0f, 100.0f};
const glm::vec2 kPlaySize{560.0f, 180.0f};
const glm::vec2 kSecondarySize{420.0f, 120.0f};
const glm::vec2 kCoinBox{380.0f, 100.0f};
const glm::vec2 kSettingsSize{960.0f, 640.0f};
const glm::vec2 kExitSize{900.0f, 480.0f};
const glm::vec2 kSwitchSize{200.0f, 100.0f};
const glm::vec4 kSwitchIdle{0.20f, 0.22f, 0.28f, 1.0f}; // the side of a switch not chosen: dim
const glm::vec2 kDialogButton{300.0f, 110.0f};
constexpr float kEdge = 40.0f; // reference units from the screen's edges
constexpr float kControlsButtonLeft = 320.0f; // the settings' CONTROLS, left of CLOSE, and 3D detail right of it

} // namespace

// The game's own links are the default; the overload below takes the addresses from its caller.
void buildMainMenu(Scene& scene) { buildMainMenu(scene, kGameLinks); }

// The addresses are copied into the component's strings at the end, so the text behind `links`
// need not outlive this call.
void buildMainMenu(Scene& scene, const LinkSettings& links)
{
    using namespace ui;
    Kit kit(scene);

    Object& root = scene.create("Main Menu Root");
    auto& menu = root.add<MainMenus>();
    const MenuAudio audio = menuAudio(scene);
    // Set before the first button is made, so that the kit already has the click sound for all of
    // them.
    kit.setClick(&audio.click);

    Object& canvas = kit.canvas("Menu Canvas");
    kit.panel(canvas, "Backdrop", fill(), colour::Night);
    kit.picture(canvas, "Arena", fill(), "menu_arena", glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
    kit.text(canvas, "Title", at(anchor::Top, {0.0f, -60.0f}, {900.0f, 170.0f}), "TURNBUCKLE", font::Title * 1.3f,
             TextAlignment::MiddleCenter, colour::Gold);

    // Top corners: leave on the left, the purse on the right.
    // Back on the menu itself asks whether to leave.
    kit.backKey(kit.button(canvas, "Exit", at(anchor::TopLeft, {kEdge, -kEdge}, kCornerButton), "EXIT", menu,
                           "onClickExit", {}, colour::Steel));
    // Inside the 380 units of the purse the icon takes 16 to 86 and the number 100 to 360, set
    // against the right so that a longer amount grows towards the icon.
    Image& purse = kit.panel(canvas, "Purse", at(anchor::TopRight, {-kEdge, -kEdge}, kCoinBox), colour::Canvas);
    kit.picture(purse.object(), "Coin Icon", at(anchor::Left, {16.0f, 0.0f}, {70.0f, 70.0f}), "coin", colour::Gold);
    Text& coins = kit.text(purse.object(), "Coin Text", at(anchor::Right, {-20.0f, 0.0f}, {260.0f, 80.0f}), " 0",
                           font::Heading, TextAlignment::MiddleRight, colour::Gold);
    // Hangs 16 below the purse: 40 + 100 + 16 puts its top 156 under the screen's edge.
    kit.button(canvas, "Free Coins", at(anchor::TopRight, {-kEdge, -kEdge - kCoinBox.y - 16.0f}, kCoinBox),
               "+500 FREE", menu, "GetCoins", {}, colour::Gold);

    // The middle: into the ring.
    kit.button(canvas, "Play", centred({0.0f, 40.0f}, kPlaySize), "PLAY", menu, "Play");
    // This button and the next are 420 wide with middles at -230 and 230, which leaves 40 between
    // them.
    kit.button(canvas, "Wrestlers", centred({-230.0f, -150.0f}, kSecondarySize), "WRESTLERS", menu, "Car_Selecion",
               {}, colour::Steel);
    kit.button(canvas, "Modes", centred({230.0f, -150.0f}, kSecondarySize), "MODES", menu, "ModeSelecion", {},
               colour::Steel);

    // Bottom corners: settings and privacy on the left, the outside links on the right.
    kit.button(canvas, "Settings", at(anchor::BottomLeft, {kEdge, kEdge}, kCornerButton), "SETTINGS", menu,
               "OnSetting", {}, colour::Steel);
    kit.button(canvas, "Privacy", at(anchor::BottomLeft, {kEdge + kCornerButton.x + 24.0f, kEdge}, kCornerButton),
               "PRIVACY", menu, "Privacy", {}, colour::Steel);
    kit.button(canvas, "Share", at(anchor::BottomRight, {-kEdge, kEdge}, kCornerButton), "SHARE", menu, "Share", {},
               colour::Steel);
    kit.button(canvas, "More Games", at(anchor::BottomRight, {-kEdge - kCornerButton.x - 24.0f, kEdge}, kCornerButton),
               "MORE GAMES", menu, "MoreGames", {}, colour::Steel);
    // Third from the right, so it steps over two buttons and two gaps: 40 + 2 * (240 + 24) = 568
    // from the edge.
    kit.button(canvas, "Rate Us",
               at(anchor::BottomRight, {-kEdge - 2.0f * (kCornerButton.x + 24.0f), kEdge}, kCornerButton), "RATE US",
               menu, "RateUs", {}, colour::Steel);

    // The settings: music, sound and the fight's coach, each on or off.
    const Kit::Dialog settings = kit.dialog(canvas, "Setting Panel", kSettingsSize);
    // The veil is what gets shown and hidden, while the contents go into the box; the menu is
    // therefore given the veil below.
    settings.veil.setActive(false);
    kit.text(settings.box, "Settings Title", at(anchor::Top, {0.0f, -40.0f}, {800.0f, 90.0f}), "SETTINGS",
             font::Heading, TextAlignment::MiddleCenter, colour::Gold);
    struct Switch {
        const char* label;
        float y;
        const char* on;
        const char* off;
        std::string_view key;
        // Left out of the Music and Sound rows, which take false; Coach alone sets it.
        bool onUnlessOff = false;
    };
    // The rows are 115 apart and a switch is 100 high, so 15 stays free between them. The lowest
    // ends 20 above the dialog's bottom buttons, so a fourth row needs a taller box.
    const Switch switches[] = {{"Music", 130.0f, "MusicOn", "MusicOff", keys::Music},
                               {"Sound", 15.0f, "SoundOn", "SoundOff", keys::Sound},
                               {"Coach", -100.0f, "CoachOn", "CoachOff", keys::Coach, true}};
    for (const Switch& s : switches) {
        const std::string label = s.label;
        kit.text(settings.box, label + " Label", centred({-260.0f, s.y}, {300.0f, 90.0f}), label, font::Heading,
                 TextAlignment::MiddleLeft);
        Button& on = kit.button(settings.box, label + " On", centred({70.0f, s.y}, kSwitchSize), "ON", menu, s.on);
        Button& off = kit.button(settings.box, label + " Off", centred({300.0f, s.y}, kSwitchSize), "OFF", menu, s.off);
        // One component serves the pair: it sits on the ON button but holds both faces, so that it
        // can light the chosen side and dim the other. ON and OFF are separate operations, not one
        // toggle.
        auto& look = on.object().add<SettingSwitch>();
        look.key = std::string(s.key);
        look.onUnlessOff = s.onUnlessOff;
        look.onFace = Ref<Image>(*on.object().get<Image>());
        look.offFace = Ref<Image>(*off.object().get<Image>());
        look.onColour = colour::Green;
        look.offColour = colour::Rope;
        look.idleColour = kSwitchIdle;
    }
    // The back key is tied to CLOSE here, so it does the same as a press on that button.
    kit.backKey(kit.button(settings.box, "Settings Close", at(anchor::Bottom, {0.0f, 40.0f}, kDialogButton), "CLOSE",
                           menu, "SettingBack", {}, colour::Steel));
    // The fight's controls, arranged over a still of the ring.
    ControlsEditor& controls = buildControlsScreen(scene, nullptr, ControlsBackdrop::RingStill, &audio.click);
    // Goes straight to the editor, not through the menu, so the editor must be built first. With
    // 300-wide buttons at -320, 0 and 320, the row has gaps of 20 and ends 10 inside the box.
    kit.button(settings.box, "Settings Controls", at(anchor::Bottom, {-kControlsButtonLeft, 40.0f}, kDialogButton),
               "CONTROLS", controls, "Open", {}, colour::Steel);
    // How finely the 3D is drawn, for phones that cannot keep up.
    auto& detail = settings.box.add<RenderScaleSwitch>();
    Button& detailButton = kit.button(settings.box, "Settings Detail", at(anchor::Bottom, {kControlsButtonLeft, 40.0f}, kDialogButton),
                                      "3D: AUTO", detail, "Next", {}, colour::Steel);
    // The switch needs the caption to show the current choice. It is taken as the button's first
    // child, so nothing may be put ahead of it there.
    detail.caption = Ref<Text>(*detailButton.object().transform().children().front()->get<Text>());

    // Leaving the game.
    const Kit::Dialog exit = kit.dialog(canvas, "Exit Panel", kExitSize);
    exit.veil.setActive(false);
    kit.text(exit.box, "Exit Question", centred({0.0f, 90.0f}, {800.0f, 120.0f}), "Leave the ring?", font::Heading);
    kit.button(exit.box, "Yes", centred({-180.0f, -110.0f}, kDialogButton), "YES", menu, "onClickYes");
    // Back answers NO, so that the key that raises the question on the menu cannot also confirm
    // leaving.
    kit.backKey(kit.button(exit.box, "No", centred({180.0f, -110.0f}, kDialogButton), "NO", menu, "onClickNo", {},
                           colour::Steel));

    menu.exitPanel = Ref<Object>(exit.veil);
    menu.settingPanel = Ref<Object>(settings.veil);
    menu.music = Ref<Object>(audio.music);
    menu.sound = Ref<Object>(audio.sound);
    menu.coin = Ref<Text>(coins);
    menu.message = Ref<ServiceMessage>(kit.serviceMessage());
    menu.storePageAddress = std::string(links.storePage);
    menu.developerPageAddress = std::string(links.developerPage);
    menu.privacyPageAddress = std::string(links.privacyPage);
    menu.sharePageAddress = std::string(links.sharePage);
}

} // namespace tb
