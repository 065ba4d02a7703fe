/*
 * Hands an admitted address to an opener program run as a child process, and keeps the child's pid
 * until its exit status is collected. A call to open collects finished children first, then checks
 * the address, turns a page of the game into a file path and spawns. True means only that the
 * opener started, not that it showed anything.
 */
#include "app/system/SystemLinks.hpp"

#include "platform/Log.hpp"

#include <cerrno>
#include <csignal>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tb {

SystemLinks::SystemLinks(Log& log, std::string opener, std::filesystem::path pages)
    : log_(log), opener_(std::move(opener)), pages_(std::move(pages))
{
}

// An opener still running here is neither waited for nor stopped.
SystemLinks::~SystemLinks() { reap(); }

bool SystemLinks::open(std::string_view address)
{
    reap();
    if (!admits(log_, address))
        return false;

    std::string argument(address);
    if (isOwnPage(address)) {
        std::error_code error;
        const std::filesystem::path page = std::filesystem::absolute(pages_ / argument, error);
        if (error || !std::filesystem::is_regular_file(page, error)) {
            log_.warning("Links: the game's page '" + argument + "' is not installed in '" + pages_.string() + "'");
            return false;
        }
        argument = page.string(); // an absolute path: the opener shows the file
    }
    char* argv[] = {opener_.data(), argument.data(), nullptr};

    // The opener gets no input from the game, and default signal handling whatever the game
    // ignores or blocks.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, so these are reset by name; the two sets take
    // effect only through the flags below.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    // Returns the error number itself instead of setting errno.
    const int error = posix_spawnp(&child, opener_.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        log_.warning("Links: cannot start '" + opener_ + "' (" + std::generic_category().message(error) +
                     "); the address was not opened");
        return false;
    }
    running_.push_back(child);
    return true;
}

void SystemLinks::reap()
{
    // Only our own openers: waiting on any child would take statuses others are owed.
    std::erase_if(running_, [](pid_t child) {
        int status = 0;
        pid_t done = 0;
        do {
            done = ::waitpid(child, &status, WNOHANG);
        } while (done < 0 && errno == EINTR);
        // waitpid gives 0 while the child runs, which keeps the entry. ECHILD means its status is
        // already gone, so the pid is dropped too, or it would stay in the list for good.
        return done == child || (done < 0 && errno == ECHILD);
    });
}

} // namespace tb
