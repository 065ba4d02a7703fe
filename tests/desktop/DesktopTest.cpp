// The desktop front-end: its screenshot script under a virtual X server (the PNGs, what the
// fight shows where its layout puts it), the fight's two sets of controls reaching the
// fighter, and its command line.

#include "autoplay/Bot.hpp"
#include "autoplay/GameView.hpp"
#include "autoplay/InputPort.hpp"
#include "content/Build.hpp"
#include "fight/User_Stats.hpp"
#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "state/SceneNames.hpp"
#include "support/Files.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#ifdef TB_HAVE_STB_IMAGE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop
#endif

namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && fs::exists(fs::path(dir) / program))
            return true;
    return false;
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    glm::vec3 at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // The mean colour of a rectangle (top-left origin), clipped to the image.
    glm::vec3 mean(int x, int y, int w, int h) const
    {
        glm::dvec3 sum(0.0);
        int n = 0;
        for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
            for (int i = std::max(x, 0); i < std::min(x + w, width); ++i, ++n)
                sum += glm::dvec3(at(i, j));
        return n ? glm::vec3(sum / static_cast<double>(n)) : glm::vec3(0.0f);
    }
    // How much the pixels' colours vary over the image, or over a rectangle of it: the
    // channels' variances, averaged. 0 for one flat colour.
    double variance() const { return variance(0, 0, width, height); }
    double variance(int x, int y, int w, int h) const
    {
        glm::dvec3 sum(0.0), sq(0.0);
        double n = 0.0;
        for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
            for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) {
                const glm::dvec3 c(at(i, j));
                sum += c;
                sq += c * c;
                n += 1.0;
            }
        if (n == 0.0)
            return 0.0;
        const glm::dvec3 v = sq / n - (sum / n) * (sum / n);
        return (v.r + v.g + v.b) / 3.0;
    }
};

#ifdef TB_HAVE_STB_IMAGE
bool load(const fs::path& file, Image& image)
{
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3);
    if (!data)
        return false;
    image.rgb.assign(data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    stbi_image_free(data);
    return true;
}
#endif

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

std::map<std::string, Box> readLayout(const fs::path& file)
{
    std::map<std::string, Box> boxes;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        Box b;
        if (!(fields >> name) || name == "screen")
            continue;
        fields >> b.x >> b.y >> b.w >> b.h;
        boxes[name] = b;
    }
    return boxes;
}

bool reddish(glm::vec3 c) { return c.r > 120.0f && c.r > c.g + 60.0f && c.r > c.b + 60.0f; }

// Every moment of the script and the size it is saved at: the menus (the main menu also in a
// tall window and at 4:3, and with a service's message), the line-up, each of the three
// entries, the intro's shots of both fighters, the fight (also tall and at 4:3), the mirror
// match, the keys' hints of a keyboard fight, a combo, a weapon attack, a partner called in a
// tag match, the camera circling the winner, the match's end on the winner's shot, the
// result, the CONTROLS screen with a control moved and a drop refused, and the coach's prompt.
struct Moment {
    const char* name;
    int width = 1280, height = 720;
};
const std::vector<Moment> kMoments{{"splash"},         {"main_menu"},           {"main_menu_tall", 1080, 1920},
                                   {"main_menu_4x3", 1440, 1080}, {"service_message"}, {"wrestler_screen"},
                                   {"level_screen"},   {"lineup"},              {"dance_entry"},
                                   {"car_entry"},      {"run_entry"},           {"intro_player"},
                                   {"intro_opponent"}, {"fight"},               {"fight_tall", 1080, 1920},
                                   {"fight_4x3", 1440, 1080}, {"mirror_match"}, {"keyboard_hints"},
                                   {"combo"},          {"weapon"},              {"tag_call"},
                                   {"circling"},       {"round_end"},           {"result"},
                                   {"controls-moved"}, {"controls-refused"}, {"coach"}};

