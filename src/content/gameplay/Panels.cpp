#include "content/gameplay/Panels.hpp"

#include "ambience/MusicMan.hpp"
#include "ambience/ShownWith.hpp"
#include "combo/ComboManager.hpp"
#include "content/ClickSound.hpp"
#include "content/ControlsScreen.hpp"
#include "content/LinkSettings.hpp"
#include "content/MirrorCostume.hpp"
#include "content/Sounds.hpp"
#include "content/Roster.hpp"
#include "content/UiKit.hpp"
#include "content/gameplay/ControlFaces.hpp"
#include "content/gameplay/Sounds.hpp"
#include "content/gameplay/Widgets.hpp"
#include "fight/CameraRig.hpp"
#include "fight/Coach.hpp"
#include "fight/FKManage.hpp"
#include "fight/FightCue.hpp"
#include "fight/FightEvents.hpp"
#include "fight/FightKeys.hpp"
#include "fight/TouchLayout.hpp"
#include "fight/LeftAndroidController.hpp"
#include "fight/LevelSelection.hpp"
#include "fight/UI.hpp"
#include "menus/ControlsEditor.hpp"
#include "menus/KeysEditor.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/ButtonKeys.hpp"
#include "platform/ui/PointerRelay.hpp"
#include "platform/ui/Slider.hpp"
#include "state/LevelManager.hpp"
#include "weapons/PropFinder.hpp"

#include <algorithm>
#include <utility>

#include <string>
#include <string_view>
#include <tuple>

