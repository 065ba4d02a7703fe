/*
 * Checks which wrestlers a roster switches on for the match described in the preferences. A test
 * writes the choices, builds a roster of named objects and steps one frame; the roster resolves
 * its choices in that frame, and the test compares the names of all objects still active. The
 * current roster is held in a static slot that outlives a single test, so it has to be emptied
 * before another roster is built.
 */
#include "support/WorldFixture.hpp"

#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

#include <set>

namespace tb::test {
namespace {

// A roster of eleven wrestlers a side, named so a test can list what is active.
class LevelManagerTest : public WorldFixture {
protected:
    static constexpr int kWrestlers = 11;

    // The first roster to claim the slot keeps it, so one left over from an earlier test would
    // shut out the roster under test.
    void SetUp() override { LevelManager::level_Manager.reset(); }

    LevelManager& build(bool isTwoEnemy = false, int enemyRand2 = 0) { return build(world, isTwoEnemy, enemyRand2); }

    // Takes the world as an argument because the table test builds a new one for each row.
    static LevelManager& build(World& w, bool isTwoEnemy = false, int enemyRand2 = 0)
    {
        // Hides the fixture's own make, so the objects go into the given world and not into the
        // fixture's.
        auto make = [&](const std::string& name) -> Object& { return w.scene().create(name); };
        Object& holder = make("Roster");
        LevelManager& roster = holder.add<LevelManager>();
        auto side = [&](std::vector<Ref<Object>>& list, const std::string& prefix) {
            for (int i = 0; i < kWrestlers; ++i)
                list.emplace_back(make(prefix + std::to_string(i)));
        };
        side(roster.playerSelector, "pSel");
        side(roster.players, "p");
        side(roster.comboPlayers, "pCombo");
        side(roster.s_Player, "pWait");
        // Opponents are identified by name: companions and waiting figures are "E1".."E11".
        for (int j = 0; j < kWrestlers; ++j) {
            // Opponent names count from 1 and figure names from 0, so opponent "E5" goes with
            // figure "e4".
            roster.enemySelector.emplace_back(make("E" + std::to_string(j + 1)));
            roster.enemy.emplace_back(make("e" + std::to_string(j)));
            roster.comboEnemy.emplace_back(make("eCombo" + std::to_string(j)));
        }
        for (int j = 0; j < kWrestlers; ++j)
            roster.s_Enemy.emplace_back(make("E" + std::to_string(j + 1)));
        // Set before the first tick, because that is when the roster makes its choice.
        roster.isTwoEnemy = isTwoEnemy;
        roster.enemyRand_2 = enemyRand2;
        return roster;
    }

    std::set<std::string> active() { return active(world); }

    static std::set<std::string> active(World& w)
    {
        std::set<std::string> names;
        // Names are gathered in a set, so two active objects with one name appear once. The
        // roster's holder is left out because it is active in every case.
        for (const auto& o : w.scene().objects())
            if (o->activeInHierarchy() && o->name() != "Roster")
                names.insert(o->name());
        return names;
    }
};

TEST_F(LevelManagerTest, ResolutionTable)
{
    // The whole active set is compared, so a figure left on by mistake fails too. In the tag match
    // "E5" selects index 4, giving e4 and its companion, while pWait7 and E2 wait. "E99" matches
    // nobody, so index 0 stays. With no player count stored, even the stored player 5 and opponent
    // "E5" are ignored.
    struct Case {
        const char* name;
        int players;
        int playerId;
        const char* enemy1;
        const char* enemy2;
        int sPlayer;
        std::set<std::string> active;
    };
    // The opponent's companion in a one-against-one match and its waiting figure in a tag
    // match share the name "E<n>", so both appear under that name.
    const Case cases[] = {
        {"one against one", 1, 3, "E5", "No_Enemy", 0, {"p3", "pSel3", "e4", "E5"}},
        {"tag match", 2, 3, "E5", "E2", 7, {"p3", "pSel3", "e4", "E5", "pWait7", "E2"}},
        {"tag match, same opponent twice", 2, 0, "E9", "E9", 1, {"p0", "pSel0", "e8", "E9", "pWait1"}},
        {"unknown opponent keeps the editor index", 1, 2, "E99", "No_Enemy", 0, {"p2", "pSel2", "e0", "E1"}},
        {"never written store", 0, 5, "E5", "", 0, {"p0", "pSel0", "e0", "E1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w; // a fresh world per case
        LevelManager::level_Manager.reset();
        w.prefs().setInt(keys::Players, c.players);
        w.prefs().setInt(keys::PlayerID, c.playerId);
        w.prefs().setString(keys::Enemy1, c.enemy1);
        w.prefs().setString(keys::Enemy2, c.enemy2);
        w.prefs().setInt(keys::S_Player, c.sPlayer);
        LevelManager& roster = build(w);
        w.tick(kFrame);
        EXPECT_EQ(active(w), c.active);
        EXPECT_EQ(LevelManager::level_Manager.get(), &roster);
        // This holds for the unknown opponent as well: falling back is not reported as a content
        // error.
        EXPECT_EQ(w.log().contentErrors(), 0u);
    }
}

TEST_F(LevelManagerTest, SecondOpponentFromTheEditor)
{
    world.prefs().setInt(keys::Players, 1);
    world.prefs().setInt(keys::PlayerID, 0);
    world.prefs().setString(keys::Enemy1, "E3");
    // The second opponent comes from the roster's own fields, not from the store: index 6 adds e6
    // and its companion E7 although only one player is stored.
    build(true, 6);
    frames(1);
    EXPECT_EQ(active(), (std::set<std::string>{"p0", "pSel0", "e2", "E3", "e6", "E7"}));
}

TEST_F(LevelManagerTest, StoredIndexOutsideTheRosterFallsBackToTheFirstWrestler)
{
    world.prefs().setInt(keys::Players, 2);
    // The two stored indices miss the valid range 0 to 10 on opposite sides, and both must become
    // 0. The log message counts wrestlers from 1, so it calls that index wrestler 1.
    world.prefs().setInt(keys::PlayerID, 42);
    world.prefs().setInt(keys::S_Player, -3);
    world.prefs().setString(keys::Enemy1, "E1");
    world.prefs().setString(keys::Enemy2, "E2");
    LevelManager& roster = build();
    frames(1);
    EXPECT_EQ(roster.playerRand, 0);
    EXPECT_EQ(roster.s_playerRand, 0);
    EXPECT_TRUE(world.log().contains("Stored \"PlayerID\" 42 is outside the roster of 11; using wrestler 1"));
    EXPECT_TRUE(active().count("p0"));
}

TEST_F(LevelManagerTest, ResolvesBeforeOtherStartSteps)
{
    struct Reader : Behaviour {
        // Starts at -1, so a start that never ran cannot be mistaken for one that read an index.
        // The expected 4 also differs from the fallback index 0.
        int seen = -1;
        void start() override { seen = LevelManager::level_Manager->playerRand; }
    };
    world.prefs().setInt(keys::Players, 1);
    world.prefs().setInt(keys::PlayerID, 4);
    Reader& reader = make("reader").add<Reader>(); // created before the roster
    build();
    frames(1);
    EXPECT_EQ(reader.seen, 4);
}

TEST_F(LevelManagerTest, FirstRosterKeepsTheSlot)
{
    LevelManager& first = build();
    // No frame is stepped, so the slot must already be claimed when a roster is added, and a later
    // one must leave it alone.
    make("second").add<LevelManager>();
    EXPECT_EQ(LevelManager::level_Manager.get(), &first);
}

} // namespace
} // namespace tb::test
