// The store's entries parser: any bytes as the body of a file whose header, length and
// checksum are right, so every input reaches the entries; then saved and opened again.

#include "StoreRoundTrip.hpp"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The store's checksum is the CRC-32 of zlib and PNG.
    const auto crc = static_cast<unsigned long>(::crc32(0L, data, static_cast<uInt>(size)));
    char header[64];
    std::snprintf(header, sizeof header, "turnbuckle prefs 1\n%zu %08lx\n", size, crc);
    std::string file(header);
    file.append(reinterpret_cast<const char*>(data), size);
    tb::fuzz::storeRoundTrip(file);
    return 0;
}
