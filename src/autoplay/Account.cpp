/*
 * Turns the game's state into a running text and one record per match by comparing each frame with
 * what was remembered from the frame before. afterTick drives it: it handles a scene change, then
 * reads the store, then the fight, then the new analytics events. A record is opened once both
 * fighters are known, is filled through current() by the store and fight watchers, and is closed
 * when the result panel has stopped time or the scene is left. The remembered flags make a lasting
 * state give one line when it begins, so they have to be updated on each pass and cleared between
 * scenes.
 */
#include "autoplay/Account.hpp"

#include "autoplay/GameView.hpp"
#include "combo/ComboManager.hpp"
#include "fight/FKManage.hpp"
#include "fight/User_Stats.hpp"
#include "platform/World.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace tb::autoplay {
namespace {

// Health changes smaller than this are regeneration noise, not blows.
constexpr float kBlowThreshold = 0.05f;
// A fighter counts as down at this health or below, not only at zero.
constexpr float kKnockOutHealth = 5.0f;

constexpr std::array<std::string_view, 3> kModeNames{"Easy", "Medium", "Hard"};

// Modes count from 1, so 1 is "Easy" and 3 is "Hard"; a value outside 1..3, which a store can
// hold, is spelled out, as in "mode 7", and never indexes the table.
std::string modeName(int mode)
{
    return mode >= 1 && mode <= 3 ? std::string(kModeNames[static_cast<std::size_t>(mode - 1)])
                                  : "mode " + std::to_string(mode);
}

// snprintf keeps within the buffer and cuts a longer text short; with the default single decimal,
// 7.46 reads "7.5".
std::string number(float v, int decimals = 1)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

// Names other than "Player" and "Enemy", the empty one included, come back unchanged.
std::string sideName(std::string_view side) { return side == "Player" ? "the player" : side == "Enemy" ? "the opponent" : std::string(side); }

// The int keys worth telling about when they change.
constexpr std::array<std::string_view, 6> kFollowedKeys{keys::Coin, keys::E_UnlockLevel, keys::M_UnlockLevel,
                                                       keys::H_UnlockLevel, keys::Mode, keys::PlayerID};

} // namespace

// A match left before anyone went down has no knock-out time and so a length of 0.
double MatchRecord::length() const { return roundStart && knockOut ? *knockOut - *roundStart : 0.0; }

Account::Account(World& world, std::FILE* out) : world_(world), out_(out)
{
    // The starting values are taken here so that the first look at the store reports only what
    // changed since; these entries are also the full list of keys that watchStore goes through.
    for (std::string_view k : kFollowedKeys)
        store_[std::string(k)] = world_.prefs().getInt(k);
}

// Every running line goes through here, while printSummary writes to its own file.
void Account::say(const std::string& text)
{
    if (!out_)
        return;
    // The stamp is real time, which unlike the game's time goes on while the time scale is 0, so
    // lines about a result panel still get distinct stamps. Match lengths are measured in game
    // time and need not agree with the stamps.
    std::fprintf(out_, "[%8.2f] %s\n", world_.time().realTime(), text.c_str());
}

void Account::note(const std::string& text) { say("bot: " + text); }

void Account::logLine(const Log::Line& line)
{
    // Any level other than Info and Warning is told as a content error.
    const char* level = line.level == Log::Level::Info ? "log: " : line.level == Log::Level::Warning ? "warning: " : "content error: ";
    say(level + line.text);
}

// The open match is always the last one; null means there is none, before the first fight or after
// a result. The pointer goes into matches_, so it must be fetched again after a push_back.
MatchRecord* Account::current() { return matches_.empty() || matches_.back().finished ? nullptr : &matches_.back(); }

// Counts matches that were left as well as those won or lost.
int Account::finishedMatches() const
{
    int n = 0;
    for (const MatchRecord& m : matches_)
        n += m.finished ? 1 : 0;
    return n;
}

std::uint64_t Account::framesInScene() const { return world_.time().frameCount() - sceneFrame_; }

