/*
 * Runs Preferences on a FileStorage over real files in a temporary folder and checks what the disk
 * holds after clean runs, kills, damage, odd file kinds, links, withheld permissions and full
 * disks. The usual path is to stage the files, open a store through onFile, write, let the scope
 * close it, then open a second store on the same path and compare its values and the logged
 * warnings. Warnings add up in whichever Log a store was given, so a test that counts them for one
 * opening hands that store a Log of its own. Cases that change limits, the user or mounts run in a
 * forked child, which cannot report through gtest and sends back text instead: empty for success,
 * a "skip: " line, or the failures.
 */
#include "app/system/FileStorage.hpp"
#include "platform/Log.hpp"
#include "platform/services/Preferences.hpp"

#include "support/Files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tb::test {
namespace {

namespace fs = std::filesystem;
using Type = Preferences::Entry::Type;

// Truncates and rewrites in place, so an existing file keeps its inode and a symbolic link is
// followed to its target. The stream's state is not checked: a failed write shows up only in the
// expectations that follow.
void writeAll(const fs::path& p, std::string_view bytes)
{
    // Binary mode and an explicit length keep NUL bytes and line ends exactly as given, which the
    // damage cases depend on.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends to the whole name instead of replacing an extension: "prefs" becomes "prefs.bak".
fs::path backupOf(const fs::path& main) { return fs::path(main.string() + ".bak"); }

// Every name in `dir`, sorted.
std::vector<fs::path> namesIn(const fs::path& dir)
{
    std::vector<fs::path> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        out.push_back(e.path());
    // Directory iteration has no fixed order, so without the sort two listings of the same folder
    // could compare unequal. The names stay full paths and subfolders are not entered.
    std::sort(out.begin(), out.end());
    return out;
}

// Builds a new storage object per call, and the Preferences it is handed to owns it. A reopened
// store therefore has to get its values back from the files.
std::unique_ptr<Storage> onFile(const fs::path& p) { return std::make_unique<FileStorage>(p); }

// Fixture giving a test its own folder, the main file's path in it and a shared Log.
class PreferencesFile : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body. Without it an empty folder path
    // would turn file() into a relative "prefs" in the current directory.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()) << "mkdtemp failed"; }

    fs::path file() const { return dir.path() / "prefs"; }

    TempDir dir{"turnbuckle-prefs"};
    // Shared by the stores a test opens with it, so a count of its warnings covers all of them
    // since the test began.
    Log log;
};

TEST_F(PreferencesFile, WritesSurviveReopeningAndFirstRunIsQuiet)
{
    // None of these parent folders exists yet, so the first save has to create them.
    const fs::path nested = dir.path() / "share" / "turnbuckle" / "prefs";
    std::vector<Preferences::Entry> written;
    {
        // The inner scope destroys this store before the path is opened again; the copy in
        // `written` is what the reopened store is held against.
        Preferences prefs(log, onFile(nested));
        EXPECT_TRUE(prefs.entries().empty());
        prefs.setInt("Coin", 500);
        prefs.setInt("music", 1);
        prefs.setString("Music", "On");
        prefs.setString("Enemy2", "No_Enemy");
        prefs.setInt("lowest", INT_MIN);
        prefs.setInt("highest", INT_MAX);
        // Coin and Music are written a second time, so the file must hold the later values, 1300
        // and "Off", with one entry per key.
        prefs.setInt("Coin", 1300);
        prefs.setString("Music", "Off");
        written = prefs.entries();
    }
    const Preferences reopened(log, onFile(nested));
    EXPECT_TRUE(sameEntries(reopened.entries(), written));
    EXPECT_EQ(reopened.getInt("Coin"), 1300);
    EXPECT_EQ(reopened.getString("Music"), "Off");
    EXPECT_EQ(reopened.getInt("lowest"), INT_MIN);
    EXPECT_TRUE(warnings(log).empty());
}

// A batch has to follow the same rules as single writes: it replaces a value of the other type
// with one warning, and it counts as no change when it alters nothing.
TEST_F(PreferencesFile, ABatchLandsWholeWithEachWritesRules)
{
    // Leaves the entry's type at its default; the getInt checks below hold only if that default is
    // Int.
    auto intWrite = [](std::string key, int value) {
        Preferences::Entry e;
        e.key = std::move(key);
        e.intValue = value;
        return e;
    };
    {
        Preferences prefs(log, onFile(file()));
        // Stored as a string first, so that the batch's integer Mode is a change of type and
        // accounts for the single warning expected below.
        prefs.setString("Mode", "Easy");
        Preferences::Entry modeAsInt = intWrite("Mode", 3);
        prefs.setBatch({intWrite("Coin", 600), intWrite("E_UnlockLevel", 2), modeAsInt});
        EXPECT_EQ(prefs.getInt("Coin"), 600);
        EXPECT_EQ(prefs.getInt("E_UnlockLevel"), 2);
        EXPECT_EQ(prefs.getInt("Mode"), 3) << "a write of the other type in a batch replaces the value like a single one";
        EXPECT_EQ(warnings(log).size(), 1u);
        // Taken after the first batch. The second repeats two values already held, so the counter
        // must stay where it is.
        const std::uint64_t before = prefs.changes();
        prefs.setBatch({intWrite("Coin", 600), intWrite("E_UnlockLevel", 2)});
        EXPECT_EQ(prefs.changes(), before) << "a batch that changes nothing is no change";
    }
    const Preferences reopened(log, onFile(file()));
    EXPECT_EQ(reopened.getInt("Coin"), 600);
    EXPECT_EQ(reopened.getInt("E_UnlockLevel"), 2);
    EXPECT_EQ(reopened.getInt("Mode"), 3);
}

TEST_F(PreferencesFile, AnyBytesInKeysAndValuesRoundTrip)
{
    using namespace std::string_literals;
    // Strings that would break a line-based, tab-separated format if written raw: separators,
    // backslashes, text that already looks like an escape, and text that imitates an entry or the
    // header. The s suffix keeps the length, so "nul\0inside" has 10 characters instead of ending
    // at the NUL.
    const std::vector<std::string> awkward{
        ""s,
        "  spaces around  "s,
        "line\nbreak"s,
        "tab\there"s,
        "cr\rand crlf\r\n"s,
        "back\\slash"s,
        "\\n is not a newline"s,
        "\\x41 is not an A"s,
        "nul\0inside"s,
        "M\xC3\xBCller \xE2\x9C\x93 \xE3\x83\xAC\xE3\x82\xB9"s,
        "\xFF\xFE\x80 not utf-8"s,
        "\x1B[31mred\x7F"s,
        "i\tCoin\t999999\n"s,
        "turnbuckle prefs 1\n0 00000000\n"s,
    };
    std::vector<Preferences::Entry> written;
    {
        Preferences prefs(log, onFile(file()));
        // Each string serves once as a value and once as a key, because both sides need escaping.
        // The 14 strings give 28 entries.
        for (std::size_t i = 0; i < awkward.size(); ++i) {
            prefs.setString("value " + std::to_string(i), awkward[i]);
            prefs.setInt(awkward[i], static_cast<int>(i));
        }
        written = prefs.entries();
    }
    ASSERT_EQ(written.size(), 2 * awkward.size());
    const Preferences reopened(log, onFile(file()));
    EXPECT_TRUE(sameEntries(reopened.entries(), written));
    for (std::size_t i = 0; i < awkward.size(); ++i) {
        EXPECT_EQ(reopened.getString("value " + std::to_string(i)), awkward[i]) << i;
        // The fallback is -1 because the first string is stored with the value 0; a missing key
        // would otherwise look like a correct answer.
        EXPECT_EQ(reopened.getInt(awkward[i], -1), static_cast<int>(i)) << i;
    }
    EXPECT_TRUE(warnings(log).empty());

    // Escaped, every entry stays on its own line: header, sizes, then one line per key.
    const std::string bytes = readAll(file());
    // For 28 entries that is 30 newlines. A raw newline left in a key or value would raise the
    // count.
    EXPECT_EQ(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')), written.size() + 2);
}

// Whoever reads the store while the game writes it (another game window, a backup tool)
// sees a whole old file or a whole new one, never one rewritten in place; and the backup is
// the file that was main before the write.
std::string readFromStart(int fd)
{
    // Reads with pread at an explicit offset, which leaves the descriptor's own position alone, so
    // the same descriptor can be read from byte 0 again later.
    std::string bytes;
    char buffer[4096];
    off_t at = 0;
    for (ssize_t n; (n = ::pread(fd, buffer, sizeof buffer, at)) > 0; at += n)
        bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

// Relies on an open descriptor staying with its inode: when another file is renamed over the name,
// the descriptor still reads the old file, whereas a rewrite in place would show through it.
TEST_F(PreferencesFile, FilesAreReplacedWholeNeverRewrittenInPlace)
{
    Preferences prefs(log, onFile(file()));
    prefs.setInt("Coin", 100);
    // The second write is what brings the backup into being; it needs an earlier main file to
    // keep.
    prefs.setInt("Coin", 200);
    const int mainFd = ::open(file().c_str(), O_RDONLY);
    const int backupFd = ::open(backupOf(file()).c_str(), O_RDONLY);
    ASSERT_GE(mainFd, 0);
    ASSERT_GE(backupFd, 0);
    const std::string mainBefore = readFromStart(mainFd);
    const std::string backupBefore = readFromStart(backupFd);

    prefs.setInt("Coin", 300);
    prefs.setString("Music", "Off");

    // The names now lead to newer files, yet both descriptors must still give the bytes read
    // before the two writes.
    EXPECT_EQ(readFromStart(mainFd), mainBefore);
    EXPECT_EQ(readFromStart(backupFd), backupBefore);
    ::close(mainFd);
    ::close(backupFd);

    // Taken just before one more write, after which the backup must equal it byte for byte.
    const std::string mainNow = readAll(file());
    prefs.setString("Music", "On");
    EXPECT_EQ(readAll(backupOf(file())), mainNow);
    EXPECT_TRUE(warnings(log).empty());
}

// The writer reports each write after it returned; it may be killed at any moment inside the
// next one. After every kill the store must hold every reported write, the pair of keys it
// writes together must agree, and both the main file and its backup must read back whole.
std::string labelFor(int n) { return "bout\n\t#" + std::to_string(n) + " \xE2\x9C\x93"; }

// The writer saves the counter before the label, so a kill between the two leaves the label one
// behind. Counter 5 accepts label 5 or 4, never 6 or 3. An empty label is accepted up to counter
// 1, where the first label may not have been written yet.
bool labelAgrees(int counter, const std::string& label)
{
    return label == labelFor(counter) || label == labelFor(counter - 1) || (counter <= 1 && label.empty());
}

// Child side of the kill test: it loops until it is killed, or exits with status 1 when a report
// cannot be sent. It never returns, so the child cannot run on into the parent's test code.
[[noreturn]] void runWriter(const fs::path& file, int reportFd)
{
    Log log;
    Preferences prefs(log, onFile(file));
    // Adds 9000 bytes to the store so that a save has a good deal to write. The key survives the
    // kills, so later rounds find it and skip this.
    if (!prefs.hasKey("padding"))
        prefs.setString("padding", std::string(9000, 'x'));
    // Carries on from the stored counter, which lets the counter rise across rounds instead of
    // starting over.
    int n = prefs.getInt("counter");
    for (;;) {
        ++n;
        prefs.setInt("counter", n);
        prefs.setString("label", labelFor(n));
        // Sent after both writes have returned, so a reported n promises that counter n and label
        // n are in the store. Leaving through _exit skips the exit handlers the child inherited
        // from the test process.
        if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
            ::_exit(1);
    }
}

// Collects the int byte by byte as reads deliver it and returns false at end of file or on an
// error. After false the value may be partly overwritten, so callers use it only after true.
bool readReport(int fd, int& value)
{
    std::size_t got = 0;
    char* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        const ssize_t n = ::read(fd, bytes + got, sizeof value - got);
        // A signal may interrupt the read before any data arrives; that is no end of the stream,
        // so it tries again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST_F(PreferencesFile, EveryReturnedWriteSurvivesAKill)
{
    constexpr int Rounds = 12;
    // Rounds share one store, so the counter found after a kill may not be lower than the one
    // found in the round before.
    int previousCounter = 0;
    std::vector<pid_t> writers;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The parent closes its copy of the write end after the fork. If it stayed open, the loop
        // that drains the pipe after the kill would never see end of file.
        int fds[2] = {-1, -1};
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runWriter(file(), fds[1]);
        }
        ::close(fds[1]);
        writers.push_back(child);

        // Killed after a different number of writes each round, mid-way through the next.
        const int reportsBeforeKill = 1 + round * 3;
        int reports = 0;
        int lastReported = 0;
        int value = 0;
        while (reports < reportsBeforeKill && readReport(fds[0], value)) {
            lastReported = value;
            ++reports;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaps the child before the rest of the pipe is read. Once it is dead no report can be
        // added, so the drain that follows finds the true last one.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        while (readReport(fds[0], value))
            lastReported = value;
        ::close(fds[0]);
        // An exit status instead of a signal means the writer gave up on its own, and the round
        // would then have tested no kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        ASSERT_EQ(reports, reportsBeforeKill);

        // A Log of its own, so a warning is tied to this round's reopening.
        Log reopenLog;
        const Preferences reopened(reopenLog, onFile(file()));
        EXPECT_TRUE(warnings(reopenLog).empty()) << warnings(reopenLog).front();
        const int counter = reopened.getInt("counter");
        // Greater is allowed: the writer may have saved the next counter and been killed before it
        // could report it.
        EXPECT_GE(counter, lastReported);
        EXPECT_GE(counter, previousCounter);
        EXPECT_TRUE(labelAgrees(counter, reopened.getString("label"))) << counter;
        EXPECT_EQ(reopened.getString("padding"), std::string(9000, 'x'));
        previousCounter = counter;

        // The backup on its own is a whole, older store.
        TempDir alone;
        // Copied under the main name into an empty folder, so the store has to read it as its main
        // file with nothing else to fall back on.
        fs::copy_file(backupOf(file()), alone.path() / "prefs");
        Log backupLog;
        const Preferences backup(backupLog, onFile(alone.path() / "prefs"));
        EXPECT_TRUE(warnings(backupLog).empty()) << warnings(backupLog).front();
        // The backup may trail the main file but never lead it. Its label follows the same
        // one-behind rule, since it was itself a main file between two single-key writes.
        EXPECT_LE(backup.getInt("counter"), counter);
        EXPECT_TRUE(labelAgrees(backup.getInt("counter"), backup.getString("label")));
    }

    // The next writer clears away what the killed ones left half written.
    {
        // Opening and one write is all the clean-up gets. The listing below must then show just
        // the main file and its backup, apart from names excused by a live process.
        Log after;
        Preferences prefs(after, onFile(file()));
        prefs.setInt("counter", previousCounter + 1);
    }
    // A killed writer's number may already belong to another process on a busy machine; a
    // temporary under a live process's number is rightly left alone.
    std::vector<fs::path> left = namesIn(dir.path());
    // Signal 0 delivers nothing and only tests whether the process number is in use. The dash
    // after the number in the mark keeps 12 from matching a file of process 123.
    std::erase_if(left, [&](const fs::path& p) {
        const std::string name = p.filename().string();
        return std::any_of(writers.begin(), writers.end(), [&](pid_t pid) {
            const std::string mark = "tmp-" + std::to_string(pid) + "-";
            return name.find(mark) != std::string::npos && ::kill(pid, 0) == 0;
        });
    });
    EXPECT_EQ(left, (std::vector<fs::path>{file(), backupOf(file())}));
}

// Three generations are written, so the main file holds Coin 200 and the backup Coin 100.
void writeGenerations(const fs::path& file)
{
    // A private Log, so that warnings from the staging never mix with those a test counts.
    Log log;
    Preferences prefs(log, onFile(file));
    // The file passes through Coin 100, then Coin 100 with Music "On", then Coin 200 with Music
    // "On". The backup is the second of these, which is why a fallback gives 100 and still has
    // Music.
    prefs.setInt("Coin", 100);
    prefs.setString("Music", "On");
    prefs.setInt("Coin", 200);
}

// Changes the first match only. Replacements of the same length, such as "\t200" by "\t900", keep
// the size right and leave the checksum as the thing that fails. The assertion returns from this
// helper alone; the calling test goes on.
void replaceIn(const fs::path& p, std::string_view from, std::string_view to)
{
    std::string bytes = readAll(p);
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    writeAll(p, bytes);
}

void cutTo(const fs::path& p, std::uintmax_t size) { fs::resize_file(p, size); }

void cutInHalf(const fs::path& p) { cutTo(p, fs::file_size(p) / 2); }

// The length is given because the bytes contain NULs; built from the bare literal, the string
// would end after 8 bytes.
void garbage(const fs::path& p) { writeAll(p, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR junk\n", 20)); }

void removeFile(const fs::path& p) { fs::remove(p); }

TEST_F(PreferencesFile, DamagedFilesFallBackWithOneWarning)
{
    using Damage = std::function<void(const fs::path&)>;
    // One way to damage the two files written by writeGenerations, with what the next opening must
    // find and say.
    struct Case {
        const char* name;
        Damage main;
        Damage backup;
        std::optional<int> coin; // what the reopened store holds; none when it starts empty
        // Text the single warning must contain, so that it names the actual cause or the way out.
        const char* mentions;
    };
    // An empty function tests as false, and the loop then leaves that file untouched.
    const Damage none;
    // With a whole backup the expected Coin is 100, one write behind the lost 200. The cut to 9
    // bytes leaves "turnbuckl", which ends inside the first word of the header.
    const std::vector<Case> cases{
        {"main cut in half", cutInHalf, none, 100, "backup"},
        {"main cut inside its header", [](const fs::path& p) { cutTo(p, 9); }, none, 100, "backup"},
        {"main empty", [](const fs::path& p) { cutTo(p, 0); }, none, 100, "backup"},
        {"main is garbage", garbage, none, 100, "backup"},
        {"main value changed under its checksum", [](const fs::path& p) { replaceIn(p, "\t200", "\t900"); },
         none, 100, "checksum"},
        {"main has bytes after its end",
         [](const fs::path& p) { writeAll(p, readAll(p) + "i\tCoin\t999\n"); }, none, 100, "backup"},
        {"main of an unknown version", [](const fs::path& p) { replaceIn(p, "prefs 1\n", "prefs 7\n"); }, none,
         100, "version"},
        {"main missing", removeFile, none, 100, "missing"},
        {"both garbage", garbage, garbage, std::nullopt, "empty"},
        {"main cut, backup fails its checksum", cutInHalf,
         [](const fs::path& p) { replaceIn(p, "\t100", "\t101"); }, std::nullopt, "empty"},
        {"main cut, no backup", cutInHalf, removeFile, std::nullopt, "no backup"},
        {"main missing, backup cut", removeFile, cutInHalf, std::nullopt, "empty"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        const fs::path main = here.path() / "prefs";
        writeGenerations(main);
        if (c.main)
            c.main(main);
        if (c.backup)
            c.backup(backupOf(main));
        // What could not be read, kept byte for byte.
        std::vector<std::string> damaged;
        // Read before the store is opened, because opening moves damaged files away. A file the
        // case deleted no longer exists and is not expected to be kept.
        for (const fs::path& p : {main, backupOf(main)})
            if ((p == main ? c.main : c.backup) && fs::exists(p))
                damaged.push_back(readAll(p));

        Log opened;
        {
            Preferences prefs(opened, onFile(main));
            const std::vector<std::string> said = warnings(opened);
            // Exactly one warning even when both files are bad; it has to cover the whole outcome.
            ASSERT_EQ(said.size(), 1u);
            // The closing quote is part of the search, so a mention of the backup or of a moved
            // file, whose names begin the same way, does not count.
            EXPECT_NE(said[0].find(main.string() + "'"), std::string::npos) << said[0];
            EXPECT_NE(said[0].find(c.mentions), std::string::npos) << said[0];
            std::vector<std::string> movedAside;
            for (const fs::path& p : namesIn(here.path()))
                if (p.filename().string().find(".damaged-") != std::string::npos) {
                    movedAside.push_back(readAll(p));
                    EXPECT_NE(said[0].find("moved it aside to '" + p.string() + "'"), std::string::npos) << said[0];
                }
            // Both lists are sorted by content because the new names need not follow the order
            // main, backup. Equal lists then mean that nothing was lost, altered or added.
            std::sort(damaged.begin(), damaged.end());
            std::sort(movedAside.begin(), movedAside.end());
            EXPECT_EQ(movedAside, damaged);
            if (c.coin) {
                EXPECT_EQ(prefs.getInt("Coin"), *c.coin);
                EXPECT_EQ(prefs.getString("Music"), "On");
            } else {
                EXPECT_TRUE(prefs.entries().empty());
            }
            // Leaves a new main file behind, which the second opening must read without a warning.
            prefs.setString("after", "recovered");
        }

        // The next write leaves a good store behind.
        Log again;
        const Preferences reopened(again, onFile(main));
        EXPECT_TRUE(warnings(again).empty()) << warnings(again).front();
        EXPECT_EQ(reopened.getString("after"), "recovered");
        // Where nothing could be recovered, Coin was never written again, and getInt gives 0 for a
        // missing key.
        EXPECT_EQ(reopened.getInt("Coin"), c.coin.value_or(0));
    }
}

// Follows the backup through two rounds of damage. It must stay at Coin 100 while the main file is
// bad and move on only after a good main file has been replaced.
TEST_F(PreferencesFile, DamagedMainFileNeverReplacesAGoodBackup)
{
    writeGenerations(file());
    replaceIn(file(), "\t200", "\t900");
    {
        Preferences prefs(log, onFile(file())); // from the backup: Coin 100
        ASSERT_EQ(prefs.getInt("Coin"), 100);
        // Writes a new main file with 150. The damaged one it follows must not become the backup,
        // so the backup keeps 100.
        prefs.setInt("Coin", 150);
    }
    garbage(file());
    {
        Preferences prefs(log, onFile(file()));
        // The 150 went with the garbage, and 100 shows that the older backup is still intact.
        EXPECT_EQ(prefs.getInt("Coin"), 100) << "the damaged file was kept as the backup";
        // The first write makes 160 the main file; the second makes 170 the main file and turns
        // 160 into the backup. That is the value found after the next damage.
        prefs.setInt("Coin", 160);
        prefs.setInt("Coin", 170);
    }
    // Once the main file is good again, the backup follows it.
    garbage(file());
    const Preferences prefs(log, onFile(file()));
    EXPECT_EQ(prefs.getInt("Coin"), 160);
    // One for each of the three openings that met a damaged main file; the writes in between add
    // none.
    EXPECT_EQ(warnings(log).size(), 3u);
}

TEST_F(PreferencesFile, UnwritableLocationWarnsOnceAndKeepsWorkingInMemory)
{
    // A folder cannot be made under a plain file, whoever runs the test.
    writeAll(dir.path() / "blocker", "not a folder");
    const fs::path file = dir.path() / "blocker" / "turnbuckle" / "prefs";

    Preferences prefs(log, onFile(file));
    // A store that is not there yet looks like a first run, so the trouble may be reported only
    // when a save is tried.
    EXPECT_TRUE(warnings(log).empty());
    prefs.setInt("Coin", 500);
    prefs.setString("Music", "On");
    prefs.setInt("Coin", 1000);
    prefs.setInt("Coin", 1000);

    const std::vector<std::string> said = warnings(log);
    // Three changing writes and one repeat all fail to reach the disk, yet a single line is
    // logged.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(file.string()), std::string::npos) << said[0];
    EXPECT_EQ(prefs.getInt("Coin"), 1000);
    EXPECT_EQ(prefs.getString("Music"), "On");
    EXPECT_EQ(prefs.entries().size(), 2u);
}

// Sets or clears an environment variable for the life of the guard.
class EnvGuard {
public:
    // Keeps the name as a bare pointer, so it must outlive the guard; the callers pass literals. A
    // null value unsets the variable. The environment belongs to the whole process, hence the
    // restoring destructor.
    EnvGuard(const char* name, const char* value) : name_(name)
    {
        // Copied into a string at once, because the pointer from getenv may become invalid when
        // the variable is changed just below.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard()
    {
        // No stored value means the variable was unset before, which is kept apart from one set to
        // an empty string.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the old value a second time, possibly over a newer guard's setting.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FileStorage, DefaultFileFollowsTheUsersDataFolder)
{
    struct Case {
        const char* dataHome;
        const char* expected;
    };
    // An absolute data folder is used as given. Unset, empty and relative values all lead to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/user", "/data/user/turnbuckle/prefs"},
        {nullptr, "/home/wrestler/.local/share/turnbuckle/prefs"},
        {"", "/home/wrestler/.local/share/turnbuckle/prefs"},
        {"relative/data", "/home/wrestler/.local/share/turnbuckle/prefs"},
    };
    const EnvGuard home("HOME", "/home/wrestler");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        // Lives for one pass of the loop, so the variable is put back before the next case sets
        // it, while the HOME guard spans them all.
        const EnvGuard data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(FileStorage::defaultFile(), fs::path(c.expected));
    }
}


// Runs `body` in a child process (for limits, users and mounts the test itself must keep out
// of) and returns what it reported: "" when all went well, "skip: <why>" when the machine
// cannot stage the case, else what went wrong. A child killed by a signal reports that.
std::string inChild(const std::function<std::string()>& body)
{
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0)
        return "cannot make a pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "cannot fork";
    if (child == 0) {
        ::close(fds[0]);
        // Runs in the child, where a gtest failure would be lost with the process. The body
        // therefore has to return its findings as text.
        const std::string report = body();
        const bool sent = ::write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    // Read to end of file before waiting. A report larger than the pipe would otherwise block the
    // child in its write while the parent waits for it to end.
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Text already received is kept in the message, since it may show how far the child got.
    if (WIFSIGNALED(status))
        return "the child was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + report + ")";
    return report;
}

void expectReport(const std::string& report)
{
    // The skip macro returns from this helper, not from the test. A caller with further checks
    // must look at the report itself.
    if (report.starts_with("skip: "))
        GTEST_SKIP() << report.substr(6);
    EXPECT_EQ(report, "");
}

// Inside a child: a line for each expectation that does not hold.
struct Checks {
    // One line per failed expectation. It stays empty when all hold, which is just the success
    // report inChild expects.
    std::string failures;
    void expect(bool holds, const std::string& what)
    {
        if (!holds)
            failures += what + "\n";
    }
};

std::string lastWarning(const Log& log)
{
    const std::vector<std::string> said = warnings(log);
    // Calling back() on an empty list is undefined, so a placeholder stands in and ends up in the
    // failure text.
    return said.empty() ? std::string("(none)") : said.back();
}

// Device and inode tell whether a name still leads to the same file; mode and size catch a changed
// kind, permission or length. A rewrite of equal length goes unnoticed, so tests that care compare
// the bytes too.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
};

std::optional<Identity> identityOf(const fs::path& p)
{
    struct stat info {};
    // lstat does not follow links, so for a link the identity is that of the link itself.
    if (::lstat(p.c_str(), &info) != 0)
        return std::nullopt;
    return Identity{info.st_dev, info.st_ino, info.st_mode, info.st_size};
}

bool sameIdentity(const std::optional<Identity>& a, const std::optional<Identity>& b)
{
    // Two missing files do not count as the same, so an expectation that a file was left alone
    // fails if it has vanished.
    return a && b && a->device == b->device && a->inode == b->inode && a->mode == b->mode && a->size == b->size;
}

// Something that is not a store file sits at the main name or the backup's. The store must
// neither hang on it nor move, replace or write into it: one line says so and the game plays on.
TEST_F(PreferencesFile, WhatIsNotARegularFileOfASaneSizeIsLeftAlone)
{
    // One kind of object to plant at a store's name, and the word the warning must use for it.
    struct Kind {
        const char* name;
        std::function<std::string(const fs::path&)> make; // empty, or why it cannot be made here
        const char* said;
    };
    const std::vector<Kind> kinds{
        {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0 ? "" : "no FIFO"; }, "FIFO"},
        {"a folder", [](const fs::path& p) { return fs::create_directory(p) ? "" : "no folder"; }, "folder"},
        {"a link to a device (/dev/null)",
         [](const fs::path& p) { return ::symlink("/dev/null", p.c_str()) == 0 ? "" : "no link"; }, "device"},
        {"a device node",
         [](const fs::path& p) {
             // Making a device node usually needs privileges, so a refusal comes back as a reason
             // to skip this kind.
             return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0
                        ? std::string()
                        : "mknod is not allowed here (" + std::string(std::strerror(errno)) + ")";
         },
         "device"},
        {"a 10 GiB file",
         [](const fs::path& p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             // ftruncate sets the size without writing data, so the 10 GiB file is sparse and
             // takes almost no room. The shift is done in off_t because 10 << 30 does not fit in a
             // 32-bit int.
             const bool made = fd >= 0 && ::ftruncate(fd, off_t{10} << 30) == 0;
             if (fd >= 0)
                 ::close(fd);
             return made ? "" : "no sparse file";
         },
         "too large"},
    };
    for (const bool atBackup : {false, true}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + (atBackup ? " at the backup" : " at the main file"));
            TempDir here;
            const fs::path main = here.path() / "prefs";
            if (atBackup)
                writeGenerations(main);
            // For the backup round a real store is written first and its backup then removed, so
            // the odd object takes that place beside a good main file with Coin 200.
            const fs::path odd = atBackup ? backupOf(main) : main;
            if (atBackup)
                fs::remove(odd);
            if (const std::string why = kind.make(odd); !why.empty()) {
                std::printf("skipped %s: %s\n", kind.name, why.c_str());
                // Moves on to the next kind; skipping through gtest here would end the test and
                // lose the remaining ones.
                continue;
            }
            const std::optional<Identity> before = identityOf(odd);
            const std::optional<Identity> mainBefore = identityOf(main);
            const std::vector<fs::path> names = namesIn(here.path());

            Log log;
            ::alarm(20); // a loader that waits on a FIFO ends the test here
            {
                // Opening is the step that could hang, so the alarm is cancelled as soon as the
                // constructor returns. Left running, its signal would by default end the whole
                // test process.
                Preferences prefs(log, onFile(main));
                ::alarm(0);
                EXPECT_EQ(prefs.getInt("Coin"), atBackup ? 200 : 0);
                prefs.setInt("Coin", 900);
                prefs.setString("Music", "Off");
                EXPECT_EQ(prefs.getInt("Coin"), 900);
                const std::vector<std::string> said = warnings(log);
                ASSERT_EQ(said.size(), 1u);
                EXPECT_NE(said[0].find(main.string()), std::string::npos) << said[0];
                EXPECT_NE(said[0].find(kind.said), std::string::npos) << said[0];
                EXPECT_NE(said[0].find("left it as it is"), std::string::npos) << said[0];
                // With the odd object at the backup's name the main file can still be saved, so
                // the warning must speak of memory only in the other case.
                if (!atBackup) {
                    EXPECT_NE(said[0].find("in memory"), std::string::npos) << said[0];
                }
            }
            EXPECT_TRUE(sameIdentity(identityOf(odd), before)) << "it was touched";
            if (atBackup) {
                // A save replaces the main file with a new one, so here a different identity is
                // the proof that saving still works.
                EXPECT_FALSE(sameIdentity(identityOf(main), mainBefore)) << "the main file goes on being saved";
                Log again;
                const Preferences reopened(again, onFile(main));
                EXPECT_EQ(reopened.getInt("Coin"), 900);
            }
            // Holds for both rounds: no temporary file, no moved copy and no new backup may
            // remain.
            EXPECT_EQ(namesIn(here.path()), names) << "nothing is added beside it";
        }
    }
}

// A link planted at the temporary file's name (or any name the store might pick for it)
// must not make a save write into the file the link names.
TEST_F(PreferencesFile, APlantedLinkIsNeverWrittenThrough)
{
    const fs::path victim = dir.path() / "victim";
    writeAll(victim, "the player's other file\n");
    const std::string pid = std::to_string(::getpid());
    // Plain temporary names, names with this process's number and low counters, and one carrying
    // another number. All of them lead to the victim file.
    const std::vector<std::string> planted{"prefs.tmp",           "prefs.bak.tmp",
                                           "prefs.tmp-" + pid + "-0", "prefs.tmp-" + pid + "-1",
                                           "prefs.bak.tmp-" + pid + "-2", "prefs.tmp-1-0"};
    for (const std::string& name : planted)
        fs::create_symlink(victim, dir.path() / name);
    {
        Preferences prefs(log, onFile(file()));
        // Several writes, so that more than one temporary name is needed and a planted one is more
        // likely to be met.
        prefs.setInt("Coin", 820);
        prefs.setInt("Coin", 830);
        prefs.setInt("Coin", 840);
    }
    EXPECT_EQ(readAll(victim), "the player's other file\n");
    // symlink_status looks at the name itself. Had a planted link been renamed into place, the
    // main file would now be a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    const Preferences reopened(log, onFile(file()));
    EXPECT_EQ(reopened.getInt("Coin"), 840);
    EXPECT_TRUE(warnings(log).empty()) << warnings(log).front();
}

// A player who keeps the save elsewhere and links to it keeps the link: saves go to the file
// it names.
TEST_F(PreferencesFile, AMainFileThatIsALinkToAStoreIsWrittenThroughToIt)
{
    const fs::path target = dir.path() / "synced" / "real";
    fs::create_directories(target.parent_path());
    writeGenerations(target);
    const fs::path link = file();
    // The target is relative and is resolved from the link's own folder, not from the current
    // directory.
    fs::create_symlink(fs::path("synced") / "real", link);
    {
        Preferences prefs(log, onFile(link));
        EXPECT_EQ(prefs.getInt("Coin"), 200);
        prefs.setInt("Coin", 700);
        // The second write makes 700 the backup, which the last check looks for beside the target
        // and not beside the link.
        prefs.setInt("Coin", 710);
        EXPECT_TRUE(prefs.unsavedReason().empty()) << prefs.unsavedReason();
    }
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a plain file";
    EXPECT_TRUE(warnings(log).empty()) << warnings(log).front();
    Log log2;
    // Opened by the target's name and then through the link: both must lead to the one saved file.
    EXPECT_EQ(Preferences(log2, onFile(target)).getInt("Coin"), 710);
    EXPECT_EQ(Preferences(log2, onFile(link)).getInt("Coin"), 710);
    EXPECT_EQ(Preferences(log2, onFile(backupOf(target))).getInt("Coin"), 700) << "the backup sits by the target";
}

// A link at the store's name to anything that is not a store, or to nowhere, is left exactly
// as it is, and so is what it names: one line says so and the game plays on in memory. (Run
// as root with a link to a system file, nothing of that file may change.)
TEST_F(PreferencesFile, ALinkToWhatIsNotAStoreIsLeftExactlyAsItIs)
{
    struct Case {
        const char* name;
        const char* target;   // what the link names, relative to the test's folder
        const char* contents; // written there first; null for nothing at all
        const char* said;
    };
    // A damaged plain file is moved aside in the earlier test; behind a link the same damage must
    // leave both the link and its target where they are.
    const std::vector<Case> cases{
        {"to a file of the player's", "notes.txt", "the player's own notes\n", "is not a preferences file"},
        {"to a damaged store", "elsewhere/prefs", "turnbuckle prefs 1\n9 00000000\ni\tCoin\t1\n", "fails its checksum"},
        {"to nowhere", "nowhere/new/prefs", nullptr, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        const fs::path target = here.path() / c.target;
        if (c.contents) {
            fs::create_directories(target.parent_path());
            writeAll(target, c.contents);
        }
        const fs::path link = here.path() / "prefs";
        fs::create_symlink(c.target, link);
        // Listed after the link is made, so any later difference is the store's doing. In the last
        // case this also shows that the missing folder was not created.
        const std::vector<fs::path> names = namesIn(here.path());
        const std::optional<Identity> before = identityOf(target);
        const std::vector<fs::path> beside = c.contents ? namesIn(target.parent_path()) : std::vector<fs::path>{};
        Log quiet;
        {
            Preferences prefs(quiet, onFile(link));
            EXPECT_TRUE(prefs.entries().empty());
            prefs.setInt("Coin", 700);
            EXPECT_EQ(prefs.getInt("Coin"), 700) << "the game plays on in memory";
            // A reason must be given here, because the value just set lives in memory alone.
            EXPECT_FALSE(prefs.unsavedReason().empty());
        }
        const std::vector<std::string> said = warnings(quiet);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("left it as it is"), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("in memory"), std::string::npos) << said[0];
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(namesIn(here.path()), names) << "nothing was made, moved or renamed";
        if (c.contents) {
            EXPECT_TRUE(sameIdentity(identityOf(target), before)) << "the file the link names was touched";
            EXPECT_EQ(readAll(target), c.contents);
            EXPECT_EQ(namesIn(target.parent_path()), beside) << "something was added beside it";
        }
    }
}

TEST_F(PreferencesFile, LinksThatGoRoundInCirclesAreLeftAsTheyAre)
{
    const fs::path a = dir.path() / "prefs";
    // "prefs" leads to "loop" and "loop" back to "prefs", so resolving the name never arrives at a
    // file.
    fs::create_symlink("loop", a);
    fs::create_symlink("prefs", dir.path() / "loop");
    {
        Preferences prefs(log, onFile(a));
        prefs.setInt("Coin", 10);
        EXPECT_EQ(prefs.getInt("Coin"), 10);
    }
    ASSERT_EQ(warnings(log).size(), 1u);
    EXPECT_NE(warnings(log)[0].find("links"), std::string::npos) << warnings(log)[0];
    EXPECT_TRUE(fs::is_symlink(a));
    EXPECT_EQ(namesIn(dir.path()).size(), 2u);
}

// A store the game may not read (its files are not this user's to read) is probably whole:
// it stays where it is, untouched, and the game plays on in memory, saying why.
TEST_F(PreferencesFile, AStoreTheGameMayNotReadIsLeftWhereItIs)
{
    writeGenerations(file());
    fs::permissions(file(), fs::perms::none);
    fs::permissions(backupOf(file()), fs::perms::none);
    const std::vector<fs::path> names = namesIn(dir.path());
    const std::optional<Identity> mainBefore = identityOf(file());
    const fs::path folder = dir.path();
    const fs::path main = file();
    // Giving up root cannot be undone, so it happens in a child. The folder is handed to the new
    // user while the files stay root's, which means the store could move them and must choose not
    // to. The group is changed before the user, since afterwards the right to do so is gone.
    const std::string report = inChild([&]() -> std::string {
        // Whoever runs as root reads anything: play the part of an ordinary player.
        if (::geteuid() == 0 &&
            (::chown(folder.c_str(), 65534, 65534) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return "skip: running as root and cannot become an ordinary user, so permissions cannot be tested";
        // Some setups let a user read despite the missing permission bits; the case cannot be
        // staged there.
        if (::access(main.c_str(), R_OK) == 0)
            return "skip: this user reads files without read permission";
        Log childLog;
        Checks checks;
        Preferences prefs(childLog, onFile(main));
        checks.expect(prefs.entries().empty(), "the unreadable store did not open empty");
        const std::string said = lastWarning(childLog);
        checks.expect(said.find("Permission denied") != std::string::npos, "the warning gives no reason: " + said);
        checks.expect(said.find("left it as it is") != std::string::npos, "the warning does not say it stays: " + said);
        checks.expect(said.find("in memory") != std::string::npos, "the warning does not say it plays in memory: " + said);
        prefs.setInt("Coin", 500);
        checks.expect(prefs.getInt("Coin") == 500, "the game lost the write in memory");
        // The failed opening has already been reported, so the write that stays in memory must not
        // add a second line.
        checks.expect(warnings(childLog).size() == 1, "more than one warning: " + lastWarning(childLog));
        checks.expect(!prefs.unsavedReason().empty(), "the store says it saved");
        return checks.failures;
    });
    expectReport(report);
    // expectReport may have skipped or failed, but it returned only from itself, so the checks
    // below are held back here.
    if (report != "")
        return;
    EXPECT_EQ(namesIn(dir.path()), names) << "nothing was moved aside or added";
    EXPECT_TRUE(sameIdentity(identityOf(file()), mainBefore));
    // Makes the main file readable again so that its contents, Coin 200, can be shown to be
    // unchanged.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Preferences(log, onFile(file())).getInt("Coin"), 200) << "the player's save is as it was";
}

// A value that would make the store larger than the game reads back (a 20 MiB string from a
// replayed trace) is refused: the file stays the last good store and saving goes on.
TEST_F(PreferencesFile, AValueTooLargeForTheStoreIsRefusedAndTheLastGoodStoreKept)
{
    writeGenerations(file());
    const std::string saved = readAll(file());
    {
        Preferences prefs(log, onFile(file()));
        // 20u << 20 is 20,971,520 characters.
        prefs.setString("Junk", std::string(20u << 20, '1'));
        EXPECT_EQ(readAll(file()), saved);
        ASSERT_EQ(warnings(log).size(), 1u);
        EXPECT_NE(warnings(log)[0].find("refused the value of 'Junk'"), std::string::npos) << warnings(log)[0];
        // The refused value must not linger in what is saved, or this write would be too large as
        // well.
        prefs.setInt("Coin", 300);
    }
    Log again;
    const Preferences reopened(again, onFile(file()));
    EXPECT_TRUE(warnings(again).empty()) << warnings(again).front();
    EXPECT_EQ(reopened.getInt("Coin"), 300);
    EXPECT_FALSE(reopened.hasKey("Junk"));
}

// Past a file-size limit a save fails with one line; the game goes on, what was saved before
// stays, and no temporary file is left behind.
TEST_F(PreferencesFile, AFileSizeLimitFailsTheSaveAndLosesNothing)
{
    {
        Preferences prefs(log, onFile(file()));
        // Two writes, so that both the main file and its backup exist before the limit is set.
        prefs.setInt("Coin", 820);
        prefs.setInt("E_UnlockLevel", 4);
    }
    const std::string saved = readAll(file());
    const fs::path main = file();
    expectReport(inChild([&]() -> std::string {
        // Sets the hard limit too, which an ordinary process cannot raise again; that is why a
        // child is used. Writing past the limit raises SIGXFSZ, which by default kills the
        // process, and inChild would report that as a failure.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "skip: cannot set a file-size limit";
        Log childLog;
        Checks checks;
        Preferences prefs(childLog, onFile(main));
        prefs.setString("padding", std::string(9000, 'x'));
        // A small change, but the whole store is written and still contains the 9000 bytes of
        // padding, so this save fails as well, without a second warning.
        prefs.setInt("Coin", 830);
        checks.expect(prefs.getInt("Coin") == 830, "the game lost the write in memory");
        checks.expect(warnings(childLog).size() == 1, "not one warning but " + std::to_string(warnings(childLog).size()));
        checks.expect(lastWarning(childLog).find("too large") != std::string::npos, "warning: " + lastWarning(childLog));
        return checks.failures;
    }));
    EXPECT_EQ(readAll(file()), saved);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<fs::path>{file(), backupOf(file())}));
}

// Writes `value` into /proc/self/<name>: the identity maps of a new user namespace.
bool writeProc(const char* name, const std::string& value)
{
    std::ofstream out(std::string("/proc/self/") + name);
    out << value;
    // The text may sit in the stream's buffer until it is closed, so a refusal by the kernel shows
    // only after this call.
    out.close();
    return !out.fail();
}

// A full disk: a small file system of its own, mounted in a private namespace of a child.
TEST_F(PreferencesFile, AFullDiskFailsTheSaveAndLosesNothing)
{
    const fs::path folder = dir.path();
    expectReport(inChild([&]() -> std::string {
        // Both numbers are read before the new namespace exists, because inside it they show as
        // unmapped until the maps are written.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        // Root needs just a mount namespace. Another user also needs a user namespace, which
        // grants the right to mount inside it.
        if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("skip: cannot make a private mount namespace here: ") + std::strerror(errno);
        // An unprivileged process must deny setgroups before it may write gid_map, so the order
        // counts. The map "0 1000 1" would make user 1000 outside appear as 0 inside, for one
        // number.
        if (uid != 0 && !(writeProc("setgroups", "deny") && writeProc("uid_map", "0 " + std::to_string(uid) + " 1") &&
                          writeProc("gid_map", "0 " + std::to_string(gid) + " 1")))
            return "skip: cannot map this user into a namespace";
        // Making the whole tree private first keeps the new mount from spreading to the rest of
        // the system. The small file system then covers the test's folder for this child alone.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string("skip: cannot mount a small file system here: ") + std::strerror(errno);

        const fs::path main = folder / "prefs";
        Checks checks;
        Log childLog;
        {
            Preferences prefs(childLog, onFile(main));
            prefs.setInt("Coin", 820);
            // Fits: about 20,000 bytes beside a tiny backup, on a disk of 65,536.
            prefs.setString("padding", std::string(20000, 'x'));
            const std::string saved = readAll(main);
            // The new file needs 60,000 bytes while the old one still takes 20,000, together more
            // than the disk holds, so the save must fail before the old file is given up.
            prefs.setString("padding", std::string(60000, 'y'));
            prefs.setInt("Coin", 830);
            checks.expect(prefs.getInt("Coin") == 830, "the game lost the write in memory");
            // Both the large write and the Coin write after it fail, since each saves the whole
            // store, but one line covers them.
            checks.expect(warnings(childLog).size() == 1, "not one warning but " + std::to_string(warnings(childLog).size()));
            checks.expect(lastWarning(childLog).find("No space left") != std::string::npos, "warning: " + lastWarning(childLog));
            checks.expect(readAll(main) == saved, "what was saved before changed");
            checks.expect(namesIn(folder) == std::vector<fs::path>{main, backupOf(main)}, "a temporary file was left");
            // Once there is room again, the next write saves everything.
            prefs.setString("padding", "");
        }
        Log again;
        // Reopened inside the child, because the mounted file system cannot be seen from the
        // parent. Coin 830 was never saved by its own write and can only have come with the later
        // one.
        const Preferences reopened(again, onFile(main));
        checks.expect(reopened.getInt("Coin") == 830 && reopened.getString("padding").empty(),
                      "the store did not catch up once there was room");
        return checks.failures;
    }));
}

} // namespace
} // namespace tb::test
