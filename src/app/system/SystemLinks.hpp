#pragma once

#include "platform/services/Links.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tb {

// The desktop's browser, through xdg-open started without a shell. The call returns at once;
// finished openers are reaped on later calls and when this object goes away, so none is left
// waiting as a zombie for long and the game never blocks on one. The game's own pages
// (isOwnPage) open as local files from `pages`, the folder they were installed in.
class SystemLinks final : public Links {
public:
    explicit SystemLinks(Log& log, std::string opener = "xdg-open", std::filesystem::path pages = {});
    ~SystemLinks() override;
    SystemLinks(const SystemLinks&) = delete;
    SystemLinks& operator=(const SystemLinks&) = delete;

    bool open(std::string_view address) override;

    // Collects openers that have finished; never waits.
    void reap();
    std::size_t openersRunning() const { return running_.size(); }

private:
    Log& log_;
    std::string opener_;
    std::filesystem::path pages_;
    std::vector<pid_t> running_;
};

} // namespace tb
