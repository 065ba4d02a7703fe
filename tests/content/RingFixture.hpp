#pragma once

#include "content/ContentFixture.hpp"

#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <functional>

namespace tb::test {

// The choices the level screen leaves in the store before it loads the fight.
struct Match {
    const char* name;
    int players;  // "Players"
    int playerId; // "PlayerID"
    const char* enemy1;
    const char* enemy2;
};

// The fight scene built whole, from the line-up to the ring: a match's keys stored, the
// line-up opened, and (for cases about the fight itself) the entry skipped.
class RingFixture : public ContentFixture {
protected:
    static constexpr std::uint64_t kSeed = 7;
    static constexpr double kLongestHandOver = 2.0; // seconds from the skip to the fight

    std::string soundSwitch{keys::On};
    std::string musicSwitch{keys::On};

    void SetUp() override
    {
        world.random().reseed(kSeed);
        world.input().setScreenSize({1920, 1080});
    }

    void openLineUp(const Match& m)
    {
        prefs().setInt(keys::Players, m.players);
        prefs().setInt(keys::PlayerID, m.playerId);
        prefs().setString(keys::Enemy1, m.enemy1);
        prefs().setString(keys::Enemy2, m.enemy2);
        prefs().setInt(keys::Mode, modes::Easy);
        prefs().setInt(keys::E_LevelNumber, 0);
        prefs().setInt(keys::E_UnlockLevel, 1);
        prefs().setString(keys::Sound, soundSwitch);
        prefs().setString(keys::Music, musicSwitch);
        open(scenes::GamePlay);
    }

    // The line-up's first entry, started and skipped straight to the fight.
    void enterTheRing(const Match& m)
    {
        openLineUp(m);
        skipToTheFight();
    }
    void skipToTheFight()
    {
        ASSERT_TRUE(tap("DoneButton"));
        ASSERT_TRUE(tap("LetsFightButton"));
        frames(2);
        ASSERT_TRUE(tap("SkipButton"));
        ASSERT_TRUE(runUntil([&] { return shown("GamePlay"); }, kLongestHandOver)) << "the skip did not hand over";
        frames(1);
    }

    bool runUntil(const std::function<bool()>& done, double seconds)
    {
        const double until = world.time().time() + seconds;
        while (!done() && world.time().time() < until)
            frames(1);
        return done();
    }

    LevelManager& roster() { return *LevelManager::level_Manager; }
    Object& player() { return *LevelManager::at(roster().players, roster().playerRand); }
    Object& opponent() { return *LevelManager::at(roster().enemy, roster().enemyRand_1); }
};

} // namespace tb::test