// The order matters: the scene change is handled first so that flags from the old scene are not
// compared with the new one, and the fight comes after the store because it may close the record
// that the store's changes are credited to.
void Account::afterTick()
{
    const std::string& name = world_.scene().name();
    if (name != scene_) {
        // scene_ still holds the previous scene here, so this asks whether a fight is being left
        // with its record open.
        if (MatchRecord* m = current(); m && scene_ == scenes::GamePlay) {
            // Left the fight before its result was done (a restart or home from the panels).
            m->finished = true;
            // A win or fail panel that had already shown keeps its result; only a match without
            // one becomes "left".
            if (m->result.empty())
                m->result = "left";
        }
        scene_ = name;
        // framesInScene() counts from this frame.
        sceneFrame_ = world_.time().frameCount();
        say("scene: " + (name.empty() ? std::string("(none)") : name));
        // The fighters belong to the old scene; an empty list makes watchFight collect them again
        // for the next fight.
        fighters_.clear();
        introduced_ = roundStarted_ = matchEnded_ = comboActive_ = false;
        secondCall_ = secondCallEnemy_ = tagCallHolds_ = roundEnd_ = winShown_ = failShown_ = false;
        comboOffered_ = hammerOffered_ = objectOffered_ = false;
        hammerPerson_.clear();
        chairPerson_.clear();
        // -1 means no line-up seen yet, which keeps the first one from being counted as a tag
        // entry.
        playerRand_ = enemyRand_ = -1;
    }
    // The store first: the win pays and unlocks in the frames where the panel's steps run.
    watchStore();
    if (name == scenes::GamePlay)
        watchFight();

    const auto& events = world_.analytics().events();
    // analyticsSeen_ is the index of the next event to tell and is kept across scenes, so an event
    // is printed once.
    for (; analyticsSeen_ < events.size(); ++analyticsSeen_) {
        std::string text = "analytics: " + events[analyticsSeen_].name;
        for (const auto& [k, v] : events[analyticsSeen_].params)
            text += " " + k + "=" + std::to_string(v);
        say(text);
    }
}

void Account::watchStore()
{
    const Preferences& prefs = world_.prefs();
    // The address is compared as well as the change count, because another store object could
    // happen to have the same count. storeSeen_ starts null, so the first call always reads.
    if (&prefs == storeSeen_ && prefs.changes() == storeChangesSeen_)
        return; // nothing was written since the last look
    storeSeen_ = &prefs;
    storeChangesSeen_ = prefs.changes();
    for (auto& [key, last] : store_) {
        const int now = prefs.getInt(key);
        if (now == last)
            continue;
        if (key == keys::Coin) {
            // Wide: a damaged store may hold any int, and the step between two must not overflow.
            const long long step = static_cast<long long>(now) - last;
            // From 100 to 350 this prints "100 -> 350 (+250)"; a negative step brings its own
            // minus sign.
            say("coins: " + std::to_string(last) + " -> " + std::to_string(now) + " (" + (step > 0 ? "+" : "") +
                std::to_string(step) + ")");
            // Only gains during a fight count as won, so spending does not lower the sum. The sum
            // is held at the coin ceiling, which also makes the cast back to int fit.
            if (MatchRecord* m = current(); m && step > 0 && scene_ == scenes::GamePlay)
                m->coinsWon = static_cast<int>(std::min<long long>(m->coinsWon + step, keys::CoinCeiling));
        } else if (key.ends_with("_UnlockLevel")) {
            // The key's first letter tells the mode: E is 1, M is 2, and the remaining followed
            // key is 3.
            const int mode = key[0] == 'E' ? 1 : key[0] == 'M' ? 2 : 3;
            // A rise from 0 is told as a plain store change, since only a rise from a positive
            // value counts as an unlock. The level named is held at 10: a step from 10 to 11 reads
            // "level 10", with the raw values in brackets.
            if (now > last && last > 0)
                say("unlock: " + modeName(mode) + " level " + std::to_string(std::min(now, 10)) + " (" + key + " " +
                    std::to_string(last) + " -> " + std::to_string(now) + ")");
            else
                say("store: " + key + " " + std::to_string(last) + " -> " + std::to_string(now));
            // The record keeps the raw value, not the one held at 10.
            if (MatchRecord* m = current(); m && now > last && last > 0 && scene_ == scenes::GamePlay)
                m->unlocks.push_back(key + " " + std::to_string(now));
        } else {
            say("store: " + key + " " + std::to_string(last) + " -> " + std::to_string(now));
        }
        // last refers to the map's own entry, so this is what stops the same change being told
        // again next frame.
        last = now;
    }
}

