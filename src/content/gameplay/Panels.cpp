#include "content/gameplay/Panels.hpp"

#include "content/LinkSettings.hpp"

#include "ambience/MusicMan.hpp"
#include "combo/ComboManager.hpp"
#include "content/gameplay/Sounds.hpp"
#include "content/gameplay/Widgets.hpp"
#include "fight/FKManage.hpp"
#include "fight/LeftAndroidController.hpp"
#include "menus/LevelSelection.hpp"
#include "menus/UI.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/PointerRelay.hpp"

#include <string>

namespace tb::gameplay {
namespace {

using namespace widgets;

// Sizes and places, reference units. Bars run along the top, controls under the thumbs.
constexpr glm::vec2 kBarSize{620.0f, 34.0f};
constexpr glm::vec2 kStaminaSize{520.0f, 20.0f};
constexpr glm::vec2 kPortraitSize{120.0f, 120.0f};
constexpr glm::vec2 kNameSize{520.0f, 44.0f};
constexpr glm::vec2 kFightButton{170.0f, 170.0f};
constexpr glm::vec2 kExchangeButton{140.0f, 140.0f};
constexpr glm::vec2 kPanelButton{360.0f, 96.0f};
constexpr glm::vec2 kJoystickArea{760.0f, 560.0f};
constexpr glm::vec2 kJoystickRing{300.0f, 300.0f};
constexpr glm::vec2 kJoystickKnob{130.0f, 130.0f};
constexpr glm::vec2 kJoystickRest{260.0f, 240.0f}; // centre of the stick at rest, from the area's corner
constexpr float kMaxStickDistance = 120.0f;
constexpr float kRingScale = 1.0f;
constexpr float kKnobScale = 1.0f;
constexpr glm::vec4 kInvisible{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kHealthColour{0.85f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 kGaugeColour{0.95f, 0.8f, 0.1f, 1.0f};
constexpr glm::vec4 kPortraitColour{0.8f, 0.8f, 0.85f, 1.0f};
constexpr glm::vec4 kStickColour{1.0f, 1.0f, 1.0f, 0.35f};
constexpr glm::vec4 kExchangeColour{0.95f, 0.55f, 0.05f, 1.0f};
constexpr glm::vec4 kFillColour{1.0f, 1.0f, 1.0f, 0.25f};
constexpr glm::vec4 kFadeColour{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kTitleSize = 72.0f;
constexpr float kTextSize = 40.0f;

constexpr float kMusicVolume = 0.6f;

// The four fight buttons: each calls its operation with 1 on press and 0 on release.
struct FightButton {
    const char* name;
    const char* label;
    const char* operation;
    glm::vec2 offset; // from the bottom-right corner
};
constexpr FightButton kFightButtons[] = {
    {"PunchButton", "PUNCH", "PunchFunc", {-150.0f, 230.0f}},
    {"KickButton", "KICK", "KickFunc", {-360.0f, 120.0f}},
    {"BlockButton", "BLOCK", "BlockFunc", {-150.0f, 440.0f}},
    {"DodgeButton", "DODGE", "DodgeFunc", {-370.0f, 340.0f}},
};

// A panel's buttons: label and the UI operation each one calls.
struct PanelButton {
    const char* name;
    const char* label;
    const char* operation;
};

class PanelBuilder {
public:
    explicit PanelBuilder(Stage& stage) : stage_(stage), scene_(stage.scene) {}

    void build()
    {
        Object& root = canvas(scene_, stage_.gameplay, "FightCanvas", 0);
        stage_.canvas = &root;

        Object& uiHolder = scene_.create("UI", stage_.gameplay);
        uiHolder.add<AudioSource>();
        ui_ = &uiHolder.add<UI>();
        Object& levelHolder = scene_.create("LevelSelection", stage_.gameplay);
        level_ = &levelHolder.add<LevelSelection>();

        gameScreen(root);
        controls(root);
        endOfRound(root);
        panels(root);
        audio(uiHolder);

        level_->levels = {*stage_.arena};
        level_->fade = panel(scene_, root, "Fade", kFadeColour);
        stage_.ui = ui_;
        stage_.levelSelection = level_;
    }

private:
    void gameScreen(Object& root)
    {
        FKManage& m = *stage_.match;
        Object& screen = fill(scene_, root, "GameScreen");
        m.GameScreenUI = screen;

        level_->p1 = image(scene_, screen, "PlayerPortrait", kTopLeft, {30.0f, -30.0f}, kPortraitSize, kPortraitColour);
        level_->E1 = image(scene_, screen, "EnemyPortrait", kTopRight, {-30.0f, -30.0f}, kPortraitSize, kPortraitColour);
        level_->E2 = image(scene_, screen, "SecondEnemyPortrait", kTopRight, {-30.0f, -170.0f}, kPortraitSize * 0.7f, kPortraitColour);
        // Touching the partner's portrait tags the partner in; it takes touches only during the
        // normal fight of a tag match.
        Image& partner = image(scene_, screen, "PartnerPortrait", kTopLeft, {30.0f, -170.0f}, kPortraitSize * 0.7f, kPortraitColour);
        partner.object().add<Button>().onClick(Ref<Behaviour>(*stage_.combo), "SecondPlayerCall");
        level_->p2 = partner;

        m.HealthBar = bar(scene_, screen, "HealthBar", kTopLeft, {170.0f, -40.0f}, kBarSize);
        m.StaminaBar = bar(scene_, screen, "StaminaBar", kTopLeft, {170.0f, -84.0f}, kStaminaSize);
        m.EnemyHBar = bar(scene_, screen, "EnemyHBar", kTopRight, {-170.0f, -40.0f}, kBarSize);
        m.EnemySBar = bar(scene_, screen, "EnemySBar", kTopRight, {-170.0f, -84.0f}, kStaminaSize);
        m.playerHealth = image(scene_, screen, "playerHealth", kTopLeft, {170.0f, -40.0f}, kBarSize, kHealthColour);
        m.enemyHealth = image(scene_, screen, "enemyHealth", kTopRight, {-170.0f, -40.0f}, kBarSize, kHealthColour);
        m.Player1NameUI = text(scene_, screen, "Player1NameUI", kTopLeft, {170.0f, -110.0f}, kNameSize, "", kTextSize * 0.7f);
        m.Player2NameUI = text(scene_, screen, "Player2NameUI", kTopRight, {-170.0f, -110.0f}, kNameSize, "", kTextSize * 0.7f);
        m.Player1NameUI2 = text(scene_, screen, "Player1NameUI2", kTopLeft, {170.0f, -150.0f}, kNameSize, "", kTextSize);
        m.Player2NameUI2 = text(scene_, screen, "Player2NameUI2", kTopRight, {-170.0f, -150.0f}, kNameSize, "", kTextSize);
        m.Player1NameBanner = text(scene_, screen, "Player1NameBanner", kBottomLeft, {40.0f, 560.0f}, kNameSize, "", kTextSize);
        m.Player2NameBanner = text(scene_, screen, "Player2NameBanner", kBottomRight, {-40.0f, 560.0f}, kNameSize, "", kTextSize);
        m.Timer = text(scene_, screen, "Timer", kTop, {0.0f, -30.0f}, {200.0f, 80.0f}, "", kTitleSize);

        Image& gauge = image(scene_, screen, "healthImage", kTop, {0.0f, -115.0f}, {90.0f, 90.0f}, kGaugeColour);
        gauge.fillMethod = Image::FillMethod::Radial;
        ui_->healthImage = gauge;

        Button& pause = button(scene_, screen, "PauseButton", kTop, {0.0f, -220.0f}, {90.0f, 90.0f}, "II");
        pause.onClick(Ref<Behaviour>(*ui_), "onPause");
    }

    void controls(Object& root)
    {
        FKManage& m = *stage_.match;
        ComboManager& cm = *stage_.combo;
        // The fight controls stay shown in both schemes (the knock-back pauses end only while
        // they are); the match manager hides the touch half in the keyboard scheme.
        Object& fightControls = fill(scene_, root, "FightControls");
        level_->mobileController = fightControls;
        level_->mobileControllerDummy = image(scene_, root, "FightControlsDummy", kBottomRight, {-40.0f, 40.0f}, {200.0f, 60.0f}, kPortraitColour).object();

        Object& touch = fill(scene_, fightControls, "TouchControls");
        m.MobileControlOBJ = touch;
        joystick(touch);
        const Ref<Behaviour> match(m);
        for (const FightButton& b : kFightButtons) {
            Button& pressed = button(scene_, touch, b.name, kBottomRight, b.offset, kFightButton, b.label);
            pressed.onPress(match, b.operation, 1);
            pressed.onRelease(match, b.operation, 0);
        }

        const Ref<Behaviour> combo(cm);
        Button& comboButton = button(scene_, fightControls, "ComboButton", kBottomRight, {-600.0f, 150.0f}, kExchangeButton, "COMBO", kExchangeColour);
        comboButton.onClick(combo, "OnComboClick", "Player");
        cm.playerComboButton = comboButton.object();
        cm.fillButton = image(scene_, comboButton.object(), "FillButton", kCentre, glm::vec2(0.0f), kExchangeButton, kFillColour).object();
        Button& hammer = button(scene_, fightControls, "HammerButton", kBottomRight, {-600.0f, 330.0f}, kExchangeButton, "HAMMER", kExchangeColour);
        hammer.onClick(combo, "HammerAttack", "Player");
        hammer.object().setActive(false); // shown at the hammer
        cm.hammerAttackButton = hammer.object();
        Button& object = button(scene_, fightControls, "ObjectButton", kBottomRight, {-780.0f, 150.0f}, kExchangeButton, "THROW", kExchangeColour);
        object.onClick(combo, "ChairTableAttack", "Player");
        cm.playerAttackButton = object.object();

        m.ControlSchemeOBJ = text(scene_, root, "KeyboardHints", kBottom, {0.0f, 20.0f}, {1400.0f, 50.0f},
                                  "ARROWS / WASD walk   J punch   K kick", kTextSize * 0.7f)
                                 .object();
    }

    void joystick(Object& touch)
    {
        // The area that takes the thumb; the ring and knob float under it.
        Image& area = image(scene_, touch, "JoystickArea", kBottomLeft, glm::vec2(0.0f), kJoystickArea, kInvisible, true);
        Object& stickArea = area.object();
        stickArea.add<PointerRelay>();
        LeftAndroidController& stick = stickArea.add<LeftAndroidController>();
        const glm::vec2 rest = kJoystickRest - kJoystickArea * 0.5f; // from the area's centre
        Object& ring = image(scene_, stickArea, "JoyStickBackground", kCentre, rest, kJoystickRing, kStickColour).object();
        Object& knob = image(scene_, stickArea, "JoyStick", kCentre, rest, kJoystickKnob, kStickColour).object();
        stick.JoyStickBackground = ring;
        stick.JoyStick = knob;
        stick.JoyStickB = rect(scene_, stickArea, "JoyStickRest", kCentre, rest, glm::vec2(1.0f));
        stick.joys = rect(scene_, stickArea, "KnobRest", kCentre, rest, glm::vec2(1.0f));
        stick.MaxStickDistance = kMaxStickDistance;
        stick.JoyStickBackgroundScaleFactor = kRingScale;
        stick.JoyStickScaleFactor = kKnobScale;
    }

    void endOfRound(Object& root)
    {
        FKManage& m = *stage_.match;
        Object& end = fill(scene_, root, "EndScreen");
        text(scene_, end, "KnockOut", kCentre, {0.0f, 200.0f}, {900.0f, 160.0f}, "K.O.", kTitleSize * 2.0f);
        m.EndScreenUI = end;
        ui_->Counter = text(scene_, root, "Counter", kCentre, glm::vec2(0.0f), {300.0f, 300.0f}, "", kTitleSize * 3.0f);
    }

    Object& modal(Object& root, const char* name, const char* title, std::initializer_list<PanelButton> buttons)
    {
        Object& p = panel(scene_, root, name);
        text(scene_, p, std::string(name) + " Title", kTop, {0.0f, -140.0f}, {1200.0f, 120.0f}, title, kTitleSize);
        const Ref<Behaviour> ui(*ui_);
        float y = 0.0f;
        for (const PanelButton& b : buttons) {
            button(scene_, p, b.name, kCentre, {0.0f, 60.0f - y}, kPanelButton, b.label).onClick(ui, b.operation);
            y += kPanelButton.y + 24.0f;
        }
        return p;
    }

    void panels(Object& root)
    {
        ui_->pausePanel = modal(root, "PausePanel", "PAUSED",
                                {{"ResumeButton", "RESUME", "onResume"},
                                 {"RestartButton", "RESTART", "onRestart"},
                                 {"HomeButton", "HOME", "onHome"},
                                 {"ModesButton", "MODES", "Modes"}});
        Object& win = modal(root, "WinPanel", "YOU WIN",
                            {{"NextButton", "NEXT", "OnNext"},
                             {"RestartButton", "RESTART", "onRestart"},
                             {"HomeButton", "HOME", "onHome"}});
        ui_->winPanel = win;
        ui_->totalRewardOfLevel = text(scene_, win, "totalRewardOfLevel", kTop, {-260.0f, -270.0f}, {400.0f, 70.0f}, "", kTextSize);
        ui_->totalCoins = text(scene_, win, "totalCoins", kTop, {260.0f, -270.0f}, {400.0f, 70.0f}, "", kTextSize);
        ui_->totalScore = text(scene_, win, "totalScore", kBottom, {-260.0f, 60.0f}, {400.0f, 60.0f}, "", kTextSize);
        ui_->targetTxt = text(scene_, win, "targetTxt", kBottom, {260.0f, 60.0f}, {400.0f, 60.0f}, "", kTextSize);
        ui_->failPanel = modal(root, "FailPanel", "YOU LOSE",
                               {{"RestartButton", "RESTART", "onRestart"},
                                {"HomeButton", "HOME", "onHome"},
                                {"ModesButton", "MODES", "Modes"}});
        ui_->ratePanel = modal(root, "RatePanel", "ENJOYING TURNBUCKLE?",
                               {{"RateButton", "RATE", "onClickRate"},
                                {"FiveStarsButton", "5 STARS", "onClickRate_5"},
                                {"FourStarsButton", "4 STARS", "onClickRate_4"},
                                {"LaterButton", "LATER", "onClickLater"},
                                {"NotNowButton", "NOT NOW", "onClickLater_2"},
                                {"NeverButton", "MAYBE NEXT TIME", "onClickLater_3"}});
    }

    void audio(Object& uiHolder)
    {
        const FightSounds& sounds = fightSounds();
        ui_->counterSound = {sounds.counter};
        ui_->storePageAddress = std::string(kGameLinks.storePage);

        Object& music = scene_.create("FightMusic", &uiHolder);
        AudioSource& theme = music.add<AudioSource>();
        theme.loop = true;
        theme.volume = kMusicVolume;
        MusicMan& player = music.add<MusicMan>();
        player.MusicList = sounds.fightMusic;
        ui_->music = music;
        Object& effects = scene_.create("FightSound", &uiHolder);
        effects.add<AudioSource>();
        ui_->sound = effects;
    }

    Stage& stage_;
    Scene& scene_;
    UI* ui_ = nullptr;
    LevelSelection* level_ = nullptr;
};

} // namespace

void buildPanels(Stage& stage) { PanelBuilder(stage).build(); }

} // namespace tb::gameplay
