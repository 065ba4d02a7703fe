#pragma once

#include <cstddef>

namespace tb::render {

// The UI font, compiled into the binary (see EmbeddedFont.cpp.in).
extern const unsigned char kFontData[];
extern const std::size_t kFontSize;

} // namespace tb::render