// Works from one view of the fight per frame. It opens the record when the fighters are known,
// then compares health, combo manager, roster and panels with the last frame, and closes the
// record last, so that this frame's blows and tag entries are in it when the rules are checked.
void Account::watchFight()
{
    const FightView v = viewFight(world_);
    if (!v.roster || !v.match)
        return;
    Preferences& prefs = world_.prefs();

    // The roster has resolved who fights once the match manager has read it (it starts after).
    if (!introduced_ && v.player && v.enemy && v.match->LocalPlayer && v.match->Enemy) {
        // Set once per scene and cleared by afterTick, so one stay in the fight scene gives one
        // record.
        introduced_ = true;
        MatchRecord m;
        m.mode = prefs.getInt(keys::Mode);
        // The stored number counts from 0, so 4 is level 5. Clamping comes before the + 1 so that
        // a huge stored value cannot overflow; a mode without keys leaves the level at 0.
        if (const modes::ModeKeys* mk = modes::keysOf(m.mode))
            m.level = std::clamp(prefs.getInt(mk->levelNumber), -1, keys::LevelsPerMode) + 1;
        m.tag = prefs.getInt(keys::Players) == keys::TagMatch;
        m.player = v.player->name();
        m.opponent = v.enemy->name();
        std::string text = "fight: " + modeName(m.mode) + " level " + std::to_string(m.level) + ", " + m.player +
                           " against " + m.opponent;
        if (m.tag)
            text += " (tag match, partners " +
                    (LevelManager::at(v.roster->players, v.roster->s_playerRand)
                         ? LevelManager::at(v.roster->players, v.roster->s_playerRand)->name()
                         : std::string("?")) +
                    " and " + prefs.getString(keys::Enemy2) + ")";
        say(text);
        matches_.push_back(std::move(m));
        // The log's error count covers the whole run; this mark lets the rules count only the
        // errors of this match.
        contentErrorsAtMatchStart_ = world_.log().contentErrors();
        // The line-up that starts the fight is the baseline, and a later change of either index is
        // a partner coming in.
        playerRand_ = v.roster->playerRand;
        enemyRand_ = v.roster->enemyRand_1;
    }
    // Fetched after the push_back above, which may have moved the records. It is null once the
    // result is done, so nothing after that changes the record.
    MatchRecord* m = current();
    if (!m)
        return;

    // Every fighter of the roster, so a tagged-in partner is followed too.
    if (fighters_.empty()) {
        // The player's side is listed first, so if both sides fall in the same frame the player is
        // recorded as knocked out. Health at this moment is the baseline for the first blow.
        for (bool enemySide : {false, true})
            for (const Ref<Object>& o : enemySide ? v.roster->enemy : v.roster->players)
                if (User_Stats* stats = o ? o->get<User_Stats>() : nullptr)
                    fighters_.push_back(Fighter{o, stats, stats->Health, enemySide, false});
    }

    const FKManage& match = *v.match;
    if (match.RoundStarted && !roundStarted_) {
        // Taken only in the frame where RoundStarted turns true, in game time like the knock-out
        // it is later subtracted from.
        m->roundStart = world_.time().time();
        say("round starts: " + m->player + " against " + m->opponent + ", the bell rings");
    }
    roundStarted_ = match.RoundStarted;

    const ComboManager* cm = v.combo;
    std::string exchange = "blow";
    if (cm) {
        // One label serves all blows of this frame. The hammer goes before an object and an object
        // before a combo; a combo hit also needs a double active in the ring, so damage before the
        // doubles come in is still a "blow".
        if (!cm->hammerPerson.empty())
            exchange = "hammer hit";
        else if (!cm->chairTablePerson.empty())
            exchange = "object hit";
        else if (cm->isComboOver || !cm->comboPerson.empty()) {
            const bool doublesIn = (v.playerDouble && v.playerDouble->activeInHierarchy()) ||
                                   (v.enemyDouble && v.enemyDouble->activeInHierarchy());
            if (doublesIn && !cm->comboPerson.empty())
                exchange = "combo hit";
        }
    }

    for (Fighter& f : fighters_) {
        if (!f.object)
            continue;
        // A fighter's stats may be gone before the list is cleared, so they are checked each
        // frame.
        const User_Stats* s = f.stats.get();
        if (!s || s->destroyed())
            continue;
        // Positive when health was lost: 80 to 72.5 is a blow of 7.5, while a recovery gives a
        // negative drop and is passed over.
        const float drop = f.health - s->Health;
        if (drop > kBlowThreshold) {
            // The blow is credited to the other side, since health alone does not say who struck.
            const std::string by = f.enemySide ? "the player" : "the opponent";
            say(exchange + ": " + by + " hits " + f.object->name() + " for " + number(drop) + " (health " +
                number(f.health) + " -> " + number(s->Health) + ")");
            if (f.enemySide) {
                ++m->blowsLanded;
                m->damageDealt += drop;
            } else {
                ++m->blowsTaken;
                m->damageTaken += drop;
            }
        }
        // down latches, so a fighter who recovers above the limit is not reported again. Only the
        // first fall in a match sets the knock-out.
        if (!f.down && s->Health <= kKnockOutHealth) {
            f.down = true;
            if (!m->knockOut) {
                // Has to be set before the line below, because length() reads it.
                m->knockOut = world_.time().time();
                m->knockedOut = f.enemySide ? "Enemy" : "Player";
                say("knock-out: " + f.object->name() + " is down (" + (f.enemySide ? "the player wins" : "the opponent wins") +
                    ") after " + number(static_cast<float>(m->length()), 1) + " s of fight");
            }
        }
        // Updated even when the drop was too small to tell, so tiny losses over many frames do not
        // add up to a blow.
        f.health = s->Health;
    }
    // No one went down, yet the round is over: the clock ran out and health decided it.
    if (cm && !m->knockOut && !cm->winnerPerson.empty()) {
        m->knockOut = world_.time().time();
        // The loser on health is stored as knocked out although no one fell. This comes after the
        // fighters' loop, so a real knock-out in the same frame takes precedence.
        m->knockedOut = cm->winnerPerson == "Player" ? "Enemy" : "Player";
        say("time: the round clock has run out; " + sideName(cm->winnerPerson) + " wins on health after " +
            number(static_cast<float>(m->length()), 1) + " s of fight");
    }

    if (cm) {
        // Counts the start of a combo, not its frames; a starter other than "Enemy" is counted for
        // the player.
        if (cm->isComboActive && !comboActive_) {
            say("combo: " + sideName(cm->comboPerson) + " starts a combo");
            (cm->comboPerson == "Enemy" ? m->combosByEnemy : m->combosByPlayer)++;
        }
        comboActive_ = cm->isComboActive;
        // A change to a new name counts as one attack, and the name going blank only readies the
        // next. The same side is counted again only after a blank was seen in between.
        if (cm->hammerPerson != hammerPerson_ && !cm->hammerPerson.empty()) {
            say("weapon: " + sideName(cm->hammerPerson) + " picks up the hammer");
            ++m->hammerAttacks;
        }
        hammerPerson_ = cm->hammerPerson;
        if (cm->chairTablePerson != chairPerson_ && !cm->chairTablePerson.empty()) {
            const bool byPlayer = cm->chairTablePerson == "Player";
            const bool chair = byPlayer ? cm->isChairNear : cm->isChairNear_Enemy;
            const bool stair = byPlayer ? cm->isStairNear : cm->isStairNear_Enemy;
            // The table is what remains when neither the chair nor the stair is flagged near; with
            // both flagged, the chair is named.
            const char* what = chair ? "the chair" : stair ? "the stair" : "the table";
            say(std::string("weapon: ") + sideName(cm->chairTablePerson) + " attacks with " + what);
            ++m->objectAttacks;
        }
        chairPerson_ = cm->chairTablePerson;
        const bool comboOffered = shown(cm->fillButton);
        const bool hammerOffered = shown(cm->hammerAttackButton);
        const bool objectOffered = shown(cm->playerAttackButton);
        if (hammerOffered != hammerOffered_)
            say(hammerOffered ? "offer: the hammer button shows" : "offer: the hammer button hides");
        if (objectOffered != objectOffered_)
            say(objectOffered ? "offer: the object-attack button shows" : "offer: the object-attack button hides");
        const bool hammerDown = shown(cm->hammerOnGround);
        if (hammerDown != hammerOnGround_ && introduced_)
            say(hammerDown ? "weapon: the hammer lies in the ring" : "weapon: the hammer is off the ground");
        hammerOnGround_ = hammerDown;
        comboOffered_ = comboOffered;
        hammerOffered_ = hammerOffered;
        objectOffered_ = objectOffered;
        // This counts the player's calls as the flag rises; the calls that really took the doubles
        // are counted separately below, for both sides.
        if (cm->isSecondCall && !secondCall_) {
            say("tag: the player calls the partner");
            ++m->tagCalls;
        }
        secondCall_ = cm->isSecondCall;
        if (cm->isSecondCallForEnemy && !secondCallEnemy_)
            say("tag: the opponent calls its partner");
        secondCallEnemy_ = cm->isSecondCallForEnemy;
        // Without a winner's name yet, the round end is told as "staged".
        if (cm->isRoundEned && !roundEnd_)
            say("round end: " + (cm->winnerPerson.empty() ? std::string("staged") : sideName(cm->winnerPerson) + " wins the round"));
        roundEnd_ = cm->isRoundEned;
    }
    // A call can reach its tag spot within the frame it starts; the doubles it takes show it.
    const bool tagCallHolds = v.roster->doubles.holds(Exchange::TagCall);
    // Counted as the hold begins, whichever side called, to be matched against tagEntries at the
    // result.
    if (tagCallHolds && !tagCallHolds_)
        ++m->tagCallsStarted;
    tagCallHolds_ = tagCallHolds;
    // The roster's index moving to another wrestler is what shows that the partner has taken over;
    // the check for >= 0 skips a line-up not yet seen.
    if (v.roster->playerRand != playerRand_ && playerRand_ >= 0 && v.player) {
        say("tag: " + v.player->name() + " is in for the player");
        ++m->tagEntries;
    }
    if (v.roster->enemyRand_1 != enemyRand_ && enemyRand_ >= 0 && v.enemy) {
        say("tag: " + v.enemy->name() + " is in for the opponent");
        ++m->tagEntries;
    }
    playerRand_ = v.roster->playerRand;
    enemyRand_ = v.roster->enemyRand_1;

    if (match.MatchEnded && !matchEnded_)
        say("match ends");
    matchEnded_ = match.MatchEnded;

    const bool win = v.winShown();
    const bool fail = v.failShown();
    if (win && !winShown_) {
        // Set as soon as the panel shows, while the record stays open for the coins and unlocks
        // that the panel's later steps write.
        m->result = "win";
        say("result: the win panel shows");
    }
    if (fail && !failShown_) {
        m->result = "fail";
        say("result: the fail panel shows");
    }
    winShown_ = win;
    failShown_ = fail;
    // The panel's delayed steps (payment is at once; unlock and report 1.8 s later) end by
    // stopping the game's time.
    if ((win || fail) && world_.time().timeScale() == 0.0f && !m->finished) {
        // From the next frame current() returns null, so this block runs once per match; m itself
        // stays valid here because no record is added in between.
        m->finished = true;
        checkMatchRules(*m, v);
        for (const std::string& broken : m->brokenRules)
            say("rules: " + broken);
        say("result: " + m->result + " (" + modeName(m->mode) + " level " + std::to_string(m->level) + ", " +
            std::to_string(m->blowsLanded) + " blows landed, " + std::to_string(m->blowsTaken) + " taken)");
    }
}

