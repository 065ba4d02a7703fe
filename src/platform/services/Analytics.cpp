/*
 * Keeps every event in memory and, when a file path was given, also appends it to that file as one
 * line of JSON. event() stores the event first, jsonLine() builds the text from the stored copy,
 * and append() opens, writes and closes the file for each line. A failed write is not reported to
 * the caller: the first one is logged, later ones pass silently, and the event stays in memory.
 */
#include "platform/services/Analytics.hpp"

#include "platform/Log.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace tb {

namespace {

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 if there is none.
std::size_t utf8Length(std::string_view text, std::size_t i)
{
    // Bytes are compared as unsigned, because a signed char would make those from 0x80 up
    // negative.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // Range allowed for the second byte; some lead bytes narrow it below, while later bytes may
    // use all of 0x80 to 0xBF.
    unsigned char min = 0x80;
    unsigned char max = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            min = 0xA0; // no overlong forms
        if (lead == 0xED)
            max = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            min = 0x90;
        if (lead == 0xF4)
            max = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below: a three-byte lead as the last byte of the text has nothing
    // after it.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < min || byte(i + 1) > max)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

void appendJsonString(std::string& out, std::string_view text)
{
    static constexpr char Digits[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (b < 0x20) {
                out += "\\u00";
                out += Digits[b >> 4];
                out += Digits[b & 0xFu];
            } else {
                out += c;
            }
        }
        ++i;
    }
    out += '"';
}

} // namespace

Analytics::Analytics() = default;

Analytics::Analytics(Log& log, std::filesystem::path file) : log_(&log), file_(std::move(file)) {}

void Analytics::event(std::string_view name, std::vector<std::pair<std::string, int>> params)
{
    events_.push_back(Event{std::string(name), std::move(params)});
    if (!file_.empty())
        append(jsonLine(events_.back()) + '\n');
}

std::string Analytics::jsonLine(const Event& e)
{
    std::string out = "{\"event\":";
    appendJsonString(out, e.name);
    out += ",\"params\":{";
    for (std::size_t i = 0; i < e.params.size(); ++i) {
        if (i > 0)
            out += ',';
        appendJsonString(out, e.params[i].first);
        out += ':';
        out += std::to_string(e.params[i].second);
    }
    out += "}}";
    return out;
}

void Analytics::append(const std::string& line)
{
    std::string problem;
    std::error_code error;
    // The error is not checked here, since a missing directory makes the open below fail and that
    // failure is reported.
    if (const auto dir = file_.parent_path(); !dir.empty())
        std::filesystem::create_directories(dir, error);
    // One write of a whole line to a file opened for appending: lines never interleave.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = std::generic_category().message(errno);
    } else {
        ssize_t written = 0;
        // A signal may interrupt the write before any byte has gone out, so trying again cannot
        // duplicate part of a line.
        do {
            written = ::write(fd, line.data(), line.size());
        } while (written < 0 && errno == EINTR);
        if (written < 0)
            problem = std::generic_category().message(errno);
        else if (static_cast<std::size_t>(written) != line.size())
            problem = "short write";
        ::close(fd);
    }
    if (problem.empty() || warned_ || !log_)
        return;
    warned_ = true;
    log_->warning("Analytics: cannot write to '" + file_.string() + "' (" + problem +
                  "); events are kept in memory only");
}

} // namespace tb
