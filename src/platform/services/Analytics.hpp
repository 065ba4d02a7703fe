#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

class Log;

// Game analytics: named events with int parameters, kept in memory and, when given a file,
// appended to it as one JSON object per line:
//   {"event":"E_LevelWin","params":{"GamePlay":3}}
// Nothing leaves the machine. A failed write warns once and the game goes on.
class Analytics {
public:
    struct Event {
        std::string name;
        std::vector<std::pair<std::string, int>> params;
    };

    // In memory only.
    Analytics();
    // Also appends to `file`, creating it and its folders as needed.
    Analytics(Log& log, std::filesystem::path file);

    void event(std::string_view name, std::vector<std::pair<std::string, int>> params);

    const std::vector<Event>& events() const { return events_; }
    const std::filesystem::path& file() const { return file_; }

    // The line written for `e`, without its newline. Parameters keep their order; text that
    // is not valid UTF-8 is replaced by U+FFFD so the line stays valid JSON.
    static std::string jsonLine(const Event& e);

private:
    void append(const std::string& line);

    Log* log_ = nullptr;
    std::filesystem::path file_;
    std::vector<Event> events_;
    bool warned_ = false;
};

} // namespace tb
