#pragma once

#include "render/Flat.hpp"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace tb {
class Canvas;
class Image;
class Object;
class Scene;
class Slider;
struct Rect;
} // namespace tb

namespace tb::render {

class TextFont;

// The UI: every active canvas of a scene, lowest sort order first, as flat triangles on the
// reference canvas; and the frame-time panel in pixels.
class UiDrawer {
public:
    explicit UiDrawer(const TextFont& font) : font_(font) {}

    // Adds every active canvas on the reference canvas; false when the scene shows none.
    bool canvases(Scene& scene, FlatBatch& batch);
    // A dark panel in the top-left corner with lines of text, in pixels of a screen `height` high.
    void panel(std::string_view lines, int height, FlatBatch& batch) const;

private:
    void image(const Image& img, const Rect& r, const glm::vec4& colour, FlatBatch& batch) const;
    void slider(const Slider& s, const Object& o, const Rect& r, FlatBatch& batch) const;
    void text(std::string_view words, float size, const Rect& r, int alignment, const glm::vec4& colour, FlatBatch& batch) const;

    const TextFont& font_;
    std::vector<Canvas*> list_;
};

} // namespace tb::render
