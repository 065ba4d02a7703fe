// The store's file loader fed any bytes as the main file, then saved and opened again.

#include "StoreRoundTrip.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tb::fuzz::storeRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