TEST(Desktop, ScreenshotScriptUnderXvfb)
{
    const std::string binary = TB_DESKTOP_BINARY;
    if (binary.empty() || !fs::exists(binary))
        GTEST_SKIP() << "turnbuckle-desktop is not built (SDL2, OpenGL or stb missing)";
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
#ifndef TB_HAVE_STB_IMAGE
    GTEST_SKIP() << "stb_image.h is not installed (Debian package libstb-dev)";
#else
    const fs::path dir = TB_SCREENSHOT_DIR;
    std::error_code ec;
    fs::remove_all(dir, ec);
    // SDL and the GL driver keep some allocations to the end; a sanitizer build is not about them.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" \"" + binary +
                                "\" --script screenshots --seed 1 --out \"" + dir.string() + "\" > \"" +
                                (dir.parent_path() / "screenshots.log").string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << command << "\nsee " << (dir.parent_path() / "screenshots.log");

    std::map<std::string, Image> images;
    for (const Moment& m : kMoments) {
        Image image;
        ASSERT_TRUE(load(dir / (std::string(m.name) + ".png"), image)) << m.name << ".png is missing or unreadable";
        EXPECT_EQ(image.width, m.width) << m.name;
        EXPECT_EQ(image.height, m.height) << m.name;
        EXPECT_GT(image.variance(), 100.0) << m.name << ".png looks blank";
        images[m.name] = std::move(image);
    }

    // The fight: the health bars and the touch buttons are drawn where the layout puts them.
    const std::map<std::string, Box> layout = readLayout(dir / "fight.layout");
    const Image& fight = images["fight"];
    for (const char* name : {"player_health", "enemy_health", "punch_button", "kick_button"}) {
        auto it = layout.find(name);
        ASSERT_NE(it, layout.end()) << name << " is not in fight.layout";
        const Box& b = it->second;
        EXPECT_GT(b.w, 10) << name;
        EXPECT_GT(b.h, 10) << name;
        // The bars fill from their left end; the buttons are red under white letters.
        const bool bar = std::string(name).find("health") != std::string::npos;
        const glm::vec3 c = bar ? fight.mean(b.x + 2, b.y + 2, std::max(b.w / 20, 2), b.h - 4)
                                : fight.mean(b.x + 2, b.y + 2, b.w - 4, b.h - 4);
        EXPECT_TRUE(reddish(c)) << name << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h << " is "
                                << c.r << "," << c.g << "," << c.b;
        // Just outside the widget's left edge it is not the widget's colour everywhere.
        const glm::vec3 outside = fight.mean(b.x - 12, b.y + b.h / 2, 6, 4);
        EXPECT_GT(glm::length(outside - c), 20.0f) << name << ": its surroundings look the same";
    }

    // The portraits: each corner shows its wrestler's picture, not a flat colour.
    for (const char* name : {"player_portrait", "enemy_portrait"}) {
        auto it = layout.find(name);
        ASSERT_NE(it, layout.end()) << name << " is not in fight.layout";
        const Box& b = it->second;
        EXPECT_GT(fight.variance(b.x + 2, b.y + 2, b.w - 4, b.h - 4), 200.0) << name << " shows a flat colour";
    }

    // The coach's prompt shows its words on its board, and the board covers no control, no
    // portrait, no bar and neither fighter.
    const std::map<std::string, Box> coached = readLayout(dir / "coach.layout");
    const auto board = coached.find("coach_board");
    ASSERT_NE(board, coached.end()) << "coach_board is not in coach.layout";
    const Box& c = board->second;
    EXPECT_GT(images["coach"].variance(c.x + 2, c.y + 2, c.w - 4, c.h - 4), 200.0) << "the board shows no words";
    for (const auto& [name, b] : coached) {
        if (name == "coach_board" || name == "screen")
            continue;
        const bool apart = b.x >= c.x + c.w || c.x >= b.x + b.w || b.y >= c.y + c.h || c.y >= b.y + b.h;
        EXPECT_TRUE(apart) << "the coach's board " << c.x << "," << c.y << " " << c.w << "x" << c.h << " covers " << name;
    }

    // The mirror match: one wrestler on both sides, and still the two figures' trunks differ in
    // colour, as the opponent wears its second costume.
    const std::map<std::string, Box> mirror = readLayout(dir / "mirror_match.layout");
    std::vector<glm::vec3> trunks;
    for (const char* name : {"player_figure", "enemy_figure"}) {
        auto it = mirror.find(name);
        ASSERT_NE(it, mirror.end()) << name << " is not in mirror_match.layout";
        const Box& b = it->second;
        trunks.push_back(images["mirror_match"].mean(b.x, b.y, b.w, b.h));
    }
    EXPECT_GT(glm::length(trunks[0] - trunks[1]), 60.0f)
        << "the player's trunks " << trunks[0].r << "," << trunks[0].g << "," << trunks[0].b << " and the opponent's "
        << trunks[1].r << "," << trunks[1].g << "," << trunks[1].b << " look alike";
#endif
}

