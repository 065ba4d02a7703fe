#include "app/system/FileStorage.hpp"

#include "platform/services/Preferences.hpp"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tb {

namespace fs = std::filesystem;

namespace {

// The largest store the game writes; a bigger file is not ours.
constexpr std::uintmax_t MaxFileBytes = Preferences::MaxStoreBytes;
// A chain of links longer than this goes round in circles or is not the player's doing.
constexpr int MaxLinkHops = 16;
// Names tried for one temporary file or one damaged copy before giving up.
constexpr int MaxNameTries = 100;

std::string errnoText(int error) { return std::generic_category().message(error); }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

fs::path withSuffix(const fs::path& p, std::string_view suffix)
{
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

fs::path folderOf(const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); }

const char* kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a link";
    return "not a file";
}

bool tooLarge(const struct stat& info) { return static_cast<std::uintmax_t>(info.st_size) > MaxFileBytes; }

// What keeps a file at `info` from being a store, as the end of "<name> is ..."; empty when
// it is a regular file of a sane size.
std::string refusal(const struct stat& info)
{
    if (!S_ISREG(info.st_mode))
        return std::string("not a regular file (it is ") + kindOf(info.st_mode) + ")";
    if (tooLarge(info))
        return "too large for a store (" + std::to_string(info.st_size) + " bytes)";
    return {};
}

// Follows the links at `p` to the name they end at (which may not exist yet); `hops` counts
// the links followed.
bool followLinks(fs::path p, fs::path& out, int& hops, std::string& error)
{
    for (hops = 0; hops <= MaxLinkHops; ++hops) {
        struct stat info {};
        if (::lstat(p.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            out = std::move(p);
            return true;
        }
        std::array<char, PATH_MAX> target{};
        const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            error = "is a link that cannot be followed: " + errnoText(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const fs::path next(std::string(target.data(), static_cast<std::size_t>(n)));
        p = next.is_absolute() ? next : folderOf(p) / next;
    }
    error = "is a chain of links that does not end";
    return false;
}

// Reads a whole regular file of a sane size. Opening never blocks (a FIFO that appears
// between the look and the open is refused, not waited on) and never takes a terminal.
Storage::Read readRegular(const fs::path& path)
{
    Storage::Read out;
    const auto fail = [&out](std::string error) {
        out.status = Storage::Read::Status::Failed;
        out.bytes.clear();
        out.error = std::move(error);
        return out;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return out;
        return fail("cannot be read: " + errnoText(error));
    }
    if (std::string refused = refusal(info); !refused.empty())
        return fail("is " + refused);

    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return out;
        return fail("cannot be read: " + errnoText(error));
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino ||
        !refusal(opened).empty()) {
        ::close(fd);
        return fail("changed while it was being read");
    }
    out.status = Storage::Read::Status::Ok;
    std::array<char, 16384> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return fail("cannot be read: " + errnoText(error));
        }
        if (n == 0)
            break;
        out.bytes.append(buffer.data(), static_cast<std::size_t>(n));
        if (out.bytes.size() > MaxFileBytes) {
            ::close(fd);
            return fail("is too large for a store");
        }
    }
    ::close(fd);
    return out;
}

// A name beside `base` that belongs to this process: "<base><pid>-<serial>".
fs::path ownName(const fs::path& base, unsigned& serial)
{
    return withSuffix(base, std::to_string(::getpid()) + "-" + std::to_string(serial++));
}

// Creates a new file under a fresh name beginning with `base`, never through a link or over
// a file already there, writes `data` and syncs it. Empty on success, else what failed;
// nothing is left behind on failure.
std::string writeNew(const fs::path& base, std::string_view data, unsigned& serial, fs::path& created)
{
    int fd = -1;
    for (int attempt = 0; attempt < MaxNameTries && fd < 0; ++attempt) {
        created = ownName(base, serial);
        fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return "cannot create " + quoted(created) + ": " + errnoText(errno);
    }
    if (fd < 0)
        return "cannot create a temporary file beside " + quoted(base) + ": every name is taken";

    std::string problem;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = "cannot write " + quoted(created) + ": " + errnoText(errno);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (problem.empty() && ::fsync(fd) != 0)
        problem = "cannot sync " + quoted(created) + ": " + errnoText(errno);
    if (::close(fd) != 0 && problem.empty())
        problem = "cannot write " + quoted(created) + ": " + errnoText(errno);
    if (!problem.empty())
        ::unlink(created.c_str());
    return problem;
}

// Makes the renames in `dir` durable. Filesystems that cannot sync a folder say EINVAL;
// there is nothing more to do on those.
std::string syncDirectory(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return "cannot open folder " + quoted(dir) + ": " + errnoText(errno);
    std::string problem;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        problem = "cannot sync folder " + quoted(dir) + ": " + errnoText(errno);
    ::close(fd);
    return problem;
}

// Makes the current main file the backup without a moment in which either name is missing
// or half written: a second name for the main file's data (or, where the filesystem has no
// hard links, a synced copy), renamed over the old backup. Something other than a store
// file at the backup's name (or named by a link there) is left as it is, and so is the old
// backup whenever the new one cannot be staged: the new main file matters more than a
// fresher backup.
void keepBackup(const fs::path& main, unsigned& serial)
{
    const fs::path backup = withSuffix(main, ".bak");
    struct stat info {};
    if (::stat(backup.c_str(), &info) == 0 && !refusal(info).empty())
        return;

    const fs::path base = withSuffix(main, ".bak.tmp-");
    fs::path staged;
    bool linked = false;
    int error = EEXIST;
    for (int attempt = 0; attempt < MaxNameTries && !linked && error == EEXIST; ++attempt) {
        staged = ownName(base, serial);
        linked = ::link(main.c_str(), staged.c_str()) == 0;
        error = linked ? 0 : errno;
    }
    if (!linked) {
        const Storage::Read current = readRegular(main);
        if (current.status != Storage::Read::Status::Ok || !writeNew(base, current.bytes, serial, staged).empty())
            return;
    }
    if (::rename(staged.c_str(), backup.c_str()) != 0)
        ::unlink(staged.c_str());
}

