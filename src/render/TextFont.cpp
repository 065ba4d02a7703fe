#include "render/TextFont.hpp"

#include "render/EmbeddedFont.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tb::render {

namespace {

// The next code point of a UTF-8 string; malformed bytes read as themselves.
char32_t decode(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return b;
    }
    char32_t c = b & (0x3Fu >> extra);
    for (std::size_t k = 1; k <= extra; ++k)
        c = (c << 6) | (byte(i + k) & 0x3Fu);
    i += extra + 1;
    return c;
}

std::u32string codePoints(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();)
        out.push_back(decode(s, i));
    return out;
}

} // namespace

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
    const int count = static_cast<int>(kLast - kFirst + 1);
    std::vector<stbtt_bakedchar> baked(static_cast<std::size_t>(count));
    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    if (stbtt_BakeFontBitmap(kFontData, 0, kBakePixels, atlas_.data(), kAtlasSize, kAtlasSize,
                             static_cast<int>(kFirst), count, baked.data()) <= 0) {
        error = "the font atlas is too small for the glyphs";
        return false;
    }
    glyphs_.resize(baked.size());
    for (std::size_t i = 0; i < baked.size(); ++i) {
        const stbtt_bakedchar& b = baked[i];
        glyphs_[i] = {static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1), static_cast<float>(b.y1),
                      b.xoff, b.yoff, b.xadvance};
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // BakeFontBitmap scales by pixel height (ascent - descent), not by em.
    const float pixelScale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    ascent_ = static_cast<float>(ascent) * pixelScale;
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    atlas_ = {};
    return true;
}

const TextFont::Glyph& TextFont::glyph(char32_t c) const
{
    if (c < kFirst || c > kLast)
        c = U'?';
    return glyphs_[static_cast<std::size_t>(c - kFirst)];
}

float TextFont::advanceOf(char32_t c) const { return glyph(c).advance; }

float TextFont::widthOf(const std::u32string& line, float k) const
{
    float w = 0.0f;
    for (char32_t c : line)
        w += advanceOf(c) * k;
    return w;
}

float TextFont::heightOf(std::size_t lines, float k) const
{
    return ((ascent_ + descent_ + lineGap_) * static_cast<float>(lines) - lineGap_) * k;
}

std::vector<std::u32string> TextFont::wrap(const std::u32string& all, float k, float width) const
{
    std::vector<std::u32string> lines;
    std::u32string line;
    float lineWidth = 0.0f;
    std::size_t lastSpace = std::u32string::npos;
    for (char32_t c : all) {
        if (c == U'\r')
            continue;
        if (c == U'\n') {
            lines.push_back(line);
            line.clear();
            lineWidth = 0.0f;
            lastSpace = std::u32string::npos;
            continue;
        }
        const float a = advanceOf(c) * k;
        if (width > 0.0f && lineWidth + a > width && c != U' ' && lastSpace != std::u32string::npos) {
            std::u32string rest = line.substr(lastSpace + 1);
            line.resize(lastSpace);
            lines.push_back(line);
            line = rest;
            lineWidth = widthOf(line, k);
            lastSpace = std::u32string::npos;
        }
        if (c == U' ')
            lastSpace = line.size();
        line.push_back(c);
        lineWidth += a;
    }
    lines.push_back(line);
    return lines;
}

glm::vec2 TextFont::measure(std::string_view text, float size) const
{
    if (glyphs_.empty())
        return glm::vec2(0.0f);
    const float k = size / kBakePixels;
    const std::vector<std::u32string> lines = wrap(codePoints(text), k, 0.0f);
    float widest = 0.0f;
    for (const std::u32string& l : lines)
        widest = std::max(widest, widthOf(l, k));
    return {widest, heightOf(lines.size(), k)};
}

void TextFont::layout(std::string_view text, float size, const Rect& box, int alignment,
                      const std::function<void(const GlyphQuad&)>& each) const
{
    if (glyphs_.empty() || size <= 0.0f)
        return;
    constexpr float kShrinkStep = 0.92f;
    const std::u32string all = codePoints(text);
    const glm::vec2 room = box.size();
    float k = size / kBakePixels; // canvas units per atlas pixel
    std::vector<std::u32string> lines = wrap(all, k, room.x);
    const auto spills = [&] {
        if (room.x <= 0.0f || room.y <= 0.0f)
            return false; // a box without a size has nothing to spill out of
        if (heightOf(lines.size(), k) > room.y)
            return true;
        for (const std::u32string& l : lines)
            if (widthOf(l, k) > room.x)
                return true;
        return false;
    };
    const float smallest = k * kSmallestFit;
    while (spills() && k * kShrinkStep >= smallest) {
        k *= kShrinkStep;
        lines = wrap(all, k, room.x);
    }

    const float lineHeight = (ascent_ + descent_ + lineGap_) * k;
    const float blockHeight = heightOf(lines.size(), k);
    const int column = alignment % 3; // left, centre, right
    const int row = alignment / 3;    // upper, middle, lower
    float top = box.max.y;
    if (row == 1)
        top = box.center().y + blockHeight * 0.5f;
    else if (row == 2)
        top = box.min.y + blockHeight;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string& l = lines[i];
        const float w = widthOf(l, k);
        float x = box.min.x;
        if (column == 1)
            x = box.center().x - w * 0.5f;
        else if (column == 2)
            x = box.max.x - w;
        const float baseline = top - ascent_ * k - lineHeight * static_cast<float>(i);
        for (char32_t c : l) {
            const Glyph& g = glyph(c);
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                // Atlas rows go down; the canvas goes up.
                GlyphQuad q;
                q.min = {x + g.xoff * k, baseline - (g.yoff + (g.y1 - g.y0)) * k};
                q.max = {x + (g.xoff + (g.x1 - g.x0)) * k, baseline - g.yoff * k};
                q.uvMin = {g.x0 / kAtlasSize, g.y1 / kAtlasSize};
                q.uvMax = {g.x1 / kAtlasSize, g.y0 / kAtlasSize};
                each(q);
            }
            x += g.advance * k;
        }
    }
}

} // namespace tb::render