// The frame benchmark plays the real fight on a store of its own: the built-in player gets
// past the line-up to the bell, the measured frames are the round's, every part of a frame is
// printed, at the size asked for, and the player's home is left as it was: nothing is written
// under HOME or XDG_DATA_HOME (the GL driver's shader cache goes to a folder of its own).
TEST(Desktop, FrameBenchPlaysTheFightOnAStoreOfItsOwn)
{
    using tb::test::shellQuoted;
    const std::string binary = TB_DESKTOP_BINARY;
    if (binary.empty() || !fs::exists(binary))
        GTEST_SKIP() << "turnbuckle-desktop is not built (SDL2, OpenGL or stb missing)";
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    tb::test::TempDir home("turnbuckle-bench-home");
    tb::test::TempDir cache("turnbuckle-bench-cache");
    ASSERT_FALSE(home.path().empty());
    ASSERT_FALSE(cache.path().empty());
    const fs::path log = cache.path() / "bench.log";
    const std::string command = "HOME=" + shellQuoted(home.path().string()) +
                                " XDG_DATA_HOME=" + shellQuoted((home.path() / "data").string()) +
                                " XDG_CACHE_HOME=" + shellQuoted(cache.path().string()) +
                                " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" " +
                                shellQuoted(binary) + " --bench-frames 30 --size 640x360 > " +
                                shellQuoted(log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string said = tb::test::readAll(log);
    ASSERT_EQ(status, 0) << command << "\n" << said;

    std::smatch m;
    ASSERT_TRUE(std::regex_search(said, m, std::regex("the bell rang [0-9.]+ game seconds after the splash"))) << said;
    ASSERT_TRUE(std::regex_search(said, m, std::regex("30 frames of the fight at 640x360.*the round ran through ([0-9]+) of them")))
        << said;
    EXPECT_GT(std::stoi(m[1]), 0) << "no measured frame was in the round:\n" << said;
    for (const char* part : {"frame", "tick", "draw-data", "gl", "swap"}) {
        const std::regex row(std::string("bench: ") + part + " +([0-9.]+) +([0-9.]+) +([0-9.]+) +([0-9.]+)\n");
        ASSERT_TRUE(std::regex_search(said, m, row)) << part << " is not printed:\n" << said;
        const double min = std::stod(m[1]), median = std::stod(m[2]), mean = std::stod(m[3]), max = std::stod(m[4]);
        EXPECT_LE(min, median) << part;
        EXPECT_LE(median, max) << part;
        EXPECT_LE(min, mean) << part;
        EXPECT_LE(mean, max) << part;
    }
    ASSERT_TRUE(std::regex_search(said, m, std::regex("bench: ([0-9.]+) frames per second"))) << said;
    EXPECT_GT(std::stod(m[1]), 0.0);
    // What a fight frame asks: the ring and the fighters at least, and the crowd the hall shows.
    ASSERT_TRUE(std::regex_search(said, m, std::regex("bench: ([0-9]+) draw calls, ([0-9]+) triangles and ([0-9]+) spectators a "
                                                      "fight frame, ([0-9]+) heap allocations a frame \\(tick and draw; medians\\)")))
        << said;
    EXPECT_GT(std::stoi(m[1]), 2);
    EXPECT_GT(std::stoi(m[2]), 1000);
    EXPECT_GT(std::stoi(m[3]), 0);
    EXPECT_EQ(std::stoi(m[4]), 0) << "a steady fight frame allocates";
    ASSERT_TRUE(std::regex_search(said, m, std::regex("bench: resolution scale (100|75|50) % in [0-9]+ frames.*; (100|75|50) % at the end")))
        << said;

    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(home.path()))
        written.push_back(entry.path().string());
    EXPECT_TRUE(written.empty()) << "the bench wrote into the player's home: " << written.front();
}

// Every fight can be finished with one kind of input: the built-in player plays a match in
// the window with only the keyboard, only the mouse or only the touch screen from the bell to
// the result panel, its input sent as SDL events through the desktop's own input mapping.
struct InputCase {
    const char* kind;
    const char* says; // as the run names the kind
    int onlyColumn;   // of "K key, M mouse and T touch events": the one that may be non-zero
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.kind; }

class OneInputMatch : public ::testing::TestWithParam<InputCase> {};

