// The headless front-end, run as the player would run it: the built binary as a child
// process, each case with its own store in a fresh folder.

#include "app/system/FileStorage.hpp"
#include "platform/Log.hpp"
#include "platform/services/Preferences.hpp"
#include "state/ControlLayout.hpp"

#include "support/Files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tb::test::readAll;
using tb::test::shellQuoted;

// A seed with which the bot wins Easy level 1 from a fresh store.
constexpr const char* kWinningSeed = "3";
// A seed whose first match has a fighter floored against the ropes.
constexpr const char* kWalkBackInSeed = "5";
// Easy level 1 pays this, on top of the main menu's starting balance.
constexpr int kStartingCoins = 500;
// A first win on a fresh store therefore leaves 500 + 100 = 600 coins.
constexpr int kEasyLevel1Reward = 100;

// What one finished child process left behind. `exitCode` stays -1 when there was no normal exit.
// `out` and `err` are copies of the captured files, so they outlast the next run, which overwrites
// those files.
struct Ran {
    int exitCode = -1;
    std::string out;
    std::string err;

    // The value after "<label>: " on the last line that starts with it; "" when none.
    std::string last(const std::string& label) const
    {
        std::istringstream lines(out);
        std::string line;
        std::string found;
        // With a start position of 0, `rfind` can match only at the beginning of the line, so a
        // label in the middle of a line does not count. A later match replaces an earlier one,
        // which gives the final value when several matches were played.
        while (std::getline(lines, line))
            if (line.rfind(label + ": ", 0) == 0)
                found = line.substr(label.size() + 2);
        return found;
    }
    // A newline at the end of the output adds no empty entry, so `back()` is the last line
    // printed. Empty output gives an empty list; check the exit code or the size before calling
    // `back()`.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> all;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }
};

// Gives each case a folder of its own for stores, traces and captured output, and runs the game
// through the shell. The parameterised suites below build on it, so each of their cases gets a
// separate folder too.
class Headless : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep cases apart when several test processes run at
        // once.
        dir = fs::temp_directory_path() /
              ("turnbuckle-app-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // A folder left by an earlier process with the same id would bring an old store into a
        // test that counts on a fresh one.
        fs::remove_all(dir);
        // The names of parameterised tests contain slashes, such as "Cases/HeadlessGivesUp", so
        // the path can be several folders deep and the parents have to be made as well.
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // A failed case keeps its folder, so its stores, traces and output can be looked at
        // afterwards.
        if (!HasFailure())
            fs::remove_all(dir);
    }

    // Only builds the path and creates nothing; the cases about a missing store depend on that.
    fs::path file(const std::string& name) const { return dir / name; }

    // With `limits` (shell commands such as "ulimit -f 4") the game runs under them, its
    // output and errors through a pipe into `out`, so the limits hold for the game's files only.
    Ran run(const std::vector<std::string>& args, const std::string& limits = {}) const
    {
        std::string command = shellQuoted(TB_TURNBUCKLE_BINARY);
        for (const std::string& a : args)
            command += " " + shellQuoted(a);
        const fs::path out = file("stdout.txt");
        const fs::path err = file("stderr.txt");
        // `cat` stands outside the parentheses, so it writes the output file free of the limits.
        // The game's errors are merged into `out` here, and `err` holds only what `cat` itself
        // reports. The shell's status for a pipe is that of its last command, so in this branch
        // the exit code is the one of `cat`.
        if (!limits.empty())
            command = "(" + limits + "; exec " + command + ") 2>&1 | cat >" + shellQuoted(out.string()) + " 2>" +
                      shellQuoted(err.string());
        else
            command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
        // `std::system` gives a wait status, not an exit code, and it has to be unpacked with the
        // macros below. A shell that did not exit normally gives -1.
        const int status = std::system(command.c_str());
        Ran r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readAll(out);
        r.err = readAll(err);
        return r;
    }

    // Fails with the tail of the run's output, so a failure shows what the bot saw.
    static std::string tail(const Ran& r, std::size_t n = 40)
    {
        const auto all = r.lines();
        std::string t;
        // With 100 lines and n = 40 the loop starts at line index 60; with 40 lines or fewer it
        // starts at 0. Comparing before subtracting keeps the unsigned size from wrapping round to
        // a huge index.
        for (std::size_t i = all.size() > n ? all.size() - n : 0; i < all.size(); ++i)
            t += all[i] + "\n";
        return t + r.err;
    }
};