// At every result: no exchange has left a flag set, each side has one wrestler in the ring
// (its fighter, or its double in the round end), every tag call that started has brought its
// partner in, and the match logged no content error.
void Account::checkMatchRules(MatchRecord& m, const FightView& v) const
{
    // Without a combo manager the flags are skipped and the other rules are still checked. A name
    // in comboPerson counts as left over only when isComboOver is set.
    if (const ComboManager* cm = v.combo) {
        const std::pair<const char*, bool> flags[] = {
            {"isComboActive", cm->isComboActive},
            {"comboPerson", cm->isComboOver && !cm->comboPerson.empty()},
            {"ishammerPicked", cm->ishammerPicked},
            {"hammerButtonClick", cm->hammerButtonClick},
            {"hammerButtonClickByPlayer", cm->hammerButtonClickByPlayer},
            {"isHammerAttackHappend", cm->isHammerAttackHappend},
            {"isEnemyAttacking", cm->isEnemyAttacking},
            {"hammerPerson", !cm->hammerPerson.empty()},
            {"isChairButtonPressed", cm->isChairButtonPressed},
            {"chairAttackPressed", cm->chairAttackPressed},
            {"chairTablePerson", !cm->chairTablePerson.empty()},
            {"isSecondCall", cm->isSecondCall},
            {"isPlayerEnter", cm->isPlayerEnter},
            {"isSecondCallForEnemy", cm->isSecondCallForEnemy},
            {"isEnemyEnter", cm->isEnemyEnter},
            {"isEntryCombo", cm->isEntryCombo},
        };
        for (const auto& [name, set] : flags)
            if (set)
                m.brokenRules.push_back(std::string(name) + " is still set");
    }
    // Fighters and doubles of a side are counted together: a hidden fighter with its double shown
    // makes 1 and passes, both shown make 2, and neither makes 0; the last two are recorded.
    for (bool enemySide : {false, true}) {
        int inRing = 0;
        for (const auto* list : enemySide ? std::array{&v.roster->enemy, &v.roster->comboEnemy}
                                          : std::array{&v.roster->players, &v.roster->comboPlayers})
            for (const Ref<Object>& o : *list)
                inRing += shown(o) ? 1 : 0;
        if (inRing != 1)
            m.brokenRules.push_back(std::to_string(inRing) + " wrestlers in the ring for " +
                                    (enemySide ? "the opponent" : "the player"));
    }
    // Compares calls that took the doubles, not the player's button calls, because entries are
    // counted for both sides. Two started and one partner in breaks the rule.
    if (m.tagCallsStarted != m.tagEntries)
        m.brokenRules.push_back(std::to_string(m.tagCallsStarted) + " tag calls started, " + std::to_string(m.tagEntries) +
                                " partners came in");
    if (const std::size_t errors = world_.log().contentErrors() - contentErrorsAtMatchStart_; errors > 0)
        m.brokenRules.push_back(std::to_string(errors) + " content errors");
}

