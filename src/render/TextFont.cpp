/*
 * Turns an embedded TrueType font into a one-channel atlas with a glyph table, and turns UTF-8
 * text into placed quads that refer to that atlas. Baking comes first and needs no GL; loading
 * bakes and then uploads, so it needs a current context. Measuring and layout share one path:
 * decode the text into code points, split them into lines, then sum the glyph advances at a scale
 * k. Both work in the same mutable buffers even though they are const, so calls on one font must
 * not overlap across threads.
 */
#include "render/TextFont.hpp"

#include "render/EmbeddedFont.hpp"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tb::render {

namespace {

// The next code point of a UTF-8 string; malformed bytes read as themselves.
char32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    // The lead byte tells how many bytes follow. A sequence cut off by the end of the string
    // yields its lead byte alone, so nothing is read past the end and i still advances.
    const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return b;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1: C3 & 1F = 3, then 3 << 6
    // | 29 gives E9, an e with an acute accent.
    char32_t c = b & (0x3Fu >> extra);
    for (std::size_t k = 1; k <= extra; ++k)
        c = (c << 6) | (byte(i + k) & 0x3Fu);
    i += extra + 1;
    return c;
}

} // namespace

std::u32string TextFont::codePoints(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();)
        out.push_back(nextCodePoint(s, i));
    return out;
}

// Needs the GL context current if a texture was made; a font that was only baked makes no GL call
// here.
TextFont::~TextFont()
{
    if (texture_)
        glDeleteTextures(1, &texture_);
}

bool TextFont::bake(std::string& error)
{
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, kFontData, stbtt_GetFontOffsetForIndex(kFontData, 0))) {
        error = "the embedded font is not a TrueType font";
        return false;
    }
    codePoints_.assign(kFontCodePoints, kFontCodePoints + kFontCodePointCount);
    // The range keeps bare pointers into wanted and packed, so both must stay alive and unresized
    // until the packing is done. Packed results come back in the order of the code points, which
    // lets one index serve codePoints_ and glyphs_.
    std::vector<int> wanted(codePoints_.begin(), codePoints_.end());
    std::vector<stbtt_packedchar> packed(wanted.size());
    stbtt_pack_range range{};
    range.font_size = kBakePixels; // pixel height, as the metrics below
    range.array_of_unicode_codepoints = wanted.data();
    range.num_chars = static_cast<int>(wanted.size());
    range.chardata_for_range = packed.data();
    // The smallest square atlas the glyphs fit in.
    bool fits = false;
    for (atlasSize_ = kSmallestAtlas; !fits && atlasSize_ <= kLargestAtlas; atlasSize_ *= 2) {
        atlas_.assign(static_cast<std::size_t>(atlasSize_) * static_cast<std::size_t>(atlasSize_), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, atlas_.data(), atlasSize_, atlasSize_, 0, kGlyphPadding, nullptr))
            break;
        fits = stbtt_PackFontRanges(&pack, kFontData, 0, &range, 1) != 0;
        stbtt_PackEnd(&pack);
        // Leaves before the loop's step doubles atlasSize_, which must stay the size actually
        // packed: the upload and the texture coordinates both use it.
        if (fits)
            break;
    }
    if (!fits) {
        error = "the font atlas is too small for the glyphs";
        return false;
    }
    glyphs_.resize(packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& b = packed[i];
        glyphs_[i] = {static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1), static_cast<float>(b.y1),
                      b.xoff, b.yoff, b.xadvance};
    }
    // The search relies on codePoints_ being ascending. Without the replacement character in the
    // font, the question mark's index is used.
    const auto fallback = std::lower_bound(codePoints_.begin(), codePoints_.end(), kFallbackCodePoint);
    fallback_ = fallback != codePoints_.end() && *fallback == kFallbackCodePoint
                    ? static_cast<std::size_t>(fallback - codePoints_.begin())
                    : static_cast<std::size_t>(std::lower_bound(codePoints_.begin(), codePoints_.end(), U'?') - codePoints_.begin());
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Packing scales by pixel height (ascent - descent), not by em.
    const float pixelScale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    ascent_ = static_cast<float>(ascent) * pixelScale;
    // The font gives the descent as a negative number below the baseline; flipped, it adds up with
    // the ascent and the gap as a plain length.
    descent_ = static_cast<float>(-descent) * pixelScale;
    lineGap_ = static_cast<float>(gap) * pixelScale;
    return true;
}

bool TextFont::load(std::string& error)
{
    if (!bake(error))
        return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    // GL's default minifying filter expects mipmaps, and this texture has only level 0, so without
    // this setting it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // GL has its own copy by now. Layout needs only the glyph table and atlasSize_, so the pixels
    // can go.
    atlas_ = {};
    return true;
}

bool TextFont::shows(char32_t c) const { return std::binary_search(codePoints_.begin(), codePoints_.end(), c); }

// Binary search, with the fallback for a code point the font lacks. The table must not be empty,
// which is why measure and layout check for that before they decode.
const TextFont::Glyph& TextFont::glyph(char32_t c) const
{
    const auto at = std::lower_bound(codePoints_.begin(), codePoints_.end(), c);
    if (at == codePoints_.end() || *at != c)
        return glyphs_[fallback_];
    return glyphs_[static_cast<std::size_t>(at - codePoints_.begin())];
}

float TextFont::advanceOf(char32_t c) const { return glyph(c).advance; }

void TextFont::decode(std::string_view text) const
{
    // Clearing before the loop keeps the buffer's capacity for the next text. With carriage
    // returns dropped, a CR LF pair breaks the line once.
    text_.clear();
    for (std::size_t i = 0; i < text.size();)
        if (const char32_t c = nextCodePoint(text, i); c != U'\r')
            text_.push_back(c);
}

