/*
 * Plays the game with a bot and decides which frames are worth a screenshot. Around each world
 * tick the caller runs beforeTick, which drives the bot, and then afterTick, which updates the
 * account of scenes and matches and gives out each moment's name at most once. Timing rests on
 * exact frame counts, so both must run once per tick. The set of names taken so far decides when
 * the session is complete, and the fight's widgets can be written out as text for the current
 * screen.
 */
#include "app/desktop/Script.hpp"

#include "app/headless/GameView.hpp"
#include "fight/FKManage.hpp"
#include "menus/LevelSelection.hpp"
#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "state/SceneNames.hpp"

#include <cstdio>
#include <utility>

namespace tb::desktop {
namespace {

// A session gives up after this many game seconds at 60 frames a second.
constexpr std::uint64_t kCapFrames = 60ull * 60 * 12;
// The bot is told to play on while fewer matches than this have finished; reaching it with moments
// still missing is reported as a problem.
constexpr int kMatches = 4;
// Frames a screen is given to settle (fades, the camera) before it is saved.
constexpr std::uint64_t kSettle = 40;

} // namespace

// done() compares only sizes, so each name here needs a due() call in afterTick, and no due() may
// use a name that is absent here.
const std::vector<std::string>& ScreenshotScript::moments()
{
    static const std::vector<std::string> kMoments{"splash", "main_menu", "wrestler_screen", "level_screen", "lineup",
                                                   "fight",  "combo",     "weapon",          "result"};
    return kMoments;
}

ScreenshotScript::ScreenshotScript(World& world, std::uint64_t seed, bool touch)
    : world_(world), port_(world.input()), account_(world, nullptr),
      bot_(world, port_, headless::Bot::Goal{1, 1, 0, touch}, seed, [](const std::string&) {})
{
}

void ScreenshotScript::beforeTick()
{
    bot_.setPlayOn(account_.finishedMatches() < kMatches);
    bot_.beforeTick();
}

// Returns one name at most per call, that of the first check that is due.
std::optional<std::string> ScreenshotScript::afterTick()
{
    ++frames_;
    account_.afterTick();

    const std::string& scene = account_.scene();
    const std::uint64_t inScene = account_.framesInScene();
    // Marks the name as taken while handing it out, so a later visit to the same scene gives
    // nothing.
    auto due = [&](const char* name) -> std::optional<std::string> {
        if (taken_.count(name))
            return std::nullopt;
        taken_.insert(name);
        return std::string(name);
    };
    // The count of frames in the scene equals kSettle once per visit, two thirds of a second after
    // entry at 60 frames a second.
    if (scene == scenes::Splash && inScene == kSettle)
        return due("splash");
    if (scene == scenes::MainMenu && inScene == kSettle)
        return due("main_menu");
    if (scene == scenes::CharacterSelection && inScene == kSettle)
        return due("wrestler_screen");
    if (scene == scenes::LevelSelection && inScene == kSettle)
        return due("level_screen");
    if (scene != scenes::GamePlay)
        return std::nullopt;
    if (inScene == 90)
        return due("lineup");

    const auto& matches = account_.matches();
    if (matches.empty())
        return std::nullopt;
    const headless::MatchRecord& m = matches.back();
    const headless::FightView v = headless::viewFight(world_);
    // The first round seen sets this and nothing here clears it, so 0 means no round yet. Seen on
    // frame 1000, the fight is saved on frame 1060.
    if (m.roundStart && v.fighting() && roundSeenFrame_ == 0)
        roundSeenFrame_ = frames_;
    if (roundSeenFrame_ && frames_ == roundSeenFrame_ + 60)
        if (auto r = due("fight"))
            return r;
    // The totals run over all matches so far, so a rise above the remembered total means a new
    // combo by either side, or a new hammer or object attack.
    int combos = 0;
    int weapons = 0;
    for (const auto& r : matches) {
        combos += r.combosByPlayer + r.combosByEnemy;
        weapons += r.hammerAttacks + r.objectAttacks;
    }
    // A new combo while the picture is still pending moves it later: combos at frames 500 and 510
    // give 530, not 520.
    if (combos > combosSeen_) {
        combosSeen_ = combos;
        if (!taken_.count("combo"))
            comboDue_ = frames_ + 20;
    }
    // The same delay for weapons. If its frame passes because another moment was returned, the
    // next weapon attack sets a new one.
    if (weapons > weaponsSeen_) {
        weaponsSeen_ = weapons;
        if (!taken_.count("weapon"))
            weaponDue_ = frames_ + 20;
    }
    if (comboDue_ && frames_ == comboDue_)
        if (auto r = due("combo"))
            return r;
    if (weaponDue_ && frames_ == weaponDue_)
        if (auto r = due("weapon"))
            return r;
    if ((v.winShown() || v.failShown()) && resultSeenFrame_ == 0)
        resultSeenFrame_ = frames_;
    // Hiding the result restarts the wait, so the picture needs it shown for 60 frames without a
    // break.
    if (!v.winShown() && !v.failShown())
        resultSeenFrame_ = 0;
    if (resultSeenFrame_ && frames_ == resultSeenFrame_ + 60)
        if (auto r = due("result"))
            return r;
    return std::nullopt;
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

// Tested in order, so the first cause gives the message; an empty string means the session can go
// on.
std::string ScreenshotScript::problem() const
{
    if (bot_.givenUp())
        return "the bot cannot go on: " + *bot_.givenUp();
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
    auto put = [&](const char* name, Object* object) {
        // Widgets that are absent or inactive get no line, so a reader of the layout must not
        // expect a fixed set.
        if (!object || !object->activeInHierarchy())
            return;
        auto* rt = object->get<RectTransform>();
        if (!rt)
            return;
        const Rect r = rt->canvasRect();
        const glm::vec2 a = Canvas::toPixels(r.min, screen);
        const glm::vec2 b = Canvas::toPixels(r.max, screen);
        char line[160];
        // Pixels here count up from the bottom, the layout's y down from the top: on a screen 720
        // high, a box from 680 to 700 gets y 20 and height 20.
        std::snprintf(line, sizeof line, "%s %.0f %.0f %.0f %.0f", name, a.x, screen.y - b.y, b.x - a.x, b.y - a.y);
        out += line;
        out += '\n';
    };
    const headless::FightView v = headless::viewFight(const_cast<World&>(world_));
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
    if (auto p = headless::findButton(const_cast<World&>(world_), "PunchFunc"))
        put("punch_button", p->object);
    if (auto p = headless::findButton(const_cast<World&>(world_), "KickFunc"))
        put("kick_button", p->object);
    return out;
}

} // namespace tb::desktop
