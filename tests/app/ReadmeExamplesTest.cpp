// README.md's headless command lines, run as written by a newcomer on a fresh machine: each in
// a private folder (its own store, its own data folder, no display), checked against the exit
// statuses README.md's own table gives for each `result:`.

#include "support/Files.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tb::test::readAll;
using tb::test::shellQuoted;

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

struct Readme {
    // The command lines of the headless game, as they stand in the code blocks.
    std::vector<std::string> examples;
    // "win" -> 0 and the like, from the table of how a run ends.
    std::map<std::string, int> exitOfResult;
};

Readme readReadme()
{
    Readme r;
    std::istringstream in(readAll(fs::path(TB_SOURCE_DIR) / "README.md"));
    const std::regex example(R"(^    (\./run --headless|\./build/default/turnbuckle) .*)");
    const std::regex resultRow(R"(^\| `result: ([a-z]+)`[^|]*\| ([0-9]+) \|)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, example))
            r.examples.push_back(line.substr(4));
        else if (std::regex_search(line, m, resultRow))
            r.exitOfResult[m[1]] = std::stoi(m[2]);
    }
    return r;
}

class ReadmeExamples : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("turnbuckle-readme-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
    }

    // The example as the built binary runs it: `./run --headless` execs the headless game, and
    // every store path it names is moved into the private folder (the same name, the same
    // private file, so a later example reads what an earlier one saved).
    std::string command(const std::string& example) const
    {
        std::vector<std::string> args = words(example);
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + shellQuoted(dir.string()) +
                          " XDG_DATA_HOME=" + shellQuoted((dir / "data").string()) + " " + shellQuoted(TB_TURNBUCKLE_BINARY);
        std::size_t first = 1;
        if (args[0] == "./run") {
            cmd += " --headless";
            first = 2;
        }
        for (std::size_t i = first; i < args.size(); ++i) {
            if (args[i] == "--prefs" && i + 1 < args.size()) {
                cmd += " --prefs " + shellQuoted((dir / fs::path(args[i + 1]).filename()).string());
                ++i;
                continue;
            }
            cmd += " " + shellQuoted(args[i]);
        }
        return cmd;
    }
};

TEST_F(ReadmeExamples, EveryHeadlessExampleRunsAsTheReadmeSays)
{
    if (TB_SANITIZED)
        GTEST_SKIP() << "a report over every level among the examples: played in the plain build";
    const Readme readme = readReadme();
    ASSERT_FALSE(readme.examples.empty()) << "README.md shows no headless command line";
    for (const char* result : {"win", "fail", "unfinished"})
        EXPECT_TRUE(readme.exitOfResult.count(result)) << "README.md does not say how a run ending in '" << result
                                                       << "' exits";

    for (const std::string& example : readme.examples) {
        SCOPED_TRACE(example);
        const fs::path out = dir / "stdout.txt";
        const int status = std::system((command(example) + " >" + shellQuoted(out.string()) + " 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        const int exitCode = WEXITSTATUS(status);
        const std::string text = readAll(out);

        std::string result;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("result: ", 0) == 0)
                result = line.substr(8);
        if (result.empty()) {
            EXPECT_EQ(exitCode, 0) << text;
            continue;
        }
        ASSERT_TRUE(readme.exitOfResult.count(result)) << "README.md's table has no row for 'result: " << result
                                                       << "'\n" << text;
        EXPECT_EQ(exitCode, readme.exitOfResult.at(result)) << text;
        EXPECT_NE(result, "unfinished") << "an example must play to a result on a fresh save\n" << text;
    }
}

} // namespace
