#pragma once

#include "fight/User_Stats.hpp"
#include "platform/Log.hpp"
#include "platform/Object.hpp"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tb {
class Preferences;
class World;
}

namespace tb::autoplay {

struct FightView;

// One match as it was played.
struct MatchRecord {
    int mode = 0;
    int level = 0; // 1..10
    bool tag = false;
    std::string player;
    std::string opponent;
    std::optional<double> roundStart; // game seconds
    std::optional<double> knockOut;
    std::string knockedOut;           // "Player" or "Enemy"
    std::string result;               // "win", "fail" or "" while unfinished
    int blowsLanded = 0;
    int blowsTaken = 0;
    float damageDealt = 0.0f;
    float damageTaken = 0.0f;
    int combosByPlayer = 0;
    int combosByEnemy = 0;
    int hammerAttacks = 0;
    int objectAttacks = 0;
    int tagCalls = 0;        // by the player
    int tagCallsStarted = 0; // calls that took the doubles, both sides
    int tagEntries = 0;      // partners that came in, both sides
    int coinsWon = 0;
    std::vector<std::string> unlocks;
    bool finished = false; // the result panel's delayed steps have run
    // What did not hold at the result of the rules every match keeps (see Account); empty
    // when they all held.
    std::vector<std::string> brokenRules;

    // Round start to knock-out, game seconds; 0 when either is missing.
    double length() const;
};

// Watches the game after every frame and tells what happened in plain lines: scenes, the
// round, blows (from health changes), combos, weapons, tag calls, the knock-out, the result,
// coins and unlocks, and the engine's log. It reads only; it changes nothing.
class Account {
public:
    // `out` null: keep the records, print nothing.
    Account(World& world, std::FILE* out);

    void afterTick();
    // A line from the engine's log (the front-end's sink hands them here).
    void logLine(const Log::Line& line);
    // A line of the bot's own (its purchases, its giving up).
    void note(const std::string& text);

    const std::vector<MatchRecord>& matches() const { return matches_; }
    int finishedMatches() const;
    // The scene a run is in and for how many frames it has been there.
    const std::string& scene() const { return scene_; }
    std::uint64_t framesInScene() const;

    void printSummary(std::FILE* out) const;

private:
    void say(const std::string& text);
    void watchFight();
    void watchStore();
    void checkMatchRules(MatchRecord& m, const FightView& v) const;
    MatchRecord* current();

    World& world_;
    std::FILE* out_;
    std::string scene_;
    std::uint64_t sceneFrame_ = 0;
    std::vector<MatchRecord> matches_;
    std::map<std::string, int> store_; // the int keys the account follows
    const Preferences* storeSeen_ = nullptr; // and the store's change count when last read
    std::uint64_t storeChangesSeen_ = 0;
    std::size_t analyticsSeen_ = 0;
    std::size_t contentErrorsAtMatchStart_ = 0;

    // The fight as last seen.
    struct Fighter {
        Ref<Object> object;
        Ref<User_Stats> stats; // the fighter's own, found once when the roster is first read
        float health = 0.0f;
        bool enemySide = false;
        bool down = false;
    };
    std::vector<Fighter> fighters_;
    bool introduced_ = false;
    bool roundStarted_ = false;
    bool matchEnded_ = false;
    bool comboActive_ = false;
    std::string hammerPerson_;
    std::string chairPerson_;
    bool secondCall_ = false;
    bool secondCallEnemy_ = false;
    bool tagCallHolds_ = false;
    int playerRand_ = -1;
    int enemyRand_ = -1;
    bool roundEnd_ = false;
    bool winShown_ = false;
    bool failShown_ = false;
    bool comboOffered_ = false;
    bool hammerOffered_ = false;
    bool objectOffered_ = false;
    bool hammerOnGround_ = false;
};

} // namespace tb::autoplay
