#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// The engine's log: plain lines and one warning level, plus content errors (a name the
// content uses that the code lacks). Every line is kept so tests can read what was said;
// a sink (stderr for the front-ends) may echo them as they come.
class Log {
public:
    enum class Level { Info, Warning, ContentError };

    struct Line {
        Level level = Level::Info;
        std::string text;
    };

    using Sink = std::function<void(const Line&)>;

    void info(std::string_view text);
    void warning(std::string_view text);
    // A content error is reported once per distinct text; tests fail when any was reported.
    void contentError(std::string_view text);

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    std::size_t contentErrors() const { return contentErrors_; }
    void clear();

    void setSink(Sink sink) { sink_ = std::move(sink); }
    // Lines beyond this many are dropped from memory (the sink still sees them).
    void setCapacity(std::size_t lines) { capacity_ = lines; }

private:
    void add(Level level, std::string_view text);

    std::vector<Line> lines_;
    std::vector<std::string> reportedErrors_;
    std::size_t contentErrors_ = 0;
    std::size_t capacity_ = 100000;
    Sink sink_;
};

} // namespace tb