TEST_F(Headless, FreshStoreWinsEasyLevelOneAndSavesCoinsAndUnlock)
{
    const std::string prefs = file("prefs").string();
    const Ran play = run({"--headless", "--seed", kWinningSeed, "--prefs", prefs});
    ASSERT_EQ(play.exitCode, 0) << tail(play);
    const auto lines = play.lines();
    // The next check indexes the line before the last, which needs at least two lines. The result
    // comes next to last and the hash last, so both are checked by their position.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "result: win") << tail(play);
    EXPECT_EQ(lines.back().rfind("state hash: ", 0), 0u) << tail(play);
    // The account went through every screen on the way.
    for (const char* scene : {"Splash", "MainMenu", "Character Selection", "Level Selection", "Loading", "GamePlay"})
        EXPECT_NE(play.out.find(std::string("scene: ") + scene), std::string::npos) << scene << "\n" << tail(play);
    EXPECT_NE(play.out.find("round starts"), std::string::npos) << tail(play);
    EXPECT_NE(play.out.find("knock-out"), std::string::npos) << tail(play);

    // A second process reads the store back, so the values checked here have really reached the
    // disk and are not just the first process's memory.
    const Ran dump = run({"--prefs", prefs, "--dump-prefs"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const auto saved = dump.lines();
    // Compares whole lines, so "Coin int 600" is not satisfied by "Coin int 6000".
    auto has = [&](const std::string& line) { return std::find(saved.begin(), saved.end(), line) != saved.end(); };
    EXPECT_TRUE(has("Coin int " + std::to_string(kStartingCoins + kEasyLevel1Reward))) << dump.out;
    // The unlock key counts level cards from 1 while the level number counts from 0: winning level
    // 1 opens card 2 and leaves the number of the level played at 0.
    EXPECT_TRUE(has("E_UnlockLevel int 2")) << dump.out;
    EXPECT_TRUE(has("E_LevelNumber int 0")) << dump.out;
    EXPECT_TRUE(has("Mode int 1")) << dump.out;
    EXPECT_TRUE(has("PrivacyPolicy int 2")) << dump.out;
}

// The account says what became of the store: problems found when it opened come first (they
// happen before anything is played), and the line before the result says whether the run's
// progress was saved, or why not.
TEST_F(Headless, TheAccountSaysWhatBecameOfTheStore)
{
    struct Case {
        const char* name;
        // Runs before the game starts and may put something in the folder first. An empty list
        // means that no store is named on the command line.
        std::function<std::vector<std::string>(const fs::path& folder)> prepare; // the store options
        std::string limits;
        std::vector<std::string> says; // in the output, in this order
        bool foundAtOpen = false;      // the store's warning comes before the first scene
    };
    // Names a store inside the case's folder without creating it, so by itself it stands for a
    // fresh store.
    const auto storeIn = [](const fs::path& folder) { return std::vector<std::string>{"--prefs", (folder / "prefs").string()}; };
    const std::vector<Case> cases{
        {"a fresh store", storeIn, "", {"progress: saved\nresult: win\n"}},
        {"no store", [](const fs::path&) { return std::vector<std::string>{}; }, "",
         {"progress: not saved (the store lives in memory only)\nresult: win\n"}},
        {"a damaged store",
         [&](const fs::path& folder) {
             // The game reports this file as cut short and moves it aside. That frees the name,
             // which is why the run can still end with its progress saved.
             std::ofstream(folder / "prefs") << "turnbuckle prefs 1\n12 00000000\ni\tCoin\t5\n";
             return storeIn(folder);
         },
         "",
         {"warning: Preferences: '", "is cut short; moved it aside to '", "progress: saved\nresult: win\n"},
         true},
        {"a link to nowhere",
         [](const fs::path& folder) {
             // A relative link target is resolved from the link's own folder, so this points at
             // `gone/prefs` beside it, and `gone` does not exist. The check at the end of the loop
             // looks for that folder.
             fs::create_symlink("gone/prefs", folder / "prefs");
             return std::vector<std::string>{"--prefs", (folder / "prefs").string()};
         },
         "",
         {"which does not exist; left it as it is", "progress: not saved (", "in memory)\nresult: win\n"},
         true},
        {"a file-size limit",
         [&](const fs::path& folder) {
             tb::Log log;
             tb::Preferences store(log, std::make_unique<tb::FileStorage>(folder / "prefs"));
             // Makes the store larger than the limit allows. The shell counts `ulimit -f` in
             // blocks of 512 or 1024 bytes, so 4 blocks are 2048 or 4096 bytes, both below these
             // 8000. The test process writes the store itself, and the limit does not bind it.
             store.setString("padding", std::string(8000, 'x'));
             return storeIn(folder);
         },
         "ulimit -f 4",
         {"warning: Preferences: cannot save", "progress: not saved (cannot save '", "File too large)\nresult: win\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case names contain spaces, so the store's path also has to survive the quoting of
        // the command line.
        const fs::path folder = file(std::string("store ") + c.name);
        fs::create_directory(folder);
        std::vector<std::string> args{"--headless", "--seed", kWinningSeed};
        for (const std::string& a : c.prepare(folder))
            args.push_back(a);
        const Ran r = run(args, c.limits);
        EXPECT_EQ(r.exitCode, 0) << tail(r);
        // Each search starts where the text before it was found, which is what enforces the order.
        // A text that is missing fails its own check and leaves the position alone, so the ones
        // after it are still looked for.
        std::size_t at = 0;
        for (const std::string& said : c.says) {
            const std::size_t found = r.out.find(said, at);
            EXPECT_NE(found, std::string::npos) << said << "\n" << tail(r);
            at = found == std::string::npos ? at : found;
        }
        if (c.foundAtOpen) {
            EXPECT_LT(r.out.find("warning: Preferences"), r.out.find("scene: ")) << "the store's problem comes first";
        }
        EXPECT_FALSE(fs::exists(folder / "gone")) << "no folder is made where a link points";
    }
}

// A replayed trace that brings many stored values writes them as one store, not one rewrite
// each (ten thousand rewrites took half a minute).
TEST_F(Headless, AReplayWithManyStoredValuesWritesThemAtOnce)
{
    const std::string trace = file("run.trace").string();
    // Recorded without a store, so the stored values in the replay come from the trace alone.
    const Ran recorded = run({"--headless", "--seed", kWinningSeed, "--trace", trace});
    ASSERT_EQ(recorded.exitCode, 0) << tail(recorded);
    std::string text = readAll(trace);
    std::string values;
    for (int i = 0; i < 10000; ++i)
        values += "pref\tfiller" + std::to_string(i) + "\tint\t" + std::to_string(i) + "\n";
    // Puts the values on the lines right after the one with "mobile ", ahead of the events.
    text.insert(text.find("\n", text.find("mobile ")) + 1, values);
    // Cuts the recorded hash and whatever follows it: a replay compares its own hash with the
    // recorded one, and this test is about the store. `erase` throws if the trace holds no hash,
    // so a change of the format is noticed here.
    text.erase(text.find("hash "));
    std::ofstream(trace, std::ios::binary | std::ios::trunc) << text;

    const fs::path prefs = file("prefs");
    const Ran replayed = run({"--headless", "--replay", trace, "--prefs", prefs.string()});
    ASSERT_EQ(replayed.exitCode, 0) << tail(replayed);
    EXPECT_EQ(replayed.last("result"), recorded.last("result"));
    EXPECT_EQ(replayed.last("progress"), "saved");
    const Ran dump = run({"--prefs", prefs.string(), "--dump-prefs"});
    // The values are numbered from 0, so 9999 is the last of the ten thousand; finding it shows
    // that the list was taken to its end.
    EXPECT_NE(dump.out.find("filler9999 int 9999\n"), std::string::npos);
}

// One scripted match, start to finish, pinned to its state hash: any change to what the game
// does in it shows here. When a change is meant, play it once and take the new hash.
TEST_F(Headless, GoldenMatchKeepsItsHash)
{
    // No store is named, so progress from an earlier run cannot change the match. The hash is
    // still printed under `--quiet`, as the last line.
    const Ran play = run({"--headless", "--seed", kWinningSeed, "--quiet"});
    ASSERT_EQ(play.exitCode, 0) << tail(play);
    EXPECT_EQ(play.lines().back(), "state hash: 28c1ca3ab9221ee3") << tail(play);
}

TEST_F(Headless, SameSeedGivesTheSameRunAndAnotherSeedAnotherOne)
{
    // Each run has a store of its own. With a shared one the second run would begin with the first
    // one's coins and unlocked level and could not repeat it.
    const Ran a = run({"--headless", "--seed", "11", "--prefs", file("a").string()});
    const Ran b = run({"--headless", "--seed", "11", "--prefs", file("b").string()});
    const Ran c = run({"--headless", "--seed", "12", "--prefs", file("c").string()});
    ASSERT_EQ(a.exitCode, 0) << tail(a);
    ASSERT_EQ(b.exitCode, 0) << tail(b);
    ASSERT_EQ(c.exitCode, 0) << tail(c);
    // Two missing hashes would compare as equal empty strings, so there has to be one before the
    // comparison means something.
    ASSERT_FALSE(a.last("state hash").empty());
    EXPECT_EQ(a.last("state hash"), b.last("state hash"));
    // The two stores have different paths, so this also requires that the account does not print
    // where the store is.
    EXPECT_EQ(a.out, b.out) << "the whole account repeats, line for line";
    EXPECT_NE(a.last("state hash"), c.last("state hash"));
}

TEST_F(Headless, ReplayedTraceReproducesTheHash)
{
    const std::string trace = file("run.trace").string();
    const Ran recorded = run({"--headless", "--seed", "5", "--trace", trace});
    ASSERT_EQ(recorded.exitCode, 0) << tail(recorded);
    // The trace must hold real input and its end mark; without them, equal hashes would say little
    // about replaying input.
    const std::string text = readAll(trace);
    ASSERT_NE(text.find("touch-down"), std::string::npos) << "the bot tapped its way through the menus";
    ASSERT_NE(text.find("\nend "), std::string::npos);

    // No seed is passed, because the trace carries its own. The replay drives the game from the
    // recorded events in place of the bot.
    const Ran replayed = run({"--headless", "--replay", trace});
    ASSERT_EQ(replayed.exitCode, 0) << tail(replayed);
    EXPECT_EQ(replayed.last("state hash"), recorded.last("state hash"));
    EXPECT_EQ(replayed.last("result"), recorded.last("result"));
}

TEST_F(Headless, TwoMatchesInARowGoOnWithNextToTheUnlockedLevel)
{
    const std::string prefs = file("prefs").string();
    const Ran play = run({"--headless", "--seed", kWinningSeed, "--matches", "2", "--prefs", prefs});
    ASSERT_EQ(play.exitCode, 0) << tail(play);
    EXPECT_NE(play.out.find("taps 'NextButton' (OnNext)"), std::string::npos) << tail(play);
    EXPECT_NE(play.out.find("match 2: Easy level 2"), std::string::npos) << tail(play);
    const Ran dump = run({"--prefs", prefs, "--dump-prefs"});
    // Two wins from a fresh store take the unlock from 1 to 3, while the level number, counted
    // from 0, stands at 1 for the second level. The newline in the pattern keeps 3 from matching a
    // longer number.
    EXPECT_NE(dump.out.find("E_UnlockLevel int 3\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("E_LevelNumber int 1\n"), std::string::npos) << dump.out;
}

TEST_F(Headless, MobileSchemePlaysByTouchAlone)
{
    const std::string trace = file("touch.trace").string();
    const Ran play = run({"--headless", "--mobile", "--seed", kWinningSeed, "--trace", trace});
    ASSERT_EQ(play.exitCode, 0) << tail(play);
    const std::string result = play.last("result");
    // Either result will do, since the case is about how the controls were worked; only a run
    // without a result is ruled out.
    EXPECT_TRUE(result == "win" || result == "fail") << tail(play);
    const std::string text = readAll(trace);
    // The pattern ends at the dash, so it covers a key going down as well as one coming up.
    EXPECT_EQ(text.find(" key-"), std::string::npos) << "no key was pressed";
    // Finger 0 is the one on the stick. The spaces around the 0 keep other ids, such as 10, from
    // matching.
    EXPECT_NE(text.find(" touch-move 0 "), std::string::npos) << "the joystick finger was dragged";
    EXPECT_NE(play.out.find("hits"), std::string::npos) << "blows landed through the fight buttons\n" << tail(play);
}

// The player's own arrangement: mirrored for the left hand, the punch grown in the middle of
// the screen. The built-in player finds the controls where they now stand and still wins.
TEST_F(Headless, MobileSchemeWinsWithAnEditedLayout)
{
    const std::string prefs = file("prefs").string();
    // The centre is the placed (0.5, 0.55) of a 1920 by 1080 screen: 960 and 594. The standard
    // button below is 1880 - 1670 = 210 wide; 1.3 times that is 273, and half of it is 136.5.
    const tb::Rect punch{{960.0f - 136.5f, 594.0f - 136.5f}, {960.0f + 136.5f, 594.0f + 136.5f}}; // 210 x 1.3
    const tb::Rect standardPunch{{1670.0f, 40.0f}, {1880.0f, 250.0f}};
    {
        // The enclosing braces end the store object before the game opens the same file, so the
        // test process no longer holds it while the game plays.
        tb::Log log;
        tb::Preferences store(log, std::make_unique<tb::FileStorage>(prefs));
        tb::ControlLayout layout;
        layout.setLeftHanded(true);
        layout.place("PunchButton", {{0.5f, 0.55f}, 1.3f});
        layout.save(store);
    }
    const std::string trace = file("touch.trace").string();
    const Ran play = run({"--headless", "--mobile", "--seed", kWinningSeed, "--prefs", prefs, "--trace", trace});
    ASSERT_EQ(play.exitCode, 0) << tail(play);
    EXPECT_EQ(play.last("result"), "win") << tail(play);

    // "<frame> touch-down <id> <x> <y>": the stick's finger (id 0) goes down on the right half,
    // the punches land on the moved button and none on its old corner.
    int stickDowns = 0, onPunch = 0, onOldCorner = 0;
    std::istringstream lines(readAll(trace));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string frame, kind;
        int id = 0;
        glm::vec2 at{0.0f};
        // Header lines and events with other fields do not parse into these five and are skipped,
        // as is each event that is not a finger going down.
        if (!(fields >> frame >> kind >> id >> at.x >> at.y) || kind != "touch-down")
            continue;
        if (id == 0) {
            ++stickDowns;
            EXPECT_GT(at.x, 960.0f) << line;
        } else {
            // `contains` adds 1 for a hit and 0 for a miss. The rectangles lie apart, x 823.5 to
            // 1096.5 against 1670 to 1880, so one touch cannot count for both.
            onPunch += punch.contains(at);
            onOldCorner += standardPunch.contains(at);
        }
    }
    // Without this the check inside the loop would pass on a trace in which the stick was not
    // touched at all.
    EXPECT_GT(stickDowns, 0);
    EXPECT_GT(onPunch, 0) << "no punch was thrown where the button now stands";
    EXPECT_EQ(onOldCorner, 0) << "a finger went to where the punch used to be";
}

TEST_F(Headless, KeyboardSchemeStrikesWithTheKeys)
{
    const std::string trace = file("keys.trace").string();
    const Ran play = run({"--headless", "--seed", kWinningSeed, "--trace", trace});
    ASSERT_EQ(play.exitCode, 0) << tail(play);
    const std::string text = readAll(trace);
    // J punches and K kicks. Which of them the bot chooses is left open, so a change in its taste
    // for one blow does not fail the case.
    EXPECT_TRUE(text.find(" key-down J") != std::string::npos || text.find(" key-down K") != std::string::npos);
    EXPECT_NE(text.find(" key-down D"), std::string::npos) << "walked toward the opponent";
    EXPECT_NE(play.out.find("blow: the player hits"), std::string::npos) << tail(play);
}

// A real match in which a fighter is floored against the ropes: it climbs back in from the
// apron, and the match goes on with blows after the walk, to its result.
TEST_F(Headless, AWalkBackInFromTheApronHandsTheFightBack)
{
    const Ran play = run({"--headless", "--seed", kWalkBackInSeed});
    ASSERT_EQ(play.exitCode, 0) << tail(play);
    const std::size_t walk = play.out.find("climb back in from the apron");
    ASSERT_NE(walk, std::string::npos) << tail(play);
    // The search starts at the walk's own line, because a blow struck before it would not show
    // that the fight went on.
    EXPECT_NE(play.out.find("blow: ", walk), std::string::npos) << "no blow after the walk\n" << tail(play);
    const std::string result = play.last("result");
    EXPECT_TRUE(result == "win" || result == "fail") << tail(play);
}

struct GiveUp {
    // Options put after the common ones; together they ask for a run that cannot be finished.
    std::vector<std::string> args;
    const char* says;
};

class HeadlessGivesUp : public Headless, public ::testing::WithParamInterface<GiveUp> {};

// A run that cannot finish ends with exit 1 and says why, instead of hanging.
TEST_P(HeadlessGivesUp, ExitOneWithTheReason)
{
    std::vector<std::string> args{"--headless", "--seed", kWinningSeed};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const Ran r = run(args);
    EXPECT_EQ(r.exitCode, 1) << tail(r);
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    // A run that gives up still prints its result line, so a caller reading only the output can
    // tell it from a lost match.
    EXPECT_EQ(r.last("result"), "unfinished") << tail(r);
}

// Each reason follows from a fresh store or a tight limit: the starting 500 coins do not pay for a
// wrestler at 800, only level 1 of Easy is open, and 5 s is too short for this seed's match.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessGivesUp,
    ::testing::Values(GiveUp{{"--wrestler", "2"}, "wrestler 2 costs 800 coins"},
                      GiveUp{{"--level", "3"}, "level 3 of Easy is locked (E_UnlockLevel = 1)"},
                      GiveUp{{"--match-cap", "5"}, "safety cap: the match ran 5 s"}));

TEST_F(Headless, ReportHasARowForEveryLevelOfEveryMode)
{
    const Ran r = run({"--headless", "--report", "--runs", "1", "--seed", kWinningSeed});
    ASSERT_EQ(r.exitCode, 0) << tail(r);
    // Three modes with ten levels each give 30 rows, and one run per level makes the 30 fights of
    // the closing line. The space after each mode name keeps longer words from counting as rows.
    int rows = 0;
    for (const std::string& line : r.lines())
        for (const char* mode : {"Easy ", "Medium ", "Hard "})
            if (line.rfind(mode, 0) == 0)
                ++rows;
    EXPECT_EQ(rows, 30) << r.out;
    EXPECT_NE(r.out.find("all: 30 fights"), std::string::npos) << r.out;
}

// Over many seeds, in both control schemes, every match comes to a result, and at each result
// the account finds the match's rules kept: no exchange left half-done, one wrestler in the
// ring a side, every tag call ended, no content error.
TEST_F(Headless, EveryMatchOverManySeedsEndsAndKeepsTheRules)
{
    if (TB_SANITIZED)
        GTEST_SKIP() << "90 whole fights: played in the plain build";
    // The report covers 30 levels, so two runs each at the keys and one each by touch make 60 + 30
    // = 90 fights.
    for (const std::vector<std::string>& scheme : {std::vector<std::string>{"--runs", "2", "--seed", "901"},
                                                   std::vector<std::string>{"--runs", "1", "--seed", "977", "--mobile"}}) {
        std::vector<std::string> args{"--headless", "--report"};
        args.insert(args.end(), scheme.begin(), scheme.end());
        const Ran r = run(args);
        EXPECT_EQ(r.exitCode, 0) << tail(r);
        EXPECT_NE(r.out.find("0 runs without a result, 0 breaking the match rules"), std::string::npos) << r.out;
    }
}

// A new player who only does what the coach's prompts ask wins its first fight, whatever the
// seed, at the keys and by touch; the account names each prompt it followed, from the walk at
// the bell on.
TEST_F(Headless, ANoviceFollowingTheCoachWinsItsFirstFight)
{
    struct Case {
        const char* seed;
        bool mobile;
    };
    // Eight seeds at the keys and four by touch, none used twice.
    const Case cases[] = {{"1", false}, {"2", false}, {"3", false}, {"4", false}, {"5", false}, {"6", false},
                          {"7", false}, {"8", false}, {"9", true},  {"10", true}, {"11", true}, {"12", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("seed ") + k.seed + (k.mobile ? " by touch" : " at the keys"));
        std::vector<std::string> args{"--headless", "--novice", "--seed", k.seed};
        if (k.mobile)
            args.push_back("--mobile");
        const Ran r = run(args);
        ASSERT_EQ(r.exitCode, 0) << tail(r);
        EXPECT_NE(r.out.find("\nresult: win\n"), std::string::npos) << tail(r);
        // The coach words its prompts for the controls in use, so the expected text depends on the
        // scheme. These strings have to match the prompts letter for letter.
        const std::string walk = k.mobile ? "follows the coach: \"Walk to him: drag the stick\""
                                          : "follows the coach: \"Walk to him: ARROWS / WASD\"";
        const std::string strike = k.mobile ? "follows the coach: \"Tap PUNCH or KICK\""
                                            : "follows the coach: \"Press J to punch, K to kick\"";
        const std::size_t bell = r.out.find("the bell rings");
        const std::size_t walked = r.out.find(walk);
        const std::size_t struck = r.out.find(strike);
        // `npos` is the largest value there is, so a strike prompt that is missing would pass the
        // order checks below. All three positions must be real before they are compared.
        ASSERT_NE(bell, std::string::npos) << tail(r);
        ASSERT_NE(walked, std::string::npos) << r.out;
        ASSERT_NE(struck, std::string::npos) << r.out;
        EXPECT_LT(bell, walked);
        EXPECT_LT(walked, struck);
    }
}

// Through the menus into the training room, every action tried once with what it dealt, and
// out by back, at the keys and by touch. The store holds only what the menus on the way wrote:
// the starting coins, the settings, the mode and the match set-up; nothing won, unlocked or
// learned.
TEST_F(Headless, TrainingTriesEveryActionOnceAndChangesNoProgress)
{
    // Only whether an action dealt anything is pinned, not how much, so a change to the amounts
    // does not touch this test.
    enum class Deals { Some, None };
    struct Try {
        const char* action;
        Deals deals;
    };
    const Try tries[] = {{"PUNCH", Deals::Some}, {"KICK", Deals::Some},  {"BLOCK", Deals::None}, {"DODGE", Deals::None},
                         {"COMBO", Deals::Some}, {"CHAIR", Deals::Some}, {"TABLE", Deals::Some}, {"STAIR", Deals::Some},
                         {"TAUNT", Deals::None}, {"HAMMER", Deals::Some}};
    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "by touch" : "at the keys");
        // Each scheme starts from its own new store; otherwise the second pass would find what the
        // menus wrote during the first.
        const std::string prefs = file(mobile ? "touch.prefs" : "keys.prefs").string();
        std::vector<std::string> args{"--headless", "--training", "--seed", "7", "--prefs", prefs};
        if (mobile)
            args.push_back("--mobile");
        const Ran r = run(args);
        ASSERT_EQ(r.exitCode, 0) << tail(r);
        EXPECT_EQ(r.last("result"), "trained") << tail(r);
        const auto lines = r.lines();
        for (const Try& t : tries) {
            SCOPED_TRACE(t.action);
            const std::string said = std::string("bot: tries ") + t.action + ": ";
            // One entry for each line that reports this action. `atoi` reads the number right
            // after the colon and space and stops at the first character that is not part of it.
            std::vector<int> dealt;
            for (const std::string& line : lines)
                if (const auto at = line.find(said); at != std::string::npos)
                    dealt.push_back(std::atoi(line.c_str() + at + said.size()));
            // Exactly one report: none means the action was skipped, two mean it was tried again.
            // The check also guards the use of `dealt[0]` below.
            ASSERT_EQ(dealt.size(), 1u) << tail(r);
            if (t.deals == Deals::Some) {
                EXPECT_GT(dealt[0], 0) << tail(r);
            } else {
                EXPECT_EQ(dealt[0], 0) << tail(r);
            }
        }
        const std::size_t room = r.out.find("scene: Training");
        // Searching from the training room onward leaves out a visit to the same menu on the way
        // in.
        const std::size_t back = r.out.find("scene: Modes Selection", room);
        ASSERT_NE(room, std::string::npos) << tail(r);
        EXPECT_NE(back, std::string::npos) << "left by back\n" << tail(r);

        const Ran dump = run({"--prefs", prefs, "--dump-prefs"});
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        // The whole dump is compared, so one extra key fails the test just as a changed value
        // does. The order is that of the characters' codes, with capitals before small letters:
        // "Sound" comes before "levelNumber", and "Music" and "music" are separate keys. The coins
        // are still the starting 500.
        const std::vector<std::string> expected{
            "Coin int " + std::to_string(kStartingCoins), "Enemy1 string E1", "Enemy2 string No_Enemy", "Mode int 1",
            "Music string On", "Players int 1", "PrivacyPolicy int 2", "Sound string On", "levelNumber int 0", "music int 1"};
        EXPECT_EQ(dump.lines(), expected) << dump.out;
    }
}

// Two matches that once never ended: two worn-out wrestlers at Hard level 1, and a repeat
// tag-in at Hard level 9 after which a wrestler came back in jabbing without end.
struct Stalled {
    const char* name;
    // Whole-number keys written before the run, so that it begins from progress a fresh save does
    // not have, such as open levels of the Hard mode.
    std::vector<std::pair<const char*, int>> store;
    std::vector<std::string> args;
};

class HeadlessStalled : public Headless, public ::testing::WithParamInterface<Stalled> {};

TEST_P(HeadlessStalled, TheMatchComesToAResult)
{
    const Stalled& c = GetParam();
    const std::string prefs = file("prefs").string();
    {
        // The store must be closed before the game opens the file; the braces see to that.
        tb::Log log;
        tb::Preferences store(log, std::make_unique<tb::FileStorage>(prefs));
        for (const auto& [key, value] : c.store)
            store.setInt(key, value);
    }
    std::vector<std::string> args{"--headless", "--prefs", prefs, "--quiet"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran r = run(args);
    EXPECT_EQ(r.exitCode, 0) << tail(r);
    EXPECT_NE(r.last("result"), "unfinished") << tail(r);
    EXPECT_EQ(r.out.find("rules broken"), std::string::npos) << tail(r);
}

// The second case starts at Hard level 8 and plays three matches, so that the run can go on to
// level 9. The last argument names the tests after the cases; googletest takes only letters,
// digits and underscores there, so a new name must have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessStalled,
    ::testing::Values(Stalled{"WornOutAtHardLevelOne",
                              {{"PrivacyPolicy", 2}, {"E_UnlockLevel", 10}, {"M_UnlockLevel", 10}, {"H_UnlockLevel", 1}, {"Mode", 3}},
                              {"--seed", "2031", "--mode", "hard", "--level", "1"}},
                      Stalled{"RepeatTagIn",
                              {{"PrivacyPolicy", 2}, {"Coin", 100000}, {"E_UnlockLevel", 10}, {"M_UnlockLevel", 10},
                               {"H_UnlockLevel", 10}, {"Mode", 3}},
                              {"--seed", "71497", "--matches", "3", "--mode", "hard", "--level", "8", "--wrestler", "2",
                               "--mobile"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Headless, ReplayOfAnAlteredTraceReportsTheMismatch)
{
    const std::string trace = file("run.trace").string();
    const Ran recorded = run({"--headless", "--seed", "5", "--trace", trace});
    ASSERT_EQ(recorded.exitCode, 0) << tail(recorded);

    // Keep the header, the end and the recorded hash; drop every event.
    std::istringstream in(readAll(trace));
    // Event lines start with their frame number, so a leading digit marks them, while the header,
    // the end and the hash start with a word. The cast below keeps `isdigit` defined for bytes
    // above 127.
    std::ofstream altered(file("altered.trace"));
    for (std::string line; std::getline(in, line);)
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            altered << line << "\n";
    // The stream lives until the test ends, so it must be closed here for the whole file to be on
    // disk when the child process reads it.
    altered.close();

    const Ran replayed = run({"--headless", "--replay", file("altered.trace").string()});
    // The altered trace is still well formed, so it is played through and ends with 1 for the
    // differing hash. A trace that cannot be parsed gives 2, as the tests below show.
    EXPECT_EQ(replayed.exitCode, 1) << tail(replayed);
    EXPECT_NE(replayed.err.find("differs from the recorded"), std::string::npos) << replayed.err;
}

TEST_F(Headless, DumpPrefsPrintsOneSortedLinePerKey)
{
    const fs::path prefs = file("prefs");
    {
        tb::Log log;
        tb::Preferences store(log, std::make_unique<tb::FileStorage>(prefs));
        // The keys go in out of order to show the sorting, and the values cover a negative number
        // as well as a tab and a newline. Those two must come out as escapes, or one key would
        // spread over several lines or columns.
        store.setString("Music", "On");
        store.setInt("Coin", 640);
        store.setString("Enemy1", "E3");
        store.setInt("E_UnlockLevel", 2);
        store.setString("odd", "a\tb\nc");
        store.setInt("Debt", -7);
    }
    const Ran dump = run({"--prefs", prefs.string(), "--dump-prefs"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // Sorted by character code: "E_UnlockLevel" precedes "Enemy1" because the underscore comes
    // before small letters, and "odd" is last because capitals come first.
    EXPECT_EQ(dump.out, "Coin int 640\n"
                        "Debt int -7\n"
                        "E_UnlockLevel int 2\n"
                        "Enemy1 string E3\n"
                        "Music string On\n"
                        "odd string a\\tb\\nc\n");
}

TEST_F(Headless, DumpPrefsOfAMissingStoreIsEmpty)
{
    const Ran dump = run({"--prefs", file("none").string(), "--dump-prefs"});
    // A store that is not there counts as an empty one and not as an error, unlike the unreadable
    // stores of the next test.
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.out, "");
    EXPECT_FALSE(fs::exists(file("none"))) << "printing the store writes nothing";
}

// A store that cannot be read is reported, not listed as if it were empty, and left exactly
// as it was: printing it moves nothing aside and never waits on a FIFO.
TEST_F(Headless, DumpPrefsOfAStoreThatCannotBeReadFailsWithTheReason)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    // Nothing opens the FIFO for writing, so a plain open for reading would wait without end.
    // `ASSERT_EQ` needs a function that returns nothing, as this lambda does; if it fails, it
    // leaves the lambda and not the test.
    const std::vector<Case> cases{
        {"damaged", [](const fs::path& p) { std::ofstream(p) << "turnbuckle prefs 1\n12 00000000\ni\tCoin\t5\n"; },
         "is cut short"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = file(std::string("store ") + c.name);
        fs::create_directory(folder);
        const fs::path prefs = folder / "prefs";
        c.make(prefs);
        // Taken after the file is made and before the run, so an equal time afterwards means that
        // its contents were not written again.
        const auto before = fs::last_write_time(prefs);
        const Ran dump = run({"--prefs", prefs.string(), "--dump-prefs"});
        EXPECT_EQ(dump.exitCode, 1) << dump.err;
        EXPECT_NE(dump.err.find(c.says), std::string::npos) << dump.err;
        EXPECT_EQ(dump.out, "");
        EXPECT_EQ(dump.err.find("nothing will be saved"), std::string::npos) << "printing only reads: " << dump.err;
        EXPECT_EQ(fs::last_write_time(prefs), before);
        // The captured output goes to the outer folder, so the store should be the one entry here.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << "nothing was moved aside or added";
    }
}

// The plain runner opens a store: a refused option must stop it before it reads one.
constexpr const char* kNoStore = "/nonexistent/turnbuckle/prefs";

struct BadOption {
    std::vector<std::string> args;
    const char* says; // part of the error message
};

class HeadlessBadOptions : public Headless, public ::testing::WithParamInterface<BadOption> {};

TEST_P(HeadlessBadOptions, ExitTwoWithAClearMessage)
{
    const Ran r = run(GetParam().args);
    // Exit code 2 stands for a command line or trace that was refused before play, against 1 for a
    // run that began and did not come to its end.
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("state hash"), std::string::npos) << "nothing was played";
}

// Several values sit where careless parsing would let them through. 4294967297 is 2^32 + 1, which
// cut to 32 bits would pass as level 1; 18446744073709551616 is 2^64, one more than 64 bits hold;
// `nan` makes both range comparisons false. Where an option stands in place of a path, it must not
// be taken for the path: `--trace --prefs x` lacks the trace's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessBadOptions,
    ::testing::Values(BadOption{{"--headless", "--bogus"}, "unknown option '--bogus'"},
                      BadOption{{"--headless", "--novice", "--prefs", kNoStore}, "--novice plays one new player's fights on a fresh save"},
                      BadOption{{"--headless", "--training", "--matches", "2"}, "--training tries the training room once"},
                      BadOption{{"--headless", "--seed", "abc"}, "--seed takes a whole number"},
                      BadOption{{"--headless", "--seed"}, "--seed takes a whole number"},
                      BadOption{{"--headless", "--level", "11"}, "--level takes a level card number 1..10"},
                      BadOption{{"--headless", "--level", "0"}, "--level takes a level card number 1..10"},
                      BadOption{{"--headless", "--mode", "extreme"}, "--mode takes easy, medium or hard"},
                      BadOption{{"--headless", "--wrestler", "12"}, "--wrestler takes a wrestler number 1..11"},
                      BadOption{{"--headless", "--matches", "0"}, "--matches takes a number of matches"},
                      BadOption{{"--headless", "--screen", "wide"}, "--screen takes a size in pixels"},
                      BadOption{{"--headless", "--prefs"}, "'--prefs' needs a file path"},
                      BadOption{{"--headless", "--trace", "--prefs", "x"}, "'--trace' needs a file path"},
                      BadOption{{"--headless", "--prefs", "--trace", "x"}, "'--prefs' needs a file path"},
                      BadOption{{"--headless", "--replay", "--quiet"}, "'--replay' needs a file path"},
                      BadOption{{"--prefs", kNoStore, "--seconds", "1e9"}, "--seconds takes a number of seconds 0..86400"},
                      BadOption{{"--prefs", kNoStore, "--seconds", "1e300"}, "--seconds takes a number of seconds 0..86400"},
                      BadOption{{"--prefs", kNoStore, "--seconds", "nan"}, "--seconds takes a number of seconds 0..86400"},
                      BadOption{{"--prefs", kNoStore, "--seconds", "inf"}, "--seconds takes a number of seconds 0..86400"},
                      BadOption{{"--prefs", kNoStore, "--seconds", "-1"}, "--seconds takes a number of seconds 0..86400"},
                      BadOption{{"--headless", "--match-cap", "nan"}, "--match-cap takes a positive number of seconds"},
                      BadOption{{"--headless", "--match-cap", "-inf"}, "--match-cap takes a positive number of seconds"},
                      BadOption{{"--headless", "--match-cap", "1e300"}, "--match-cap takes a positive number of seconds"},
                      BadOption{{"--headless", "--match-cap", "0"}, "--match-cap takes a positive number of seconds"},
                      BadOption{{"--headless", "--seed", "-1"}, "--seed takes a whole number"},
                      BadOption{{"--headless", "--seed", "18446744073709551616"}, "--seed takes a whole number"},
                      BadOption{{"--headless", "--level", "4294967297"}, "--level takes a level card number 1..10"},
                      BadOption{{"--headless", "--matches", "-3"}, "--matches takes a number of matches"},
                      BadOption{{"--headless", "--runs", "101"}, "--runs takes a number of fights per level"},
                      BadOption{{"--headless", "--screen", "99999x1080"}, "--screen takes a size in pixels"},
                      BadOption{{"--dump-prefs"}, "--dump-prefs needs --prefs PATH"},
                      BadOption{{"--headless", "--report", "--replay", "x"}, "--report plays fresh stores"},
                      BadOption{{"--headless", "--replay", "/nonexistent/run.trace"}, "cannot read the trace"}));

// The soak: matches over the whole game with a random hand in each fight, every one checked.
// The sanitizer build plays a few, the plain build more.
TEST_F(Headless, SoakPlaysCheckedMatchesAcrossTheGame)
{
    // The count is set by the build. It is used for the option and again in the expected lines, so
    // the two cannot drift apart.
    const std::string matches = std::to_string(TB_SOAK_MATCHES);
    const Ran r = run({"--headless", "--soak", matches, "--seed", "1"});
    EXPECT_EQ(r.exitCode, 0) << tail(r);
    const std::string summary = r.out;
    // As many results as matches means that each match came to an end, and the counts of broken
    // rules must all be 0. The bracket after the number of results keeps 10 from matching 100.
    for (const std::string& line : std::vector<std::string>
         {"soak: matches " + matches, "soak: results " + matches + " (", "soak: content errors 0",
          "soak: exchange flags left set 0", "soak: round frames with a side not standing once 0",
          "soak: matches with a failed check 0\n"})
        EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << tail(r);
    EXPECT_NE(summary.find("(flat)"), std::string::npos) << tail(r);
    EXPECT_NE(summary.find("without a result 0"), std::string::npos) << tail(r);
}

TEST_F(Headless, HelpPrintsTheUsageAndExitsZero)
{
    const Ran r = run({"--help"});
    // Asking for help is not an error, so the exit code is 0 and the text goes to the output, not
    // to the errors.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("usage: turnbuckle"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--match-cap S"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("state hash"), std::string::npos) << "nothing was played";
}

TEST_F(Headless, MalformedTraceIsRefusedWithItsLine)
{
    std::ofstream(file("bad.trace")) << "turnbuckle-trace 1\nseed 1\n12 key-down Kazoo\nend 40\n";
    const Ran r = run({"--headless", "--replay", file("bad.trace").string()});
    EXPECT_EQ(r.exitCode, 2);
    // Lines count from 1: the header, the seed, then the key name that does not exist.
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
}

// What is not a trace is refused with what it is, never read forever or played.
TEST_F(Headless, ReplayOfANonTraceFileSaysWhatIsWrong)
{
    struct Case {
        const char* name;
        std::string bytes; // written to the file; a name without bytes is made by the case
        const char* says;
    };
    // The picture's length of 16 is given because the bytes contain zeros, and a string built from
    // the bare literal would stop at the first one. The last two cases are sizes: 100000 spaces in
    // an event line, and 17 x 2^20 digits, about 17.8 million, in a stored value. The endless one
    // asks for 2^64 - 1 frames.
    const Case cases[] = {
        {"empty", "", "empty file, not a turnbuckle trace"},
        {"picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "binary data, not a turnbuckle trace"},
        {"store", "turnbuckle prefs 1\n0 00000000\n", "not a turnbuckle trace: it starts 'turnbuckle prefs 1'"},
        {"newer", "turnbuckle-trace 2\nend 3\n", "a trace of another format ('turnbuckle-trace 2')"},
        {"endless", "turnbuckle-trace 1\nend 18446744073709551615\n", "at most a day of frames"},
        {"nan touch", "turnbuckle-trace 1\n1 touch-down 0 nan 5\nend 3\n", "X and Y finite pixels"},
        {"huge screen", "turnbuckle-trace 1\nscreen 99999 1080\nend 3\n", "each 1..16384 pixels"},
        {"long event line", "turnbuckle-trace 1\n1 " + std::string(100000, ' ') + "\nend 3\n", "a line longer than"},
        {"store line larger than a store",
         "turnbuckle-trace 1\npref\tJunk\tstring\t" + std::string(17u << 20, '1') + "\nend 3\n",
         "a store line longer than a store may be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file("case.trace");
        // The same file is overwritten for each case. The unnamed stream closes at the end of this
        // statement, before the game reads it, and binary mode keeps the bytes as they are.
        std::ofstream(path, std::ios::binary) << c.bytes;
        const Ran r = run({"--headless", "--replay", path.string()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("state hash"), std::string::npos) << "nothing was played";
    }
    // These have no content that could be read to an end: a folder is not readable as a file, the
    // pipe has no writer and would block, and `/dev/zero` goes on without end. Each must be
    // refused by its kind before reading starts.
    fs::create_directories(file("folder"));
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
    const std::pair<std::string, const char*> special[] = {
        {file("folder").string(), "is a folder, not a trace file"},
        {file("pipe").string(), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
    };
    for (const auto& [path, says] : special) {
        SCOPED_TRACE(path);
        const Ran r = run({"--headless", "--replay", path});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
}

// A recording whose fingers are never lifted replays at the pace of any other: the held
// touches stay bounded.
TEST_F(Headless, ReplayOfManyUnreleasedTouchesFinishes)
{
    // 400000 touches at 100 a frame fill 4000 frames. Each has an id of its own and no matching
    // release, so a game that kept them all would have more to go through with every frame.
    constexpr int kTouches = 400000;
    constexpr int kPerFrame = 100;
    {
        std::ofstream trace(file("fingers.trace"));
        trace << "turnbuckle-trace 1\nseed 1\nscreen 1920 1080\nmobile 1\n";
        // The whole-number division puts ids 0 to 99 in frame 0 and the last hundred in frame
        // 3999. The remainders spread the touches over the screen and keep x below 1920 and y
        // below 1080.
        for (int id = 0; id < kTouches; ++id)
            trace << id / kPerFrame << " touch-down " << id << ' ' << (id * 37) % 1920 << ' ' << (id * 11) % 1080 << '\n';
        // The end is frame 4000, one past the last frame with touches. No hash is written, so the
        // replay has none to match.
        trace << "end " << kTouches / kPerFrame << '\n';
    }
    const Ran r = run({"--headless", "--quiet", "--replay", file("fingers.trace").string()});
    EXPECT_EQ(r.exitCode, 0) << tail(r);
    // All the events must be counted as replayed, so the limit on held touches may not be reached
    // by refusing part of the trace.
    EXPECT_NE(r.out.find("replay: 400000 events over 4000 frames"), std::string::npos) << tail(r);
}

} // namespace
