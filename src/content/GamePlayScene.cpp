#include "content/GamePlayScene.hpp"

#include "ambience/SelfDestruct.hpp"
#include "combo/ComboManager.hpp"
#include "content/gameplay/Arena.hpp"
#include "content/gameplay/Cameras.hpp"
#include "content/gameplay/ExchangeGraphs.hpp"
#include "content/gameplay/Panels.hpp"
#include "content/gameplay/Presentation.hpp"
#include "content/gameplay/Sounds.hpp"
#include "content/gameplay/Stage.hpp"
#include "content/gameplay/Widgets.hpp"
#include "content/gameplay/Wrestlers.hpp"
#include "fight/ControlSetUp.hpp"
#include "fight/FKManage.hpp"
#include "fight/Coach.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/LevelSelection.hpp"
#include "fight/TrainingRoom.hpp"
#include "fight/UI.hpp"
#include "fight/VFXManager.hpp"
#include "platform/Scene.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "state/KeyBindings.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <algorithm>
#include <cctype>
#include <utility>
#include <iterator>
#include <string>
#include <string_view>

namespace tb {
namespace {

using namespace gameplay;

// The match manager's editor values.
constexpr int kNumberOfRounds = 1;
constexpr int kPerRoundMinutes = 3;
constexpr bool kIntroAct = true;      // the fighters strut as the fight is shown
constexpr bool kCinematicStart = true; // three intro shots before the bell
// The first bell waits for the intro's three shots (6 s) to end, so the round opens on the
// fight's own framing with the bars shown.
constexpr float kFirstBellSeconds = 7.0f;
constexpr bool kOfflineReward = true;  // the bell rings again for the player's win
// Where the fighters' left hands reach for the fist-bump, either side of the ring's middle.
constexpr glm::vec3 kFistTarget1{-0.25f, 1.3f, 0.0f};
constexpr glm::vec3 kFistTarget2{0.25f, 1.3f, 0.0f};

// Difficulty values that stand where the level tables have none.
constexpr float kDelayTime = 2.0f;
constexpr float kComboPower = 6.0f;
constexpr float kHammerPower = 8.0f;
constexpr int kCoins = 100;

// Hit effects: a short burst for each blow, a longer one for combo impacts.
constexpr int kBurstParticles = 14;
constexpr float kBurstLifetime = 0.4f;
constexpr float kImpactSeconds = 2.0f; // copied ground impacts remove themselves after this

// The training room's differences: no intro, the bell at once, no reward.
constexpr float kTrainingBellSeconds = 0.5f;
const glm::vec2 kTrainingButton{340.0f, 100.0f};
constexpr float kTrainingEdge = 40.0f;
constexpr float kTrainingButtonsY = 140.0f; // above the left middle, clear of the stick
const glm::vec2 kTrainingBoard{1100.0f, 130.0f};
constexpr float kTrainingBoardTop = -370.0f; // under the pause button and the cue line
constexpr float kTrainingFont = 40.0f;
constexpr glm::vec2 kTrainingPropButton{220.0f, 72.0f};
// A column on the right, under the opponent's portrait and above the exchange buttons.
constexpr float kTrainingPropsY = 300.0f;
constexpr float kTrainingPropsStep = kTrainingPropButton.y + 14.0f;
constexpr float kTrainingInside = layout::kRingHalfSize - 0.35f; // metres: inside the ropes
constexpr float kTrainingPropNear = 0.6f;  // metres at least from the prop to the player
constexpr float kTrainingPropApart = 1.0f; // metres between the player at a prop and the dummy
const glm::vec4 kTrainingBoardColour{0.05f, 0.06f, 0.10f, 0.78f};
const glm::vec4 kTrainingSwitchColour{0.20f, 0.68f, 0.32f, 1.0f};
const glm::vec4 kTrainingBackColour{0.30f, 0.34f, 0.42f, 1.0f};

// The buttons that work each control the training room's input display counts.
struct TrainingFace {
    KeyBindings::Action action;
    std::string_view button;
};
constexpr TrainingFace kTrainingFaces[] = {
    {KeyBindings::Action::Punch, "PunchButton"},   {KeyBindings::Action::Kick, "KickButton"},
    {KeyBindings::Action::Block, "BlockButton"},   {KeyBindings::Action::Dodge, "DodgeButton"},
    {KeyBindings::Action::Combo, "ComboButton"},   {KeyBindings::Action::Throw, "ObjectButton"},
    {KeyBindings::Action::Hammer, "HammerButton"}, {KeyBindings::Action::Partner, "PartnerPortrait"},
};

void buildMatch(Stage& stage)
{
    Scene& scene = stage.scene;
    Object& settings = scene.create("GameSettings", stage.gameplay);
    settings.setTag(std::string(FKManage::kTag));
    FKManage& match = settings.add<FKManage>();
    match.ControlScheme = controlSchemeFor(scene.world().input());
    match.IntroAct = kIntroAct;
    match.CinemeticStart = kCinematicStart;
    match.WaitTimer = kFirstBellSeconds;
    match.OfflineReward = kOfflineReward;
    match.NumberOfRounds = kNumberOfRounds;
    match.PerRoundTime = kPerRoundMinutes;
    match.MatchStarted = true;
    match.StartingBell = fightSounds().bell;
    for (int i = 0; i < wrestlerCount(); ++i)
        match.RingNames.push_back(ringName(i));
    Object& fists = scene.create("FistBump", stage.gameplay);
    fists.transform().setPosition({0.0f, layout::kMatHeight, 0.0f});
    Object& fist1 = scene.create("fistTarget1", &fists);
    fist1.transform().setLocalPosition(kFistTarget1);
    Object& fist2 = scene.create("fistTarget2", &fists);
    fist2.transform().setLocalPosition(kFistTarget2);
    match.fistTarget1 = fist1;
    match.fistTarget2 = fist2;
    stage.match = &match;

    HealthManagerAccordingLevel& difficulty = scene.create("HealthManager", stage.gameplay).add<HealthManagerAccordingLevel>();
    difficulty.delayTime = kDelayTime;
    difficulty.comboPowerLess = kComboPower;
    difficulty.hammerPowerLess = kHammerPower;
    difficulty.coins = kCoins;
    stage.difficulty = &difficulty;
}

void buildExchanges(Stage& stage)
{
    Object& holder = stage.scene.create("ComboManager", stage.gameplay);
    holder.add<AudioSource>(); // plays the hammer's pain cry
    ComboManager& combo = holder.add<ComboManager>();
    for (const exchange::Combo& c : exchange::combos()) {
        combo.comboPlayersAnimator.push_back(c.attacker);
        combo.comboEnemiesAnimator.push_back(c.victim);
    }
    combo.hammerAttack = exchange::hammerAttacker();
    combo.hammerAttackRev = exchange::hammerVictim();
    combo.hammerPain = fightSounds().hammerPain;
    combo.chairTableAttack = exchange::objectAttacker();
    combo.chairTableAttackRev = exchange::objectVictim();
    combo.winner = exchange::winner();
    combo.loser = exchange::loser();
    combo.HandTouch = exchange::handTouch();
    combo.EntryAfterHandTouch = exchange::entryAfterHandTouch();
    combo.idleState = exchange::idleState();
    combo.entry = exchange::entry();
    combo.entryRev = exchange::entryRev();
    stage.combo = &combo;
}

Object& effect(Scene& scene, Object& parent, const char* name)
{
    Object& e = scene.create(name, &parent);
    ParticleSystem& burst = e.add<ParticleSystem>();
    burst.burst = kBurstParticles;
    burst.lifetime = kBurstLifetime;
    e.setActive(false);
    return e;
}

// A template copied where it strikes: it plays as it is shown and removes itself.
Object& impact(Scene& scene, Object& parent, const char* name)
{
    Object& e = effect(scene, parent, name);
    e.get<ParticleSystem>()->playOnEnable = true;
    e.add<SelfDestruct>().selfdestruct_in = kImpactSeconds;
    return e;
}

void buildEffects(Stage& stage)
{
    Scene& scene = stage.scene;
    Object& holder = scene.create("VFXManager", stage.gameplay);
    holder.add<AudioSource>();
    VFXManager& vfx = holder.add<VFXManager>();
    vfx.punch_VFX = effect(scene, holder, "punch_VFX");
    vfx.kick_VFX = effect(scene, holder, "kick_VFX");
    vfx.combo1_VFX = effect(scene, holder, "combo1_VFX");
    vfx.combo2_VFX = effect(scene, holder, "combo2_VFX");
    vfx.combo3_VFX = effect(scene, holder, "combo3_VFX");
    vfx.comboEffects = {impact(scene, holder, "GroundDust"), impact(scene, holder, "GroundSparks")};
    vfx.groundHitSound = fightSounds().groundHit;
    vfx.hitSound = fightSounds().comboHit;
    vfx.c_Attack = impact(scene, holder, "c_Attack");
    stage.vfx = &vfx;
}

// The training room's own panel: the dummy's switch, the way back, the last presses and the
// last blow's damage, over the fight's screen.
void buildTrainingPanel(Stage& stage)
{
    using namespace widgets;
    Scene& scene = stage.scene;
    FKManage& match = *stage.match;
    match.CinemeticStart = false;
    match.IntroAct = false;
    match.WaitTimer = kTrainingBellSeconds;
    match.OfflineReward = false;
    match.RoundClock = false;
    // The clock's dial and digits go with the clock.
    if (Ref<Image> dial = stage.ui->healthImage)
        dial->object().setActive(false);
    if (Ref<Text> digits = match.Timer)
        digits->object().setActive(false);
    stage.levelSelection->countsStart = false;
    stage.ui->restartScene = std::string(scenes::Training);
    // The coach's lessons are the fight's: the room neither prompts nor marks them learned.
    for (Coach* coach : scene.findComponents<Coach>(true)) {
        coach->setEnabled(false);
        if (coach->board)
            coach->board->setActive(false);
    }

    Object& screen = *match.GameScreenUI;
    TrainingRoom& room = scene.create("TrainingRoom", stage.gameplay).add<TrainingRoom>();
    // Sized for its longest caption, which the room sets.
    Button& dummy = button(scene, screen, "DummySwitch", kLeft, {kTrainingEdge, kTrainingButtonsY}, kTrainingButton,
                           "DUMMY: ATTACK", kTrainingSwitchColour);
    dummy.onClick(Ref<Behaviour>(room), "Dummy");
    room.dummyCaption = *dummy.object().transform().children().front()->get<Text>();
    Button& back = button(scene, screen, "TrainingBack", kLeft,
                          {kTrainingEdge, kTrainingButtonsY + kTrainingButton.y + kTrainingEdge / 2.0f}, kTrainingButton,
                          "BACK", kTrainingBackColour);
    back.onClick(Ref<Behaviour>(room), "Back");

    // The controls the input display counts, each with its button where the fight has one.
    for (const KeyBindings::Named& action : KeyBindings::kActions) {
        const auto face = std::find_if(std::begin(kTrainingFaces), std::end(kTrainingFaces),
                                       [&](const TrainingFace& f) { return f.action == action.action; });
        if (face == std::end(kTrainingFaces))
            continue; // the walk and the pause are not presses to practise
        TrainingRoom::Control control{std::string(action.label), std::string(action.input), {}, false};
        for (const auto& o : scene.objects())
            if (o->name() == face->button)
                if (Button* b = o->get<Button>())
                    control.button = *b;
        room.controls.push_back(control);
    }

    // The hammer and the objects on demand: the player's fighter stands inside the ropes near
    // the prop, the dummy a step nearer the ring's middle.
    const ComboManager& combo = *stage.combo;
    const std::pair<const char*, Ref<Object>> props[] = {
        {"Hammer", combo.hammerOnGround},
        {"Chair", combo.chairOnGround},
        {"Table", combo.tableOnGround},
        {"Stair", combo.stairOnGround},
    };
    float y = kTrainingPropsY;
    for (const auto& [name, thing] : props) {
        const glm::vec3 at = thing->transform().position();
        const glm::vec2 ground{at.x, at.z};
        glm::vec2 player = glm::clamp(ground, -kTrainingInside, kTrainingInside);
        const glm::vec2 toMiddle = glm::length(player) > 0.0f ? -glm::normalize(player) : glm::vec2(1.0f, 0.0f);
        // Never on top of it: the attack walks up to the prop.
        player += toMiddle * std::max(0.0f, kTrainingPropNear - glm::distance(player, ground));
        const glm::vec2 dummy = player + toMiddle * kTrainingPropApart;
        room.props.push_back({name, thing, at, thing->transform().rotation(), {player.x, layout::kMatHeight, player.y}, {dummy.x, layout::kMatHeight, dummy.y}});
        std::string caption = name;
        std::transform(caption.begin(), caption.end(), caption.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        Button& go = button(scene, screen, std::string("TrainingGoTo") + name, kRight, {-kTrainingEdge, y},
                            kTrainingPropButton, caption, kTrainingBackColour);
        go.onClick(Ref<Behaviour>(room), "GoTo", name);
        y -= kTrainingPropsStep;
    }
    Button& taunt = button(scene, screen, "TrainingTaunt", kRight, {-kTrainingEdge, y}, kTrainingPropButton, "TAUNT",
                           kTrainingBackColour);
    taunt.onClick(Ref<Behaviour>(room), "Taunt");

    Image& board = image(scene, screen, "TrainingBoard", kTop, {0.0f, kTrainingBoardTop}, kTrainingBoard,
                         kTrainingBoardColour);
    const glm::vec2 line{kTrainingBoard.x, kTrainingBoard.y / 2.0f};
    room.presses = text(scene, board.object(), "TrainingPresses", kTop, glm::vec2(0.0f), line, "", kTrainingFont);
    room.damage = text(scene, board.object(), "TrainingDamage", kBottom, glm::vec2(0.0f), line, "", kTrainingFont);
}

void buildFight(Scene& scene, bool training)
{
    Stage stage(scene);
    // The fight's root stays hidden through the line-up and the entry; showing it wakes the
    // roster first (it resolves the indices before any other start step reads them).
    Object& gameplay = scene.create("GamePlay");
    gameplay.setActive(training);
    stage.gameplay = &gameplay;
    stage.roster = &scene.create("LevelManager", &gameplay).add<LevelManager>();

    buildMatch(stage);
    buildExchanges(stage);
    buildEffects(stage);
    buildArena(stage);
    buildCameras(stage);
    buildWrestlers(stage);
    buildPanels(stage);
    if (training)
        buildTrainingPanel(stage);
    else
        buildPresentation(stage);
}

} // namespace

void buildGamePlay(Scene& scene) { buildFight(scene, false); }

void buildTraining(Scene& scene) { buildFight(scene, true); }

} // namespace tb