TEST_P(OneInputMatch, PlaysToTheResult)
{
    using tb::test::shellQuoted;
    const InputCase& c = GetParam();
    const std::string binary = TB_DESKTOP_BINARY;
    if (binary.empty() || !fs::exists(binary))
        GTEST_SKIP() << "turnbuckle-desktop is not built (SDL2, OpenGL or stb missing)";
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    tb::test::TempDir dir("turnbuckle-match");
    ASSERT_FALSE(dir.path().empty());
    const fs::path log = dir.path() / "match.log";
    const std::string command = "HOME=" + shellQuoted(dir.path().string()) +
                                " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" " +
                                shellQuoted(binary) + " --script match --input " + c.kind + " --size 960x540 > " +
                                shellQuoted(log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string said = tb::test::readAll(log);
    ASSERT_EQ(status, 0) << command << "\n" << said;
    std::smatch m;
    EXPECT_TRUE(std::regex_search(said, m, std::regex(std::string("match: (win|fail) with the ") + c.says + ", "))) << said;
    ASSERT_TRUE(std::regex_search(said, m, std::regex("got ([0-9]+) key, ([0-9]+) mouse and ([0-9]+) touch events"))) << said;
    for (int column = 0; column < 3; ++column) {
        const long long events = std::stoll(m[column + 1]);
        if (column == c.onlyColumn)
            EXPECT_GT(events, 0) << c.kind << ": no input of its own kind in the fight\n" << said;
        else
            EXPECT_EQ(events, 0) << c.kind << ": another kind of input in the fight\n" << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, OneInputMatch,
                         ::testing::Values(InputCase{"keyboard", "keyboard", 0}, InputCase{"mouse", "mouse", 1},
                                           InputCase{"touch", "touch screen", 2}),
                         [](const auto& info) { return std::string(info.param.kind); });

// Headless, in-process, with the device's touch screen present or not: with the touch controls a
// finger put down at the punch button's pixels punches within two frames; with the keyboard
// J punches, K kicks, and the arrows and WASD give the fighter a walk.
struct ControlCase {
    const char* name;
    bool touch;
    tb::Key key; // held for the case (Key::Count: a tap on the punch button instead)
    const char* flag; // the fighter's record or animation flag that must rise; "" for a walk (Speed or Dir)
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class FightControls : public ::testing::TestWithParam<ControlCase> {};

TEST_P(FightControls, ReachTheFighter)
{
    using namespace tb;
    const ControlCase& c = GetParam();
    World world;
    world.random().reseed(3);
    const glm::ivec2 screen{1280, 720};
    world.input().setScreenSize(screen);
    world.input().setTouchScreen(c.touch);
    autoplay::InputPort port(world.input());
    autoplay::Bot bot(world, port, autoplay::Bot::Goal{1, 1, 0, c.touch}, 3, [](const std::string&) {});
    addBuild(world);
    world.loadScene(scenes::SplashBuildIndex);

    // The bot walks the menus into the fight; the game takes the controls the device has.
    autoplay::FightView v;
    for (int frames = 0; frames < 60 * 60 * 3; ++frames) {
        bot.beforeTick();
        world.tick(1.0 / 60.0);
        v = autoplay::viewFight(world);
        if (v.fighting() && (!c.touch || autoplay::findButton(world, "PunchFunc")))
            break;
    }
    ASSERT_TRUE(v.fighting()) << "the bot did not reach the fight";

    // The bot lets go; the fighter settles (no attack running, not blocking).
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::W, Key::A, Key::S, Key::D, Key::J, Key::K, Key::L})
        world.input().releaseKey(k);
    for (const Touch& t : std::vector<Touch>(world.input().touches()))
        world.input().touchUp(t.id, t.position);
    for (int i = 0; i < 600; ++i) {
        world.tick(1.0 / 60.0);
        v = autoplay::viewFight(world);
        if (i > 30 && v.fighting() && v.playerStats && v.playerStats->anim && !v.playerStats->Punch &&
            !v.playerStats->Kick && !v.playerStats->Block && v.playerStats->anim->getFloat("Attacking") != 1.0f &&
            v.playerStats->Stamina > 20.0f)
            break;
    }
    ASSERT_TRUE(v.playerStats && v.playerStats->anim);
    User_Stats& stats = *v.playerStats;
    const std::string flag = c.flag;
    const auto raised = [&] {
        if (flag == "Punch")
            return stats.Punch || stats.anim->getBool("Punch");
        return stats.Kick || stats.anim->getBool("Kick");
    };
    if (!flag.empty()) {
        // Untouched, two frames bring nothing.
        for (int f = 0; f < 2; ++f) {
            world.tick(1.0 / 60.0);
            ASSERT_FALSE(raised()) << "the fighter attacks untouched";
        }
    }

    if (c.key == Key::Count) {
        const auto button = autoplay::findButton(world, "PunchFunc");
        ASSERT_TRUE(button) << "no pressable punch button";
        auto* rt = button->object->get<RectTransform>();
        ASSERT_NE(rt, nullptr);
        // The button's centre in screen pixels, bottom-left origin, as a backend reports a finger.
        const glm::vec2 pixels = Canvas::toPixels(rt->canvasRect().center(), screen);
        world.input().touchDown(7, pixels);
        bool punched = false;
        for (int f = 0; f < 2 && !punched; ++f) {
            world.tick(1.0 / 60.0);
            if (f == 0)
                world.input().touchUp(7, pixels);
            punched = raised();
        }
        EXPECT_TRUE(punched) << "a tap at " << pixels.x << "," << pixels.y << " did not punch within two frames";
        return;
    }
    world.input().pressKey(c.key);
    bool done = false;
    for (int f = 0; f < 30 && !done; ++f) {
        world.tick(1.0 / 60.0);
        done = flag.empty() ? stats.Speed != 0.0f || stats.Dir != 0.0f : raised();
    }
    world.input().releaseKey(c.key);
    EXPECT_TRUE(done) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Desktop, FightControls,
                         ::testing::Values(ControlCase{"TapOnPunchButton", true, tb::Key::Count, "Punch"},
                                           ControlCase{"JPunches", false, tb::Key::J, "Punch"},
                                           ControlCase{"KKicks", false, tb::Key::K, "Kick"},
                                           ControlCase{"DWalks", false, tb::Key::D, ""},
                                           ControlCase{"UpArrowWalks", false, tb::Key::Up, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The command line: the options are in the usage, and a wrong or out-of-range value is
// refused with the usage and exit status 2, before any window opens.
TEST(Desktop, OptionsAreDocumentedAndChecked)
{
    const std::string binary = TB_DESKTOP_BINARY;
    if (binary.empty() || !fs::exists(binary))
        GTEST_SKIP() << "turnbuckle-desktop is not built";
    const fs::path out = fs::temp_directory_path() / ("turnbuckle-desktop-usage-" + std::to_string(::getpid()));
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    for (const Case& c : {Case{"--help", 0, "--controls keyboard|touch"}, Case{"--controls sideways", 2, "keyboard or touch"},
                          Case{"--controls", 2, "--controls needs a value"},
                          Case{"--size 99999x720", 2, "--size needs WIDTHxHEIGHT, each 1..16384"},
                          Case{"--size 0x720", 2, "--size needs WIDTHxHEIGHT"},
                          Case{"--size 4294967297x720", 2, "--size needs WIDTHxHEIGHT"},
                          Case{"--bench-frames 0", 2, "--bench-frames needs a number of frames 1..1000000"},
                          Case{"--bench-frames 1000001", 2, "--bench-frames needs a number of frames"},
                          Case{"--bench-frames 1e300", 2, "--bench-frames needs a number of frames"},
                          Case{"--bench-tick 0", 2, "--bench-tick needs seconds 0.001..0.1"},
                          Case{"--bench-tick 0.5", 2, "--bench-tick needs seconds"},
                          Case{"--bench-tick nan", 2, "--bench-tick needs seconds"},
                          Case{"--input sideways", 2, "--input is keyboard, mouse or touch"},
                          Case{"--input mouse", 2, "--input goes with --script match"},
                          Case{"--script match --input mouse --controls touch", 2, "leave out --controls"},
                          Case{"--script replay", 2, "there are: screenshots, match"},
                          Case{"--seed -1", 2, "--seed needs a whole number"},
                          Case{"--seed 18446744073709551616", 2, "--seed needs a whole number"}}) {
        const std::string command = "\"" + binary + "\" " + c.args + " > \"" + out.string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << command;
        std::ifstream in(out);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(said.find(c.says), std::string::npos) << command << " said:\n" << said;
    }
    fs::remove(out);
}

} // namespace
