#pragma once

#include "render/Flat.hpp"

#include "render/TextFont.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tb {
class Canvas;
class Image;
class Object;
class Scene;
class Slider;
class Text;
struct Rect;
} // namespace tb

namespace tb::render {

// The UI: every active canvas of a scene, lowest sort order first, as flat triangles on the
// reference canvas; and the frame-time panel in pixels. Each text is laid out once per change
// of its words, size, box size or alignment, and kept while it is shown.
class UiDrawer {
public:
    explicit UiDrawer(const TextFont& font) : font_(font) {}

    // Adds every active canvas on the reference canvas; false when the scene shows none.
    bool canvases(Scene& scene, FlatBatch& batch);
    // A dark panel in the top-left corner with lines of text, in pixels of a screen `height` high.
    void panel(std::string_view lines, int height, FlatBatch& batch);

private:
    // A text's glyphs, from its box's lower-left corner, and what they were laid out for.
    struct Laid {
        std::string words;
        float size = 0.0f;
        glm::vec2 room{0.0f};
        int alignment = 0;
        std::vector<GlyphQuad> glyphs;
        std::uint64_t shownAt = 0; // the frame it was last drawn in
    };

    void image(const Image& img, const Rect& r, const glm::vec4& colour, FlatBatch& batch) const;
    void slider(const Slider& s, const Object& o, const Rect& r, FlatBatch& batch) const;
    void text(const Text& t, float size, const Rect& r, const glm::vec4& colour, FlatBatch& batch);
    static void glyphs(const std::vector<GlyphQuad>& laid, glm::vec2 at, const glm::vec4& colour, FlatBatch& batch);
    // Forgets the texts not shown for a while (a closed panel, a scene gone).
    void forgetUnshown();

    const TextFont& font_;
    std::vector<Canvas*> list_;
    std::unordered_map<const Text*, Laid> laid_;
    std::vector<GlyphQuad> panelGlyphs_;
    std::uint64_t frame_ = 0;
};

} // namespace tb::render