// Lists every record, including matches left or still open, so the "played" total can be higher
// than finishedMatches().
void Account::printSummary(std::FILE* out) const
{
    std::fprintf(out, "summary:\n");
    int wins = 0;
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        const MatchRecord& m = matches_[i];
        // Only a shown win panel counts; "left", "fail" and an empty result do not.
        wins += m.result == "win" ? 1 : 0;
        std::fprintf(out, "  match %zu: %s level %d, %s against %s%s: %s\n", i + 1, modeName(m.mode).c_str(), m.level,
                     m.player.c_str(), m.opponent.c_str(), m.tag ? " (tag)" : "", m.result.empty() ? "unfinished" : m.result.c_str());
        std::fprintf(out, "    fight %.1f s; blows landed %d (%.1f damage), taken %d (%.1f damage)\n", m.length(),
                     m.blowsLanded, static_cast<double>(m.damageDealt), m.blowsTaken, static_cast<double>(m.damageTaken));
        std::fprintf(out, "    combos %d by the player, %d by the opponent; hammer %d; objects %d; tag calls %d\n",
                     m.combosByPlayer, m.combosByEnemy, m.hammerAttacks, m.objectAttacks, m.tagCalls);
        // Joined with commas, and an empty list is printed as "nothing".
        std::string unlocks;
        for (const std::string& u : m.unlocks)
            unlocks += (unlocks.empty() ? "" : ", ") + u;
        std::fprintf(out, "    coins won %d; unlocked %s\n", m.coinsWon, unlocks.empty() ? "nothing" : unlocks.c_str());
        for (const std::string& broken : m.brokenRules)
            std::fprintf(out, "    rules broken: %s\n", broken.c_str());
    }
    std::fprintf(out, "matches: %zu played, %d won\n", matches_.size(), wins);
    // Read from the store at this moment, so purchases between matches are included, unlike in the
    // coins won per match.
    std::fprintf(out, "coins: %d\n", world_.prefs().getInt(keys::Coin));
}

} // namespace tb::autoplay
