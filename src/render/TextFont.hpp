#pragma once

#include "platform/ui/RectTransform.hpp"
#include "render/Gl.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tb::render {

// One glyph placed on the canvas: its rectangle (reference units, y up) and atlas corners.
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

// The UI font baked once into a coverage atlas, and the layout of text blocks with it. The font
// holds the characters the game's texts use; any other is shown as the fallback glyph (U+FFFD).
class TextFont {
public:
    TextFont() = default;
    ~TextFont();
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

    // Bakes the embedded font into its glyph table and coverage atlas; no GL needed.
    bool bake(std::string& error);
    // Bakes, then hands the atlas to GL as a texture; false (and why) when it cannot.
    bool load(std::string& error);
    bool loaded() const { return texture_ != 0; }
    // The glyphs are baked: text can be laid out (and drawn once the atlas is loaded).
    bool baked() const { return !glyphs_.empty(); }
    GLuint texture() const { return texture_; }

    // Lays `text` out in `box` at `size` units a line (the font size), wrapping words at the
    // box's width and honouring newlines; `alignment` is a TextAlignment (upper-left first).
    // A block that would spill out of the box (a word wider than it, more lines than it is
    // tall) is set smaller until it fits, down to kSmallestFit of the size. The glyphs replace
    // what `out` held; once the font's and `out`'s buffers have grown, nothing is allocated.
    void layout(std::string_view text, float size, const Rect& box, int alignment, std::vector<GlyphQuad>& out) const;
    // The width of the widest line and the height of the block, unwrapped, at `size`.
    glm::vec2 measure(std::string_view text, float size) const;
    // The font has a glyph of its own for `c` (after `bake`); any other shows the fallback.
    bool shows(char32_t c) const;
    // The code points of a UTF-8 text; malformed bytes read as themselves.
    static std::u32string codePoints(std::string_view text);

    static constexpr float kSmallestFit = 0.3f;

private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // atlas pixels
        float xoff = 0, yoff = 0, advance = 0;
    };
    // A line of the decoded text: [begin, end) of text_.
    struct Line {
        std::size_t begin = 0, end = 0;
    };
    float advanceOf(char32_t c) const;
    const Glyph& glyph(char32_t c) const;
    // Decodes `text` into text_, carriage returns left out.
    void decode(std::string_view text) const;
    // text_ into lines_ at `k` canvas units an atlas pixel: at newlines, and between words
    // where a line would be wider than `width` (no limit when it is 0).
    void wrap(float k, float width) const;
    float widthOf(const Line& line, float k) const;
    float heightOf(std::size_t lines, float k) const;

    static constexpr int kSmallestAtlas = 256; // pixels a side; doubled until the glyphs fit
    static constexpr int kLargestAtlas = 2048;
    static constexpr int kGlyphPadding = 1;    // pixels between glyphs, so filtering never bleeds
    static constexpr float kBakePixels = 56.0f;

    GLuint texture_ = 0;
    int atlasSize_ = kSmallestAtlas;
    std::vector<char32_t> codePoints_; // ascending, as the embedded font lists them
    std::vector<Glyph> glyphs_;        // one for each of codePoints_
    std::size_t fallback_ = 0;         // the glyph shown for a character the font lacks
    std::vector<unsigned char> atlas_; // coverage, atlasSize_ squared, until it is handed to GL
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f; // at the bake size, pixels
    // The text being laid out and its lines; kept, so that laying out allocates only while
    // they grow to the longest text yet.
    mutable std::u32string text_;
    mutable std::vector<Line> lines_;
};

} // namespace tb::render