float TextFont::widthOf(const Line& line, float k) const
{
    float w = 0.0f;
    for (std::size_t i = line.begin; i < line.end; ++i)
        w += advanceOf(text_[i]) * k;
    return w;
}

float TextFont::heightOf(std::size_t lines, float k) const
{
    // The gap lies only between lines: three lines take three ascents and descents but two gaps.
    return ((ascent_ + descent_ + lineGap_) * static_cast<float>(lines) - lineGap_) * k;
}

// Greedy wrapping in one pass. With advances of 1 and a width of 5, "aa bbb" overflows at its last
// b: [0, 2) becomes a line, the next begins at 3 with the two b's already passed, and the last one
// brings its width to 3.
void TextFont::wrap(float k, float width) const
{
    lines_.clear();
    Line line;
    float lineWidth = 0.0f;
    std::size_t lastSpace = std::u32string::npos;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const char32_t c = text_[i];
        if (c == U'\n') {
            line.end = i;
            lines_.push_back(line);
            line.begin = i + 1;
            lineWidth = 0.0f;
            lastSpace = std::u32string::npos;
            continue;
        }
        const float a = advanceOf(c) * k;
        // A space never forces a break, so one that crosses the edge is just remembered as the
        // place to break at. A word with no space before it on its line stays whole and too wide,
        // which layout answers by shrinking.
        if (width > 0.0f && lineWidth + a > width && c != U' ' && lastSpace != std::u32string::npos) {
            // The line breaks at its last space, which neither line keeps.
            lines_.push_back({line.begin, lastSpace});
            line.begin = lastSpace + 1;
            line.end = i;
            lineWidth = widthOf(line, k);
            lastSpace = std::u32string::npos;
        }
        if (c == U' ')
            lastSpace = i;
        lineWidth += a;
    }
    // The last line is added even when empty, so there is always at least one line, and a trailing
    // newline counts as a further one.
    line.end = text_.size();
    lines_.push_back(line);
}

glm::vec2 TextFont::measure(std::string_view text, float size) const
{
    if (glyphs_.empty())
        return glm::vec2(0.0f);
    const float k = size / kBakePixels;
    decode(text);
    wrap(k, 0.0f);
    float widest = 0.0f;
    for (const Line& l : lines_)
        widest = std::max(widest, widthOf(l, k));
    return {widest, heightOf(lines_.size(), k)};
}

void TextFont::layout(std::string_view text, float size, const Rect& box, int alignment, std::vector<GlyphQuad>& out) const
{
    // Emptied before the checks, so a font without glyphs or a size of zero leaves no quads from
    // an earlier text.
    out.clear();
    if (glyphs_.empty() || size <= 0.0f)
        return;
    constexpr float kShrinkStep = 0.92f;
    decode(text);
    const glm::vec2 room = box.size();
    float k = size / kBakePixels; // canvas units per atlas pixel
    wrap(k, room.x);
    const auto spills = [&] {
        if (room.x <= 0.0f || room.y <= 0.0f)
            return false; // a box without a size has nothing to spill out of
        if (heightOf(lines_.size(), k) > room.y)
            return true;
        for (const Line& l : lines_)
            if (widthOf(l, k) > room.x)
                return true;
        return false;
    };
    const float smallest = k * kSmallestFit;
    // Each step wraps again, since smaller glyphs may fit more words on a line and spills reads
    // the current lines. At most 14 steps are taken, as 0.92 to the 14th is about 0.31 and one
    // more would pass 0.3. Text that still spills is laid out at the last scale.
    while (spills() && k * kShrinkStep >= smallest) {
        k *= kShrinkStep;
        wrap(k, room.x);
    }

    const float lineHeight = (ascent_ + descent_ + lineGap_) * k;
    const float blockHeight = heightOf(lines_.size(), k);
    // An alignment of 5 gives column 2 and row 1: right-aligned, halfway up the box.
    const int column = alignment % 3; // left, centre, right
    const int row = alignment / 3;    // upper, middle, lower
    float top = box.max.y;
    if (row == 1)
        top = box.center().y + blockHeight * 0.5f;
    else if (row == 2)
        top = box.min.y + blockHeight;

    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        const float w = widthOf(l, k);
        float x = box.min.x;
        if (column == 1)
            x = box.center().x - w * 0.5f;
        else if (column == 2)
            x = box.max.x - w;
        const float baseline = top - ascent_ * k - lineHeight * static_cast<float>(i);
        for (std::size_t at = l.begin; at < l.end; ++at) {
            const Glyph& g = glyph(text_[at]);
            // Glyphs without an area, such as a space, add no quad but still move x on.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                // Atlas rows go down; the canvas goes up.
                GlyphQuad q;
                // yoff runs downwards from the baseline to the glyph's top. With k = 1, a yoff of
                // -40 and a height of 42, the quad reaches from 2 below the baseline to 40 above
                // it.
                q.min = {x + g.xoff * k, baseline - (g.yoff + (g.y1 - g.y0)) * k};
                q.max = {x + (g.xoff + (g.x1 - g.x0)) * k, baseline - g.yoff * k};
                const auto side = static_cast<float>(atlasSize_);
                // The quad's bottom takes the larger atlas row, y1, so the glyph stands upright.
                q.uvMin = {g.x0 / side, g.y1 / side};
                q.uvMax = {g.x1 / side, g.y0 / side};
                out.push_back(q);
            }
            x += g.advance * k;
        }
    }
}

} // namespace tb::render
