#include "autoplay/ScreenshotScript.hpp"

#include "autoplay/GameView.hpp"
#include "ambience/RotateArounds.hpp"
#include "combo/ComboManager.hpp"
#include "content/FigureProportions.hpp"
#include "fight/FKManage.hpp"
#include "fight/LevelSelection.hpp"
#include "fight/User_Stats.hpp"
#include "fight/TrainingRoom.hpp"
#include "menus/ServiceMessage.hpp"
#include "platform/World.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "presentation/AllCutSceneManager.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

namespace tb::autoplay {
namespace {

// Where a fighter's trunks are looked for in a picture, as a share of its pelvis height.
constexpr float kTrunksHeight = 0.75f;
// A session gives up after this many game seconds at 60 frames a second.
constexpr std::uint64_t kCapFrames = 60ull * 60 * 12;
// Enough matches for the three entries and for the first tag match (the easy mode's fifth
// level, which the bot reaches by winning the four before it) with a partner call in it.
constexpr int kMatches = 8;
// Frames a screen is given to settle (fades, the camera) before it is saved.
constexpr std::uint64_t kSettle = 40;
// Frames into a phase at which it is saved. An entry is seen before the bot may skip it
// (1.5 s after it starts at the earliest); an intro shot halfway through its 3 s; the
// tag call's side view once its glide has landed; the circling round the winner a quarter
// of the way round; the match's end on the winner's shot, before the result panel comes
// over it.
constexpr std::uint64_t kEntryLook = 80;
constexpr std::uint64_t kIntroLook = 90;
constexpr std::uint64_t kFightLook = 60;
constexpr std::uint64_t kCoachLook = 30; // a prompt up this long is read
constexpr std::uint64_t kRoundEndLook = 120;
// A match after the result panel was saved is worn down this far into its round, both sides
// too tired to strike again, for the decision's end screen.
constexpr double kWornDownAfter = 3.0;   // seconds of the round
constexpr float kWornPlayer = 6.2f;      // health and stamina: too little to strike with again
constexpr float kWornOpponent = 5.8f;
constexpr std::uint64_t kCirclingLook = 110;
constexpr std::uint64_t kResultLook = 60;
constexpr std::uint64_t kTagCallLook = 100;

// The entries as the line-up offers them: moment, tile operation, number stored in "Entry".
constexpr const char* kEntryMoments[3] = {"dance_entry", "car_entry", "run_entry"};
constexpr std::string_view kEntryTiles[3] = {"CutSceneManager_Dance", "CutSceneManager_CarDance", "CutSceneManager_Victory"};
constexpr int kEntryNumbers[3] = {keys::EntryDance, keys::EntryCar, keys::EntryRun};
constexpr int kScriptFinger = 20; // clear of the bot's touch ids (0..9)
// The CONTROLS errand: frames between its taps, of a finger's slide, and the places it carries
// PUNCH to (share of the screen) and KICK onto (BLOCK's, which the screen refuses).
constexpr std::uint64_t kControlsPause = 12;
constexpr int kSlideFrames = 12;
constexpr glm::vec2 kPunchCarriedTo{0.56f, 0.40f};

// The window shapes of the script's own shots, pixels: a phone held upright, and 4:3.
constexpr glm::ivec2 kTall{1080, 1920};
constexpr glm::ivec2 kFourThree{1440, 1080};
// The match played on the keyboard (0 the first): the second.
constexpr int kKeyboardMatch = 1;
// Frames a service's message has shown before it is saved, and the longest wait for it.
constexpr std::uint64_t kMessageLook = 20;
constexpr std::uint64_t kMessageWait = 180;
// A mirror match is saved with the fighters this near, metres, so both fill the frame.
constexpr float kMirrorNear = 2.0f;
constexpr std::uint64_t kMirrorLook = 20;
constexpr int kTrainingBlows = 2; // the training room is saved once the dummy has taken these

} // namespace

const std::vector<std::string>& ScreenshotScript::moments()
{
    static const std::vector<std::string> kMoments{
        "splash",         "main_menu", "main_menu_tall", "main_menu_4x3", "service_message", "wrestler_screen",
        "level_screen",   "lineup",    "dance_entry",    "car_entry",     "run_entry",       "intro_player",
        "intro_opponent", "fight",     "fight_tall",     "fight_4x3",     "mirror_match",    "keyboard_hints",
        "combo",          "weapon",    "tag_call",       "circling",      "round_end",       "result",
        "decision",       "controls-moved", "controls-refused", "coach",   "training"};
    return kMoments;
}

ScreenshotScript::ScreenshotScript(World& world, std::uint64_t seed, bool touch)
    : world_(world), port_(world.input()), account_(world, nullptr),
      bot_(world, port_, Bot::Goal{1, 1, 0, touch}, seed, [](const std::string&) {}),
      trainingBot_(world, port_, Bot::Goal{1, 1, 0, touch, false, true}, seed, [](const std::string&) {}), touch_(touch)
{
}

bool ScreenshotScript::keyboardMatch() const { return account_.finishedMatches() == kKeyboardMatch; }

bool ScreenshotScript::touchScreen() const { return touch_ && !keyboardMatch(); }

void ScreenshotScript::beforeTick()
{
    // The player waits while the script takes its own shots.
    if (!ownShots_.empty())
        return;
    bot_.setPlayOn(account_.finishedMatches() < kMatches);
    bot_.setMobile(touchScreen());
    if (controlsErrand())
        return;
    if (trainingErrand())
        trainingBot_.beforeTick();
    else
        bot_.beforeTick();
    chooseEntry();
}

void ScreenshotScript::scriptTap(glm::vec2 reference)
{
    const glm::vec2 at = Canvas::toPixels(reference, world_.input().screenSize());
    port_.report(InputEvent{world_.time().frameCount(), InputEvent::Kind::TouchDown, Key::Escape, kScriptFinger, at});
    port_.report(InputEvent{world_.time().frameCount(), InputEvent::Kind::TouchUp, Key::Escape, kScriptFinger, at});
}

bool ScreenshotScript::trainingErrand() const
{
    const std::string& scene = world_.scene().name();
    if (controlsStep_ != kControlsFinished)
        return false;
    if (trainingBot_.trainingDone())
        return scene == scenes::ModesSelection; // back to the wrestlers from there
    return scene == scenes::MainMenu || scene == scenes::ModesSelection || scene == scenes::Training;
}

bool ScreenshotScript::controlsErrand()
{
    if (controlsStep_ == kControlsFinished || world_.scene().name() != scenes::MainMenu)
        return false;
    if (!taken_.count("main_menu") || frames_ < controlsDue_)
        return true;
    // A service's message from the shot before is waited out, so the screen is seen alone.
    if (const ServiceMessage* message = world_.scene().findComponent<ServiceMessage>();
        controlsStep_ == 0 && message && message->showing())
        return true;
    auto shownFace = [&](std::string_view name) -> Object* {
        for (const auto& o : world_.scene().objects())
            if (o->name() == name && o->activeInHierarchy())
                return o.get();
        return nullptr;
    };
    auto tapOperation = [&](std::string_view operation) {
        if (const auto button = findButton(world_, operation))
            scriptTap(button->point);
    };
    // A finger slides a face from its middle to a point, a step a frame.
    auto slide = [&](std::string_view face, glm::vec2 to) {
        const glm::ivec2 screen = world_.input().screenSize();
        if (slideFrame_ == 0) {
            Object* o = shownFace(face);
            if (!o)
                return true;
            slideFrom_ = RectTransform::placementOf(*o).rect().center();
            slideTo_ = to;
            port_.report(InputEvent{world_.time().frameCount(), InputEvent::Kind::TouchDown, Key::Escape, kScriptFinger,
                                    Canvas::toPixels(slideFrom_, screen)});
        }
        ++slideFrame_;
        const glm::vec2 at = slideFrom_ + (slideTo_ - slideFrom_) * std::min(1.0f, float(slideFrame_) / kSlideFrames);
        const bool last = slideFrame_ > kSlideFrames;
        port_.report(InputEvent{world_.time().frameCount(), last ? InputEvent::Kind::TouchUp : InputEvent::Kind::TouchMove,
                                Key::Escape, kScriptFinger, Canvas::toPixels(at, screen)});
        if (last)
            slideFrame_ = 0;
        return last;
    };
    const glm::vec2 canvas = Canvas::referenceSize(world_.input().screenSize());
    bool next = true;
    std::uint64_t pause = kControlsPause;
    switch (controlsStep_) {
    case 0: tapOperation("OnSetting"); break;
    case 1: tapOperation("Open"); break;
    case 2: next = slide("PunchButton", kPunchCarriedTo * canvas); pause = next ? kSettle : 0; break;
    case 3: controlsMoment_ = "controls-moved"; break;
    case 4:
        if (Object* block = shownFace("BlockButton"))
            next = slide("KickButton", RectTransform::placementOf(*block).rect().center());
        pause = next ? kSettle : 0;
        break;
    case 5: controlsMoment_ = "controls-refused"; break;
    case 6: tapOperation("Reset"); break;
    case 7: tapOperation("Done"); break;
    default: break;
    }
    if (next) {
        ++controlsStep_;
        controlsDue_ = frames_ + pause;
    }
    return true;
}

// The line-up: once the bot has picked, the script's finger picks the first entry not seen
// yet, if that is another one (the bot confirms only after it has looked again).
void ScreenshotScript::chooseEntry()
{
    if (entryTapUp_ != 0 && frames_ >= entryTapUp_) {
        port_.report(InputEvent{world_.time().frameCount(), InputEvent::Kind::TouchUp, Key::Escape, kScriptFinger, entryTapAt_});
        entryTapUp_ = 0;
    }
    if (entryTapUp_ != 0 || world_.scene().name() != scenes::GamePlay)
        return;
    for (int e = 0; e < 3; ++e) {
        if (taken_.count(kEntryMoments[e]))
            continue;
        if (world_.prefs().getInt(keys::Entry) == kEntryNumbers[e])
            return;
        const auto tile = findButton(world_, kEntryTiles[e]);
        if (!tile)
            return;
        entryTapAt_ = Canvas::toPixels(tile->point, world_.input().screenSize());
        port_.report(InputEvent{world_.time().frameCount(), InputEvent::Kind::TouchDown, Key::Escape, kScriptFinger, entryTapAt_});
        entryTapUp_ = frames_ + 1;
        return;
    }
}

bool ScreenshotScript::heldFor(Phase& phase, bool on, std::uint64_t frames)
{
    if (!on) {
        phase.since = 0;
        return false;
    }
    if (phase.since == 0)
        phase.since = frames_;
    return frames_ >= phase.since + frames;
}

std::optional<std::string> ScreenshotScript::afterTick()
{
    ++frames_;
    account_.afterTick();
    if (!ownShots_.empty())
        return ownShot();

    const std::string& scene = account_.scene();
    const std::uint64_t inScene = account_.framesInScene();
    auto due = [&](const char* name) -> std::optional<std::string> {
        if (taken_.count(name))
            return std::nullopt;
        taken_.insert(name);
        return std::string(name);
    };
    if (controlsMoment_) {
        const std::string name = *std::exchange(controlsMoment_, std::nullopt);
        return due(name.c_str());
    }
    if (scene == scenes::Splash && inScene == kSettle)
        return due("splash");
    if (scene == scenes::MainMenu && inScene == kSettle && !taken_.count("main_menu")) {
        startOwnShots({{"main_menu_tall", kTall}, {"main_menu_4x3", kFourThree}, {"service_message", std::nullopt, true}});
        return due("main_menu");
    }
    if (scene == scenes::CharacterSelection && inScene == kSettle)
        return due("wrestler_screen");
    if (scene == scenes::LevelSelection && inScene == kSettle)
        return due("level_screen");
    // The training room once the dummy has taken a few blows: their presses and damage show.
    if (const TrainingRoom* room = TrainingRoom::instance.get(); scene == scenes::Training && room && room->blowsLanded() >= kTrainingBlows)
        return due("training");
    if (scene != scenes::GamePlay)
        return std::nullopt;
    if (inScene == 90)
        return due("lineup");
    return gamePlayMoment();
}

// The fight scene after its line-up: the entry played, the intro's first two shots, the
// fight, the first combo and weapon attack, a partner called in a tag match, the camera
// circling the winner, the match's end on the winner's shot, and the result panel. Every phase check runs each frame so that its stretch is timed.
std::optional<std::string> ScreenshotScript::gamePlayMoment()
{
    std::optional<std::string> moment;
    auto due = [&](bool when, const char* name) {
        if (when && !moment && !taken_.count(name)) {
            taken_.insert(name);
            moment = name;
        }
    };

    const AllCutSceneManager* entries = AllCutSceneManager::all_Instance.get();
    const Ref<Object> roots[3] = {entries ? entries->dance_Entry : Ref<Object>(), entries ? entries->car_PlayerEntry : Ref<Object>(),
                                  entries ? entries->run_Entry : Ref<Object>()};
    for (int e = 0; e < 3; ++e)
        due(heldFor(entry_[e], shown(roots[e]), kEntryLook), kEntryMoments[e]);

    const FightView v = viewFight(world_);
    const bool shownFight = v.match && v.match->enabled() && v.match->object().activeInHierarchy();
    due(heldFor(introPlayer_, shownFight && v.match->ShowCam1 && !v.match->ShowCam2, kIntroLook), "intro_player");
    due(heldFor(introOpponent_, shownFight && v.match->ShowCam2 && !v.match->ShowCam3, kIntroLook), "intro_opponent");

    const auto& matches = account_.matches();
    if (matches.empty())
        return moment;
    const MatchRecord& m = matches.back();
    due(heldFor(fight_, m.roundStart && v.fighting(), kFightLook), "fight");
    if (!coachBoard_)
        coachBoard_ = world_.scene().find("CoachBoard");
    due(heldFor(coach_, m.roundStart && v.fighting() && shown(coachBoard_), kCoachLook), "coach");
    if (moment && *moment == "fight")
        startOwnShots({{"fight_tall", kTall}, {"fight_4x3", kFourThree}});
    const bool mirror = v.roster && !m.tag && v.roster->playerRand == v.roster->enemyRand_1;
    due(heldFor(mirror_, m.roundStart && mirror && v.fighting() && v.distance() < kMirrorNear, kMirrorLook), "mirror_match");
    const bool keys = v.match && v.match->ControlScheme == ControlSetUp::Keyboard;
    due(heldFor(keyboardFight_, m.roundStart && keys && v.fighting(), kFightLook), "keyboard_hints");
    int combos = 0;
    int weapons = 0;
    for (const auto& r : matches) {
        combos += r.combosByPlayer + r.combosByEnemy;
        weapons += r.hammerAttacks + r.objectAttacks;
    }
    if (combos > combosSeen_) {
        combosSeen_ = combos;
        if (!taken_.count("combo"))
            comboDue_ = frames_ + 20;
    }
    if (weapons > weaponsSeen_) {
        weaponsSeen_ = weapons;
        if (!taken_.count("weapon"))
            weaponDue_ = frames_ + 20;
    }
    due(comboDue_ && frames_ >= comboDue_, "combo");
    due(weaponDue_ && frames_ >= weaponDue_, "weapon");

    due(heldFor(tagCall_, v.combo && (v.combo->isSecondCall || v.combo->isSecondCallForEnemy), kTagCallLook), "tag_call");
    const Camera* main = Camera::main(world_.scene());
    const RotateArounds* circling = main ? main->object().get<RotateArounds>() : nullptr;
    due(heldFor(circling_, circling && circling->enabled() && circling->object().activeInHierarchy(), kCirclingLook), "circling");
    due(heldFor(roundEnd_, v.match && v.match->MatchEnded && !v.winShown() && !v.failShown(), kRoundEndLook), "round_end");
    due(heldFor(result_, v.winShown() || v.failShown(), kResultLook), "result");

    if (taken_.count("result") && !taken_.count("decision") && m.roundStart && v.fighting() && v.match &&
        !v.match->Decided && world_.time().time() - *m.roundStart > kWornDownAfter)
        for (auto [fighter, strength] : {std::pair{v.player, kWornPlayer}, std::pair{v.enemy, kWornOpponent}})
            if (User_Stats* stats = fighter ? fighter->get<User_Stats>() : nullptr)
                stats->Health = stats->Stamina = strength;
    due(heldFor(decision_, v.match && v.match->Decided && shown(v.match->EndScreenUI), kRoundEndLook), "decision");
    return moment;
}

void ScreenshotScript::startOwnShots(std::vector<OwnShot> shots)
{
    ownShots_ = std::move(shots);
    ownShotSince_ = frames_;
    screenSize_ = ownShots_.front().screenSize;
    message_ = Phase{};
}

// The front shot: at its screen size for the settling frames, or its message shown a moment
// after the script's tap; then it is due and the next one begins.
std::optional<std::string> ScreenshotScript::ownShot()
{
    const OwnShot& shot = ownShots_.front();
    const std::uint64_t into = frames_ - ownShotSince_;
    bool ready = into >= kSettle;
    if (shot.tapFreeCoins) {
        if (into == 1) {
            if (const auto button = findButton(world_, "GetCoins"))
                scriptTap(button->point);
            else
                ownProblem_ = "no \"+500 FREE\" button to tap on the main menu";
        }
        const ServiceMessage* message = world_.scene().findComponent<ServiceMessage>();
        ready = heldFor(message_, message && message->showing(), kMessageLook);
        if (!ready && into > kMessageWait && ownProblem_.empty())
            ownProblem_ = "no service message after a tap on \"+500 FREE\"";
    }
    if (!ready)
        return std::nullopt;
    std::string moment = shot.moment;
    taken_.insert(moment);
    ownShots_.erase(ownShots_.begin());
    ownShotSince_ = frames_;
    screenSize_ = ownShots_.empty() ? std::nullopt : ownShots_.front().screenSize;
    message_ = Phase{};
    return moment;
}

bool ScreenshotScript::done() const { return taken_.size() == moments().size(); }

std::vector<std::string> ScreenshotScript::missing() const
{
    std::vector<std::string> out;
    for (const std::string& m : moments())
        if (!taken_.count(m))
            out.push_back(m);
    return out;
}

std::string ScreenshotScript::problem() const
{
    if (bot_.givenUp())
        return "the bot cannot go on: " + *bot_.givenUp();
    if (!ownProblem_.empty())
        return ownProblem_;
    if (world_.quitRequested())
        return "the game quit";
    if (frames_ > kCapFrames)
        return "the session ran out of time";
    if (account_.finishedMatches() >= kMatches && !done())
        return "the matches are over";
    return {};
}

std::string ScreenshotScript::fightLayout() const
{
    std::string out;
    const glm::ivec2 screen = world_.input().screenSize();
    auto line = [&](const char* name, glm::vec2 topLeft, glm::vec2 size) {
        char text[160];
        std::snprintf(text, sizeof text, "%s %.0f %.0f %.0f %.0f", name, topLeft.x, topLeft.y, size.x, size.y);
        out += text;
        out += '\n';
    };
    auto put = [&](const char* name, Object* object) {
        if (!object || !object->activeInHierarchy())
            return;
        auto* rt = object->get<RectTransform>();
        if (!rt)
            return;
        const Rect r = rt->canvasRect();
        const glm::vec2 a = Canvas::toPixels(r.min, screen);
        const glm::vec2 b = Canvas::toPixels(r.max, screen);
        line(name, {a.x, screen.y - b.y}, b - a);
    };
    // A small patch on a fighter's trunks, a quarter of the pelvis height below the pelvis,
    // as the window draws it.
    auto putFigure = [&](const char* name, const Object* fighter) {
        const Camera* camera = Camera::active(world_.scene());
        if (!camera || !fighter || !fighter->activeInHierarchy() || screen.x <= 0 || screen.y <= 0)
            return;
        const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
        const Transform& body = fighter->transform();
        const glm::vec3 trunks = body.position() + body.up() * (kTrunksHeight * figure::kPelvisHeight * body.lossyScale());
        const glm::vec4 clip = camera->viewProjection(aspect) * glm::vec4(trunks, 1.0f);
        if (clip.w <= 0.0f)
            return;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 at{(ndc.x + 1.0f) * 0.5f * static_cast<float>(screen.x),
                           (1.0f - ndc.y) * 0.5f * static_cast<float>(screen.y)};
        const glm::vec2 patch{8.0f, 24.0f}; // pixels
        line(name, at - patch * 0.5f, patch);
    };
    const FightView v = viewFight(const_cast<World&>(world_));
    putFigure("player_figure", v.player);
    putFigure("enemy_figure", v.enemy);
    if (v.match) {
        if (Slider* s = v.match->HealthBar.get())
            put("player_health", &s->object());
        if (Slider* s = v.match->EnemyHBar.get())
            put("enemy_health", &s->object());
    }
    if (const LevelSelection* hud = LevelSelection::levelSelection_Instance.get())
        for (const auto& [name, portrait] : {std::pair{"player_portrait", &hud->p1}, std::pair{"enemy_portrait", &hud->E1}})
            if (Image* image = portrait->get(); image && image->enabled())
                put(name, &image->object());
    for (auto [name, operation] : {std::pair{"punch_button", "PunchFunc"}, {"kick_button", "KickFunc"},
                                   {"block_button", "BlockFunc"}, {"dodge_button", "DodgeFunc"},
                                   {"combo_button", "OnComboClick"}, {"pause_button", "onPause"}})
        if (auto p = findButton(const_cast<World&>(world_), operation))
            put(name, p->object);
    put("coach_board", coachBoard_.get());
    return out;
}

} // namespace tb::autoplay
