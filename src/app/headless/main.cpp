// The headless front-end: the same frames as every front-end, at a fixed 1/60 s, no drawing,
// with a player bot that plays through the screen and the keys.

#include "app/headless/Options.hpp"
#include "app/headless/Run.hpp"
#include "app/headless/Soak.hpp"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace tb::headless;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Parsed parsed = parseOptions(args);
    if (parsed.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "turnbuckle: %s\n%s", parsed.error.c_str(), usageText());
        return 2;
    }
    const Options& o = *parsed.options;
    switch (o.task) {
    case Task::Play: return runPlay(o);
    case Task::Report: return runReport(o);
    case Task::DumpPrefs: return runDumpPrefs(o);
    case Task::Frames: return runFrames(o);
    case Task::Soak: return runSoak(o);
    }
    return 2;
}
