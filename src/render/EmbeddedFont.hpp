#pragma once

#include <cstddef>

namespace tb::render {

// The UI font, compiled into the binary: a subset of the characters the game can show, made
// at build time (tools/embed_font.py, EmbeddedFont.cpp.in).
extern const unsigned char kFontData[];
extern const std::size_t kFontSize;
// The characters the subset holds, in ascending order: printable ASCII, every character the
// game's texts use, and U+FFFD, shown for any other.
extern const char32_t kFontCodePoints[];
extern const std::size_t kFontCodePointCount;
inline constexpr char32_t kFallbackCodePoint = 0xFFFD;

} // namespace tb::render
