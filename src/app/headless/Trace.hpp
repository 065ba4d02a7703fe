#pragma once

#include "autoplay/InputPort.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Preferences.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::headless {

using autoplay::InputEvent;

// A recorded run: what it started from and every event with its frame, then its length.
//
//   turnbuckle-trace 1
//   seed 7
//   screen 1920 1080
//   mobile 0
//   pref Coin int 500            (the store as the run began, one line per key)
//   12 touch-down 1 960 540      (frame, event, arguments)
//   13 touch-up 1 960 540
//   40 key-down J
//   end 8123                     (frames the run took)
//   hash 0123456789abcdef        (its state hash, for a replay to compare)
struct Trace {
    std::uint64_t seed = 1;
    glm::ivec2 screen{1920, 1080};
    bool mobile = false;
    std::vector<Preferences::Entry> store;
    std::vector<InputEvent> events;
    std::uint64_t frames = 0;
    std::optional<std::uint64_t> hash;
};

// The trace as the text of its file, and back: `name` tells the file in the reasons. Any text
// that parses writes back as text that parses to the same trace.
std::string traceText(const Trace& trace);
std::optional<Trace> parseTrace(std::string_view text, const std::string& name, std::string& error);

// Writes the trace; false with a reason when the file cannot be written.
bool writeTrace(const std::string& path, const Trace& trace, std::string& error);
// Reads a trace; nullopt with a reason (and the line) when it is missing, not a regular file
// of a trace's size, or malformed.
std::optional<Trace> readTrace(const std::string& path, std::string& error);

} // namespace tb::headless