namespace tb::gameplay {
namespace {

using namespace widgets;
using namespace controlPlaces;

// Sizes and places, reference units. The bars and portraits run along the top corners with
// the clock between them; the stick sits under the left thumb, the fight buttons under the
// right one.
constexpr float kEdge = 24.0f;
constexpr glm::vec2 kBarSize{600.0f, 40.0f};
constexpr glm::vec2 kStaminaSize{480.0f, 18.0f};
constexpr float kBarTop = -30.0f;
constexpr float kStaminaTop = -78.0f;
constexpr glm::vec2 kNameSize{600.0f, 48.0f};
constexpr float kNameTop = -104.0f;
constexpr float kNameFont = 38.0f;
constexpr glm::vec2 kDialSize{170.0f, 170.0f};
constexpr glm::vec2 kTimerSize{170.0f, 100.0f};
constexpr float kTimerFont = 64.0f;
constexpr float kMaxStickDistance = 120.0f;
constexpr float kRingScale = 1.0f;
constexpr float kKnobScale = 1.0f;
constexpr glm::vec2 kHintsSize{840.0f, 72.0f};
constexpr glm::vec2 kHintsPadding{16.0f, 8.0f};
constexpr float kHintsFont = 28.0f;
constexpr glm::vec4 kHintsBackingColour{0.05f, 0.06f, 0.10f, 0.75f};
constexpr glm::vec2 kKeyCapSize{44.0f, 44.0f}; // a key's letter on its exchange button's top corner
constexpr float kKeyCapOut = 16.0f; // how far the cap stands out of the button's corner, each way
constexpr float kKeyCapFont = 32.0f;
constexpr glm::vec4 kInvisible{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kHealthColour{0.85f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 kDialColour{0.13f, 0.15f, 0.22f, 0.9f};
constexpr glm::vec4 kPartnerFrame{0.78f, 0.80f, 0.86f, 1.0f};
constexpr glm::vec4 kTagBand{0.05f, 0.06f, 0.10f, 0.8f};
constexpr glm::vec4 kReadyColour{0.98f, 0.86f, 0.25f, 1.0f};
constexpr glm::vec4 kFadeColour{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kPortraitFrame = 6.0f; // the edge round a portrait
constexpr int kPortraitCanvasOrder = -1; // under the fight's canvas, so its panels cover them
// The coach's prompt under the player's name, the cue line under the opponent's (its combo
// count just above it), at their kept-clear places.
constexpr float kCoachFont = 38.0f;
constexpr float kCueFont = 32.0f;
constexpr glm::vec4 kCoachBoard{0.05f, 0.06f, 0.10f, 0.78f};
constexpr glm::vec4 kCueColour{1.0f, 0.62f, 0.22f, 1.0f};
constexpr glm::vec2 kCountSize{600.0f, 40.0f};
constexpr float kCountTop = kCoachTop; // under the opponent's name
constexpr float kCountFont = 32.0f;
constexpr glm::vec2 kArrowSize{360.0f, 64.0f};
constexpr float kArrowFont = 48.0f;
constexpr glm::vec4 kTakableText = layout::kTakableColour;
constexpr float kKnockOutFont = 180.0f;
constexpr glm::vec2 kNoticeSize{1400.0f, 60.0f}; // what went back from the player's layout, under the pause button
constexpr float kNoticeTop = -350.0f;
constexpr float kNoticeFont = 36.0f;
constexpr float kNoticeSeconds = 5.0f;
constexpr const char* kDecisionText = "DECISION";
constexpr glm::vec2 kDecisionSize{1200.0f, 200.0f};
constexpr const char* kReasonText = "NO STRENGTH LEFT";
constexpr glm::vec2 kReasonSize{1200.0f, 90.0f};
constexpr float kReasonFont = 72.0f;
constexpr float kCounterFont = 216.0f;

// The result and pause dialogs: a box over a veil, its buttons in a grid along the bottom.
constexpr glm::vec4 kVeilColour{0.0f, 0.0f, 0.0f, 0.85f};
constexpr glm::vec4 kBoxColour{0.13f, 0.15f, 0.22f, 1.0f};
constexpr glm::vec4 kWinColour{0.96f, 0.76f, 0.18f, 1.0f};
constexpr glm::vec4 kLoseColour{0.90f, 0.25f, 0.22f, 1.0f};
constexpr glm::vec4 kQuietColour{0.78f, 0.80f, 0.86f, 1.0f};
constexpr glm::vec2 kBoxSize{1040.0f, 640.0f};
constexpr glm::vec2 kPanelButton{300.0f, 110.0f};
constexpr float kPanelGap = 24.0f;
constexpr float kPanelMargin = 48.0f;
constexpr glm::vec2 kTitleSize{960.0f, 130.0f};
constexpr float kTitleFont = 96.0f;
constexpr float kRateTitleFont = 72.0f;
constexpr glm::vec2 kCoinRow{760.0f, 80.0f};
constexpr float kCoinFont = 52.0f;
constexpr glm::vec2 kCoinIcon{64.0f, 64.0f};

constexpr float kMusicVolume = 0.6f;

// A dialog's buttons: label, the UI operation each one calls, and its colour.
struct PanelButton {
    const char* name;
    const char* label;
    const char* operation;
    glm::vec4 colour = kButtonColour;
    const char* key = nullptr;       // the input button that works it as a finger would, if any
    Behaviour* target = nullptr;     // whose operation it is, when not the UI's
};
constexpr glm::vec4 kGo{0.20f, 0.68f, 0.32f, 1.0f};
constexpr glm::vec4 kAside{0.30f, 0.34f, 0.42f, 1.0f};

class PanelBuilder {
public:
    explicit PanelBuilder(Stage& stage) : stage_(stage), scene_(stage.scene) {}

    void build()
    {
        Object& root = canvas(scene_, stage_.gameplay, "FightCanvas", 0);
        stage_.canvas = &root;

        Object& uiHolder = scene_.create("UI", stage_.gameplay);
        ui_ = &uiHolder.add<UI>();
        // Outside the fight's root: the level starts (its report, its arena) with the scene,
        // the line-up included, so leaving the line-up still counts the level as started.
        Object& levelHolder = scene_.create("LevelSelection");
        level_ = &levelHolder.add<LevelSelection>();

        gameScreen(root);
        portraits();
        controls(root);
        coach();
        endOfRound(root);
        controlsScreen();
        panels(root);
        audio(uiHolder);
        clicks({&root, &controls_->object()});
        keys_->bindings.push_back({"Partner", *partner_});
        keys_->bindings.push_back({"Pause", *pause_});

        level_->levels = {*stage_.arena};
        level_->fade = panel(scene_, root, "Fade", kFadeColour);
        stage_.ui = ui_;
        stage_.levelSelection = level_;
    }

private:
    void gameScreen(Object& root)
    {
        FKManage& m = *stage_.match;
        // Everything on it keeps clear of the screen's notches and rounded corners.
        Object& screen = fill(scene_, root, "GameScreen");
        screen.get<RectTransform>()->keepsToSafeArea = true;
        m.GameScreenUI = screen;

        // The portraits' places: they take the touches; the pictures are the wrestlers'
        // own (see portraits()), drawn under them.
        spots_ = buildScreenSpots(scene_, screen, FaceKind::Buttons);
        level_->p1 = *spots_.player->get<Image>();
        level_->E1 = *spots_.enemy->get<Image>();
        level_->E2 = *spots_.secondEnemy->get<Image>();
        // Touching the partner's portrait tags the partner in; it takes touches only during the
        // normal fight of a tag match.
        Image& partner = *spots_.partner->get<Image>();
        partner.object().add<Button>().onClick(Ref<Behaviour>(*stage_.combo), "SecondPlayerCall");
        level_->p2 = partner;

        // Each health bar is the slider's track under the gauge that empties.
        m.HealthBar = bar(scene_, screen, "HealthBar", kTopLeft, {kBarsLeft, kBarTop}, kBarSize);
        m.StaminaBar = bar(scene_, screen, "StaminaBar", kTopLeft, {kBarsLeft, kStaminaTop}, kStaminaSize);
        m.EnemyHBar = bar(scene_, screen, "EnemyHBar", kTopRight, {-kBarsLeft, kBarTop}, kBarSize);
        m.EnemySBar = bar(scene_, screen, "EnemySBar", kTopRight, {-kBarsLeft, kStaminaTop}, kStaminaSize);
        m.playerHealth = image(scene_, screen, "playerHealth", kTopLeft, {kBarsLeft, kBarTop}, kBarSize, kHealthColour);
        m.enemyHealth = image(scene_, screen, "enemyHealth", kTopRight, {-kBarsLeft, kBarTop}, kBarSize, kHealthColour);

        // The names under the bars are the plain ones; the spaced forms and the banners say
        // the same again, so they stay hidden.
        Text& name1 = text(scene_, screen, "Player1NameUI2", kTopLeft, {kBarsLeft, kNameTop}, kNameSize, "", kNameFont);
        name1.alignment = TextAlignment::MiddleLeft;
        Text& name2 = text(scene_, screen, "Player2NameUI2", kTopRight, {-kBarsLeft, kNameTop}, kNameSize, "", kNameFont);
        name2.alignment = TextAlignment::MiddleRight;
        m.Player1NameUI2 = name1;
        m.Player2NameUI2 = name2;
        for (auto [field, name] : {std::pair{&FKManage::Player1NameUI, "Player1NameUI"}, {&FKManage::Player2NameUI, "Player2NameUI"},
                                   {&FKManage::Player1NameBanner, "Player1NameBanner"}, {&FKManage::Player2NameBanner, "Player2NameBanner"}}) {
            Text& unused = text(scene_, screen, name, kTop, glm::vec2(0.0f), kNameSize, "", kNameFont);
            unused.object().setActive(false);
            m.*field = unused;
        }

        // The clock on its round dial. The dial is the panels' health gauge, which nothing in
        // this fight lowers; it stays whole.
        Image& dial = image(scene_, screen, "healthImage", kTop, {0.0f, -kEdge}, kDialSize, kDialColour);
        dial.picture = "round_dial";
        dial.fillMethod = Image::FillMethod::Radial;
        ui_->healthImage = dial;
        m.Timer = text(scene_, screen, "Timer", kTop, {0.0f, -kEdge - (kDialSize.y - kTimerSize.y) / 2.0f}, kTimerSize, "", kTimerFont);

        Button& pause = *buildPauseFace(scene_, screen, FaceKind::Buttons).get<Button>();
        pause.onClick(Ref<Behaviour>(*ui_), "onPause");
        pause_ = &pause;
        Text& notice = text(scene_, screen, "LayoutNotice", kTop, {0.0f, kNoticeTop}, kNoticeSize, "", kNoticeFont);
        notice.colour = kReadyColour;
        notice_ = &notice;
        partner_ = partner.object().get<Button>();
    }

    // The wrestlers' portraits: each wrestler's companion (and waiting figure, for the tag
    // partners) carries a canvas with that wrestler's picture at its side's portrait place,
    // so the roster's choice and the tag calls show the right faces.
    void portraits()
    {
        const LevelManager& roster = *stage_.roster;
        for (int n = 1; n <= roster::kWrestlers; ++n) {
            level_->playerImages.push_back(roster::portraitPicture(n));
            level_->enemyImages.push_back(roster::portraitPicture(n));
        }
        for (std::size_t i = 0; i < roster.playerSelector.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            portrait(roster.playerSelector[i], number, kTopLeft, {kPortraitEdge, -kPortraitEdge}, kPortraitSize, layout::kPlayerCornerColour, nullptr);
            portrait(roster.s_Player[i], number, kTopLeft, {kPortraitEdge, kPartnerTop}, kPartnerSize, kPartnerFrame, "TAG");
        }
        for (std::size_t j = 0; j < roster.enemySelector.size(); ++j) {
            const int number = static_cast<int>(j) + 1;
            portrait(roster.enemySelector[j], number, kTopRight, {-kPortraitEdge, -kPortraitEdge}, kPortraitSize, layout::kEnemyCornerColour, nullptr);
            portrait(roster.s_Enemy[j], number, kTopRight, {-kPortraitEdge, kPartnerTop}, kPartnerSize, kPartnerFrame, nullptr);
        }
    }

    void portrait(const Ref<Object>& holder, int number, Anchor anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 edge,
                  const char* band)
    {
        Object& layer = canvas(scene_, holder.get(), "PortraitCanvas", kPortraitCanvasOrder);
        // The portrait is part of the fight screen: hidden with it for the intro shots and the K.O.
        ShownWith& follow = holder->add<ShownWith>();
        follow.leader = stage_.match->GameScreenUI;
        follow.shown = layer;
        Image& frame = image(scene_, layer, "PortraitFrame", anchor, offset, size, edge);
        frame.object().get<RectTransform>()->keepsToSafeArea = true; // where the fight screen's portrait is
        Image& face = image(scene_, frame.object(), "Portrait", kCentre, glm::vec2(0.0f), size - 2.0f * kPortraitFrame,
                            glm::vec4(1.0f));
        face.picture = roster::portraitPicture(number);
        // A portrait shows the costume its figure wears.
        if (MirrorCostume* costume = holder->get<MirrorCostume>())
            costume->portrait = face;
        if (!band)
            return;
        const glm::vec2 bandSize{size.x - 2.0f * kPortraitFrame, size.y * 0.3f};
        Image& strip = image(scene_, face.object(), "TagBand", kBottom, glm::vec2(0.0f), bandSize, kTagBand);
        text(scene_, strip.object(), "TagCaption", kCentre, glm::vec2(0.0f), bandSize, band, bandSize.y * 0.8f);
    }

    void controls(Object& root)
    {
        FKManage& m = *stage_.match;
        ComboManager& cm = *stage_.combo;
        // The fight controls stay shown in both schemes (the knock-back pauses end only while
        // they are); the match manager hides the touch half in the keyboard scheme. They belong
        // to the fight screen, so they show only while it does: not during the intro shots nor
        // on the K.O. screen.
        Object& fightControls = fill(scene_, *m.GameScreenUI, "FightControls");
        // Laid out as the player arranged them once every control below exists.
        fightLayout_ = &fightControls.add<TouchLayout>();
        keepClear(*fightLayout_, pause_->object(), spots_);
        fightLayout_->notice = *notice_;
        fightLayout_->noticeSeconds = kNoticeSeconds;
        level_->mobileController = fightControls;
        level_->mobileControllerDummy = image(scene_, root, "FightControlsDummy", kBottomRight, {-40.0f, 40.0f}, {200.0f, 60.0f}, kInvisible).object();

        Object& touch = fill(scene_, fightControls, "TouchControls");
        m.MobileControlOBJ = touch;
        const ControlFaces faces = buildControlFaces(scene_, touch, fightControls, FaceKind::Buttons);
        joystick(faces);
        const Ref<Behaviour> match(m);
        for (const ControlFaces::Strike& strike : faces.strikes) {
            Button& pressed = *strike.face->get<Button>();
            pressed.onPress(match, strike.operation, 1);
            pressed.onRelease(match, strike.operation, 0);
        }

        const Ref<Behaviour> combo(cm);
        Button& comboButton = *faces.combo->get<Button>();
        comboButton.onClick(combo, "OnComboClick", "Player");
        cm.playerComboButton = comboButton.object();
        cm.fillButton = *faces.comboReady; // shown while a combo can be started
        Button& object = *faces.object->get<Button>();
        object.onClick(combo, "ChairTableAttack", "Player");
        cm.playerAttackButton = object.object();
        Button& hammer = *faces.hammer->get<Button>();
        hammer.onClick(combo, "HammerAttack", "Player");
        hammer.object().setActive(false); // shown at the hammer
        cm.hammerAttackButton = hammer.object();
        // An exchange control that cannot act now says why when pressed.
        for (auto [refusing, control] : {std::pair{&comboButton, "Combo"}, {&object, "Throw"}, {&hammer, "Hammer"}})
            refusing->onRefused(combo, "ExchangeRefused", control);
        partner_->onRefused(combo, "ExchangeRefused", "Partner");
        comboButton_ = &comboButton;
        hammer_ = &hammer;

        // The keyboard scheme's keys, shown while it is on and with the fight screen: the fight's
        // in two lines, and each exchange button's letter beside it.
        // The texts are the player's keys, written by FightKeys when the scene wakes.
        Object& keys = fill(scene_, *m.GameScreenUI, "KeyboardHints");
        FightKeys& fightKeys = root.add<FightKeys>();
        fightKeys_ = &fightKeys;
        // The hint lines on a backing of their own, so the ring's ropes never run through them.
        Image& backing = image(scene_, keys, "KeyboardHintsBacking", kBottomLeft, {kEdge, kEdge},
                               kHintsSize + 2.0f * kHintsPadding, kHintsBackingColour);
        Text& hints = text(scene_, backing.object(), "KeyboardHintsLine", kCentre, glm::vec2(0.0f), kHintsSize, "", kHintsFont);
        hints.alignment = TextAlignment::MiddleLeft;
        fightKeys.hints = hints;
        fightKeys.hintsBacking = backing.object();
        // Each exchange button's key on the button, shown with it and with the hints.
        for (auto [name, action, button] : {std::tuple{"ComboKey", KeyBindings::Action::Combo, faces.combo},
                                            {"ObjectKey", KeyBindings::Action::Throw, faces.object},
                                            {"HammerKey", KeyBindings::Action::Hammer, faces.hammer}}) {
            Image& badge = image(scene_, *button, std::string(name) + " Badge", kTopLeft, {-kKeyCapOut, kKeyCapOut},
                                 kKeyCapSize, kHintsBackingColour);
            Text& cap = text(scene_, badge.object(), name, kCentre, glm::vec2(0.0f), kKeyCapSize, "", kKeyCapFont);
            cap.colour = kReadyColour;
            fightKeys.caps.push_back({action, cap});
            fightKeys.keptClearOf.push_back(Ref<Object>(*button));
            ShownWith& follow = button->add<ShownWith>();
            follow.leader = keys;
            follow.shown = badge.object();
        }
        m.ControlSchemeOBJ = keys;

        // The camera frames the fighters in the part of the screen that the controls, the
        // portraits, the pause button, the bars, the clock's dial and the key hints leave free.
        for (const Ref<Slider>* bar : {&m.HealthBar, &m.StaminaBar, &m.EnemyHBar, &m.EnemySBar})
            fightLayout_->covering.push_back(Ref<Object>((*bar)->object()));
        fightLayout_->covering.push_back(Ref<Object>(ui_->healthImage->object()));
        fightLayout_->covering.push_back(Ref<Object>(backing.object()));
        stage_.rig->Controls = Ref<TouchLayout>(*fightLayout_);

        // The keys work the exchange buttons, the partner's portrait and the pause and resume
        // buttons as a finger on them would.
        ButtonKeys& bound = root.add<ButtonKeys>();
        bound.bindings = {{"Combo", comboButton}, {"Throw", object}, {"Hammer", hammer}};
        keys_ = &bound;
    }

    // The coach's board and the cue line under it; the opponent's combo count by its portrait.
    void coach()
    {
        FKManage& m = *stage_.match;
        Object& screen = *m.GameScreenUI;
        Object& events = scene_.create("FightEvents", stage_.gameplay);
        events.add<FightEvents>();

        // The boards stand on their kept-clear places, and shrink with them to fit.
        Image& board = image(scene_, *spots_.coach, "CoachBoard", kCentre, glm::vec2(0.0f), kCoachSize, kCoachBoard);
        Text& prompt = text(scene_, board.object(), "CoachPrompt", kCentre, glm::vec2(0.0f), kCoachSize, "", kCoachFont);
        Coach& coach = events.add<Coach>();
        coach.match = m;
        coach.board = board.object();
        coach.line = prompt;
        coach.comboReady = stage_.combo->fillButton;
        coach.comboButton = *comboButton_;
        coach.partnerButton = *partner_;
        coach.hammerButton = hammer_->object();
        for (const PropFinder::Prop& prop : stage_.props->props)
            if (prop.thing == stage_.combo->hammerOnGround)
                coach.hammerGlow = prop.glow;

        Image& cueBoard = image(scene_, *spots_.cue, "CueBoard", kCentre, glm::vec2(0.0f), kCueSize, kCoachBoard);
        Text& cueLine = text(scene_, cueBoard.object(), "CueLine", kCentre, glm::vec2(0.0f), kCueSize, "", kCueFont);
        cueLine.colour = kCueColour;
        FightCue& cue = events.add<FightCue>();
        cue.board = cueBoard.object();
        cue.line = cueLine;
        Text& count = text(scene_, screen, "OpponentComboCount", kTopRight, {-kBarsLeft, kCountTop}, kCountSize, "", kCountFont);
        count.alignment = TextAlignment::MiddleRight;
        count.colour = kCueColour;
        cue.opponentCount = count;

        // The arrows to the nearest prop that can be taken, at the screen's sides, between the
        // portraits above and the controls below.
        PropFinder& props = *stage_.props;
        for (auto [arrow, anchor, offset, align] :
             {std::tuple{&PropFinder::leftArrow, kLeft, glm::vec2(kEdge, 0.0f), TextAlignment::MiddleLeft},
              {&PropFinder::rightArrow, kRight, glm::vec2(-kEdge, 0.0f), TextAlignment::MiddleRight}}) {
            Text& words = text(scene_, screen, align == TextAlignment::MiddleLeft ? "PropArrowLeft" : "PropArrowRight", anchor,
                               offset, kArrowSize, "", kArrowFont);
            words.alignment = align;
            words.colour = kTakableText;
            words.object().setActive(false);
            props.*arrow = words;
        }
    }

    void joystick(const ControlFaces& faces)
    {
        Object& stickArea = *faces.stickArea;
        stickArea.add<PointerRelay>();
        LeftAndroidController& stick = stickArea.add<LeftAndroidController>();
        stick.JoyStickBackground = *faces.ring;
        stick.JoyStick = *faces.knob;
        stick.JoyStickB = *faces.ringRest;
        stick.joys = *faces.knobRest;
        stick.MaxStickDistance = kMaxStickDistance;
        stick.JoyStickBackgroundScaleFactor = kRingScale;
        stick.JoyStickScaleFactor = kKnobScale;
    }

    // The CONTROLS screen over the paused ring: the fight's screen hides while it is open, and
    // the fight's controls take the new layout when it closes.
    void controlsScreen()
    {
        ControlsEditor& editor = buildControlsScreen(scene_, stage_.gameplay, ControlsBackdrop::PausedRing, nullptr);
        editor.covered = Ref<Object>(*stage_.canvas);
        editor.fightControls = Ref<TouchLayout>(*fightLayout_);
        if (KeysEditor* keys = editor.keys.get())
            keys->fightKeys = Ref<FightKeys>(*fightKeys_);
        controls_ = &editor;
    }

    void endOfRound(Object& root)
    {
        FKManage& m = *stage_.match;
        // The knock-out call sits where the result box will cover it, above the counter.
        Object& end = fill(scene_, root, "EndScreen");
        Text& knockOut = text(scene_, end, "KnockOut", kCentre, {0.0f, 180.0f}, {900.0f, 200.0f}, "K.O.", kKnockOutFont);
        knockOut.colour = kWinColour;
        // A round decided on health says so instead, and why.
        Object& decision = fill(scene_, end, "DecisionCall");
        decision.setActive(false);
        // On a backing, so the words read over the crowd and the winner's head.
        image(scene_, decision, "DecisionBacking", kCentre, {0.0f, 150.0f}, {kDecisionSize.x + 80.0f, 330.0f}, kCoachBoard);
        Text& call = text(scene_, decision, "Decision", kCentre, {0.0f, 200.0f}, kDecisionSize, kDecisionText,
                          ui::fittingSize(kDecisionText, kDecisionSize, kKnockOutFont));
        call.colour = kWinColour;
        Text& reason = text(scene_, decision, "DecisionReason", kCentre, {0.0f, 90.0f}, kReasonSize, kReasonText,
                            ui::fittingSize(kReasonText, kReasonSize, kReasonFont));
        reason.colour = kWinColour;
        // The back key skips the end screen to the result, as SKIP does.
        Button& skip = button(scene_, end, "EndSkipButton", kTopRight, {-40.0f, -40.0f}, {220.0f, 90.0f}, "SKIP");
        skip.onClick(Ref<Behaviour>(m), "SkipRoundEnd");
        end.add<ButtonKeys>().bindings = {{"Back", skip}};
        ui_->endSkip = skip.object();
        m.EndScreenUI = end;
        m.KnockOutCall = knockOut.object();
        m.DecisionCall = decision;
        ui_->Counter = text(scene_, root, "Counter", kCentre, {0.0f, -80.0f}, {300.0f, 260.0f}, "", kCounterFont);
    }

    // A dialog: the veil that covers the fight and stops touches (the panel the UI shows and
    // hides), a box with the title, and the buttons in rows of `columns` along its foot.
    struct Dialog {
        Object& veil;
        Object& box;
    };
    Dialog dialog(Object& root, const char* name, const char* title, glm::vec4 titleColour, float titleFont,
                  std::initializer_list<PanelButton> buttons, int columns)
    {
        Object& veil = panel(scene_, root, name, kVeilColour);
        const int rows = (static_cast<int>(buttons.size()) + columns - 1) / columns;
        Image& box = image(scene_, veil, std::string(name) + " Box", kCentre, glm::vec2(0.0f), kBoxSize, kBoxColour, true);
        Text& heading = text(scene_, box.object(), std::string(name) + " Title", kTop, {0.0f, -kPanelMargin}, kTitleSize,
                             title, ui::fittingSize(title, kTitleSize, titleFont));
        heading.colour = titleColour;
        const Ref<Behaviour> ui(*ui_);
        int i = 0;
        for (const PanelButton& b : buttons) {
            const int row = i / columns;
            const int column = i % columns;
            const int inRow = std::min(columns, static_cast<int>(buttons.size()) - row * columns);
            const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f) * (kPanelButton.x + kPanelGap);
            const float y = kPanelMargin + static_cast<float>(rows - 1 - row) * (kPanelButton.y + kPanelGap);
            Button& made = button(scene_, box.object(), b.name, kBottom, {x, y}, kPanelButton, b.label, b.colour);
            made.onClick(b.target ? Ref<Behaviour>(*b.target) : ui, b.operation);
            if (b.key)
                keys_->bindings.push_back({b.key, made});
            ++i;
        }
        return Dialog{veil, box.object()};
    }

    // A line of the win box: what it counts on the left, the number by a coin on the right.
    Text& coinRow(Object& box, const char* name, const char* label, float y)
    {
        Object& row = rect(scene_, box, std::string(name) + " Row", kTop, {0.0f, y}, kCoinRow);
        Text& what = text(scene_, row, std::string(name) + " Label", kCentre, glm::vec2(0.0f), kCoinRow, label, kCoinFont);
        what.alignment = TextAlignment::MiddleLeft;
        what.colour = kQuietColour;
        Image& coin = image(scene_, row, std::string(name) + " Coin", kTopRight, {0.0f, -(kCoinRow.y - kCoinIcon.y) / 2.0f}, kCoinIcon, kWinColour);
        coin.picture = "coin";
        Text& count = text(scene_, row, name, kTopRight, {-(kCoinIcon.x + 16.0f), 0.0f}, {300.0f, kCoinRow.y}, "", kCoinFont);
        count.alignment = TextAlignment::MiddleRight;
        count.colour = kWinColour;
        return count;
    }

    void panels(Object& root)
    {
        ui_->pausePanel = dialog(root, "PausePanel", "PAUSED", kQuietColour, kTitleFont,
                                 {{"ResumeButton", "RESUME", "onResume", kGo, "Pause"},
                                  {"RestartButton", "RESTART", "onRestart", kAside},
                                  {"HomeButton", "HOME", "onHome", kAside},
                                  {"ModesButton", "MODES", "Modes", kAside},
                                  {"ControlsButton", "CONTROLS", "Open", kAside, nullptr, controls_}},
                                 2)
                              .veil;
        const Dialog win = dialog(root, "WinPanel", "YOU WIN", kWinColour, kTitleFont,
                                  {{"NextButton", "NEXT", "OnNext", kGo, "Back"},
                                   {"RestartButton", "RESTART", "onRestart", kAside},
                                   {"HomeButton", "HOME", "onHome", kAside}},
                                  3);
        ui_->winPanel = win.veil;
        ui_->totalRewardOfLevel = coinRow(win.box, "totalRewardOfLevel", "COINS WON", -200.0f);
        ui_->totalCoins = coinRow(win.box, "totalCoins", "TOTAL", -300.0f);
        Text& unsaved = text(scene_, win.box, "UnsavedNotice", kTop, {0.0f, -390.0f}, {kCoinRow.x, 50.0f},
                             "THIS DEVICE DID NOT SAVE THE WIN", kNoticeFont);
        unsaved.colour = kLoseColour;
        unsaved.object().setActive(false);
        ui_->unsavedNotice = unsaved;
        // Kept for the panel's score line; this game shows none.
        for (auto [field, name] : {std::pair{&UI::totalScore, "totalScore"}, {&UI::targetTxt, "targetTxt"}}) {
            Text& unused = text(scene_, win.box, name, kCentre, glm::vec2(0.0f), kCoinRow, "", kCoinFont);
            unused.object().setActive(false);
            ui_->*field = unused;
        }
        const Dialog fail = dialog(root, "FailPanel", "YOU LOSE", kLoseColour, kTitleFont,
                                   {{"RestartButton", "TRY AGAIN", "onRestart", kGo},
                                    {"HomeButton", "HOME", "onHome", kAside},
                                    {"ModesButton", "MODES", "Modes", kAside, "Back"}},
                                   3);
        Text& advice = text(scene_, fail.box, "FailAdvice", kTop, {0.0f, -220.0f}, kCoinRow,
                            "Block, dodge and watch for the combo.", 40.0f);
        advice.colour = kQuietColour;
        ui_->failPanel = fail.veil;
        ui_->ratePanel = dialog(root, "RatePanel", "ENJOYING TURNBUCKLE?", kWinColour, kRateTitleFont,
                                {{"FiveStarsButton", "5 STARS", "onClickRate_5", kGo},
                                 {"FourStarsButton", "4 STARS", "onClickRate_4", kGo},
                                 {"RateButton", "RATE", "onClickRate", kGo},
                                 {"LaterButton", "LATER", "onClickLater", kAside, "Back"},
                                 {"NotNowButton", "NOT NOW", "onClickLater_2", kAside},
                                 {"NeverButton", "MAYBE NEXT TIME", "onClickLater_3", kAside}},
                                3)
                             .veil;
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

    // Every button of the fight clicks when pressed, on the fight's sound-effects source, so
    // the click is heard exactly when "Sound" is On.
    void clicks(std::initializer_list<Object*> roots)
    {
        Object& effects = *ui_->sound;
        ClickSound& click = effects.add<ClickSound>();
        click.clip = sounds::click();
        click.source = Ref<AudioSource>(*effects.get<AudioSource>());
        const Ref<Behaviour> plays(click);
        std::vector<Object*> pending(roots);
        while (!pending.empty()) {
            Object& o = *pending.back();
            pending.pop_back();
            if (Button* b = o.get<Button>())
                b->onPress(plays, "Click");
            for (Object* child : o.transform().children())
                pending.push_back(child);
        }
    }

    Stage& stage_;
    Scene& scene_;
    UI* ui_ = nullptr;
    LevelSelection* level_ = nullptr;
    Button* pause_ = nullptr;
    Text* notice_ = nullptr;
    ScreenSpots spots_;
    Button* partner_ = nullptr;
    Button* comboButton_ = nullptr;
    Button* hammer_ = nullptr;
    ButtonKeys* keys_ = nullptr;
    TouchLayout* fightLayout_ = nullptr;
    FightKeys* fightKeys_ = nullptr;
    ControlsEditor* controls_ = nullptr;
};

} // namespace

void buildPanels(Stage& stage) { PanelBuilder(stage).build(); }

} // namespace tb::gameplay
