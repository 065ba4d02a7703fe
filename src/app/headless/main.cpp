// The headless runner: the same frames as every front-end, at a fixed 1/60 s, no drawing.

#include "content/Build.hpp"
#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Options {
    std::optional<std::string> prefs;
    double seconds = 8.0;
    std::uint64_t seed = 1;
};

void usage()
{
    std::cerr << "usage: turnbuckle --headless [--prefs PATH] [--seconds S] [--seed N]\n";
}

template <class T>
bool parseNumber(std::string_view text, T& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<Options> parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless")
            continue;
        if (arg == "--prefs" && hasValue) {
            o.prefs = argv[++i];
        } else if (arg == "--seconds" && hasValue) {
            if (!parseNumber(argv[++i], o.seconds) || o.seconds < 0) {
                std::cerr << "turnbuckle: --seconds takes a number of seconds, not '" << argv[i] << "'\n";
                return std::nullopt;
            }
        } else if (arg == "--seed" && hasValue) {
            if (!parseNumber(argv[++i], o.seed)) {
                std::cerr << "turnbuckle: --seed takes a whole number, not '" << argv[i] << "'\n";
                return std::nullopt;
            }
        } else {
            std::cerr << "turnbuckle: unknown option '" << arg << "'\n";
            usage();
            return std::nullopt;
        }
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options)
        return 2;

    tb::World world;
    world.log().setSink([&world](const tb::Log::Line& line) {
        const char* level = line.level == tb::Log::Level::Info ? "" : line.level == tb::Log::Level::Warning ? "warning: " : "content error: ";
        std::printf("[%7.2f] %s%s\n", world.time().realTime(), level, line.text.c_str());
    });
    world.random().reseed(options->seed);
    world.setPreferences(std::make_unique<tb::Preferences>(
        world.log(), options->prefs ? std::filesystem::path(*options->prefs) : tb::Preferences::defaultFile()));
    tb::addBuild(world);
    world.loadScene(0);
    world.tick(0.0);
    std::printf("scene: %s\n", world.scene().name().c_str());

    const int frames = static_cast<int>(options->seconds / kFrameSeconds + 0.5);
    for (int i = 0; i < frames && !world.quitRequested(); ++i)
        world.tick(kFrameSeconds);

    std::printf("after %.2f s of game time, active in '%s':", world.time().time(), world.scene().name().c_str());
    for (const auto& o : world.scene().objects())
        if (o->activeInHierarchy())
            std::printf(" %s", o->name().c_str());
    std::printf("\nstate hash: %016llx\n", static_cast<unsigned long long>(world.stateHash()));
    return world.log().contentErrors() == 0 ? 0 : 1;
}
