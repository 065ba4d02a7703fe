/*
 * Passes every line through add, which shows it to the sink and then stores it while the capacity
 * allows, so contains and count know only the stored lines.
 */
#include "platform/Log.hpp"

#include <algorithm>

namespace tb {

void Log::info(std::string_view text) { add(Level::Info, text); }

void Log::warning(std::string_view text) { add(Level::Warning, text); }

void Log::contentError(std::string_view text)
{
    if (std::find(reportedErrors_.begin(), reportedErrors_.end(), text) != reportedErrors_.end())
        return;
    // This list is not bound by the line capacity, so a repeated error is still recognised after
    // its own line was dropped.
    reportedErrors_.emplace_back(text);
    ++contentErrors_;
    add(Level::ContentError, text);
}

bool Log::contains(std::string_view text) const { return count(text) > 0; }

std::size_t Log::count(std::string_view text) const
{
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(),
                                                   [&](const Line& l) { return l.text == text; }));
}

void Log::clear()
{
    lines_.clear();
    reportedErrors_.clear();
    contentErrors_ = 0;
}

void Log::add(Level level, std::string_view text)
{
    Line line{level, std::string(text)};
    if (sink_)
        sink_(line);
    if (lines_.size() < capacity_)
        lines_.push_back(std::move(line));
}

} // namespace tb
