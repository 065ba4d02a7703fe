// The trace reader fed any text: what it accepts must write back as text that reads as the
// same trace (read, write, read).

#include "app/headless/Trace.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tb::headless;
    std::string error;
    const auto first = parseTrace(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!first)
        return 0;
    const std::string written = traceText(*first);
    const auto second = parseTrace(written, "written", error);
    if (!second) {
        std::fprintf(stderr, "trace round trip: the written trace does not read: %s\n%s", error.c_str(), written.c_str());
        std::abort();
    }
    if (traceText(*second) != written) {
        std::fprintf(stderr, "trace round trip: the trace read back differs\n");
        std::abort();
    }
    return 0;
}