bool processAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The pid in a temporary name "<prefix><pid>-<serial>", or 0 when the rest is not that.
pid_t writerOf(std::string_view rest)
{
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size())
        return 0;
    long pid = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (i == dash)
            continue;
        if (rest[i] < '0' || rest[i] > '9')
            return 0;
        if (i < dash && pid < 1'000'000'000)
            pid = pid * 10 + (rest[i] - '0');
    }
    return static_cast<pid_t>(pid);
}

} // namespace

FileStorage::FileStorage(fs::path file, Access access) : file_(std::move(file)), access_(access)
{
    // Past a file-size limit the system stops the process unless the signal is ignored; then
    // the write fails with EFBIG and the store reports a failed save instead.
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}

bool FileStorage::pathOf(Copy copy, fs::path& path, std::string& error) const
{
    int hops = 0;
    if (!followLinks(file_, path, hops, error))
        return false;
    // A link to nowhere is not a place to start a store: writing there would make folders and
    // files wherever it points.
    struct stat info {};
    if (hops > 0 && ::lstat(path.c_str(), &info) != 0) {
        error = "is a link to " + quoted(path) + ", which does not exist";
        return false;
    }
    if (copy == Copy::Backup)
        path = withSuffix(path, ".bak");
    return true;
}

Storage::Read FileStorage::read(Copy copy)
{
    fs::path path;
    Read out;
    if (!pathOf(copy, path, out.error)) {
        out.status = Read::Status::Failed;
        return out;
    }
    return readRegular(path);
}

bool FileStorage::replace(std::string_view bytes, bool keepPreviousAsBackup, std::string& error)
{
    if (access_ == Access::ReadOnly) {
        error = "the store is open for reading only";
        return false;
    }
    fs::path main;
    if (!pathOf(Copy::Main, main, error)) {
        error = quoted(file_) + " " + error;
        return false;
    }
    const fs::path dir = folderOf(main);
    std::error_code made;
    fs::create_directories(dir, made);
    if (made) {
        error = "cannot create folder " + quoted(dir) + ": " + made.message();
        return false;
    }
    struct stat info {};
    const bool mainExists = ::lstat(main.c_str(), &info) == 0;
    if (mainExists && !refusal(info).empty()) {
        error = quoted(main) + " is " + refusal(info) + "; left as it is";
        return false;
    }
    if (!swept_) {
        swept_ = true;
        sweepTemporaries(main);
    }

    fs::path staged;
    if (std::string failed = writeNew(withSuffix(main, ".tmp-"), bytes, serial_, staged); !failed.empty()) {
        error = failed;
        return false;
    }
    if (keepPreviousAsBackup && mainExists)
        keepBackup(main, serial_);
    if (::rename(staged.c_str(), main.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(staged.c_str());
        error = "cannot replace " + quoted(main) + ": " + errnoText(renameError);
        return false;
    }
    error = syncDirectory(dir);
    return error.empty();
}

bool FileStorage::setAside(Copy copy, std::string& where, std::string& error)
{
    if (access_ == Access::ReadOnly) {
        error = "the store is open for reading only";
        return false;
    }
    fs::path path;
    if (!pathOf(copy, path, error))
        return false;
    // A link at the store's name leads to a file the player put somewhere on purpose (or to
    // something that is not the game's at all): neither the link nor what it names is moved.
    if (copy == Copy::Main && path != file_) {
        error = "it is a link to " + quoted(path);
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            where = quoted(path) + " (it is gone already)";
            return true;
        }
        error = "cannot look at it: " + errnoText(errno);
        return false;
    }
    // Only a damaged store file moves; anything else at the name stays as it is.
    if (std::string refused = refusal(info); !refused.empty()) {
        error = "it is " + refused;
        return false;
    }

    std::array<char, 32> stamp{};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &utc);
    const fs::path base = withSuffix(path, std::string(".damaged-") + stamp.data());
    for (int attempt = 0; attempt < MaxNameTries; ++attempt) {
        const fs::path aside = attempt == 0 ? base : withSuffix(base, "-" + std::to_string(attempt + 1));
        struct stat taken {};
        if (::lstat(aside.c_str(), &taken) == 0 || errno != ENOENT)
            continue;
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            error = "cannot move it: " + errnoText(errno);
            return false;
        }
        syncDirectory(folderOf(path));
        where = quoted(aside);
        return true;
    }
    error = "cannot move it: every name beside it is taken";
    return false;
}

std::string FileStorage::describe() const { return quoted(file_); }

void FileStorage::sweepTemporaries(const fs::path& main)
{
    const std::string leaf = main.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(folderOf(main), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        for (const std::string& prefix : {leaf + ".tmp-", leaf + ".bak.tmp-"}) {
            if (!name.starts_with(prefix))
                continue;
            const pid_t writer = writerOf(std::string_view(name).substr(prefix.size()));
            if (writer > 0 && (writer == ::getpid() || !processAlive(writer)))
                ::unlink(it->path().c_str());
        }
    }
}

fs::path FileStorage::defaultFile()
{
    const fs::path leaf = fs::path("turnbuckle") / "prefs";
    // Relative values are to be ignored, as the XDG base-directory rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && fs::path(data).is_absolute())
        return fs::path(data) / leaf;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        home = user->pw_dir;
    if (home.empty())
        return leaf;
    return fs::path(home) / ".local" / "share" / leaf;
}

} // namespace tb
