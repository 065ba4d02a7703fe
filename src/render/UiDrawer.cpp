#include "render/UiDrawer.hpp"

#include "render/Pictures.hpp"

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <numbers>

namespace tb::render {
namespace {

constexpr float kOverlayTextPixels = 20.0f; // the frame-time panel's text at 720 lines
constexpr float kHeldScale = 0.94f;         // a held button's face, of its size
constexpr float kHeldShade = 0.7f;          // and of its colour
constexpr float kRefusedFade = 0.4f;        // a button that cannot act now: its face and label, of their opacity
constexpr int kPieSteps = 48;               // a full round gauge's slices
constexpr std::uint64_t kForgetAfterFrames = 600; // a text not shown for this long is laid out anew
constexpr glm::vec4 kTrackColour{0.15f, 0.15f, 0.18f, 0.85f};
constexpr glm::vec4 kFillColour{0.95f, 0.75f, 0.2f, 1.0f};
constexpr glm::vec4 kPanelColour{0.0f, 0.0f, 0.0f, 0.82f};
constexpr glm::vec4 kPanelTextColour{0.85f, 1.0f, 0.85f, 1.0f};

// A button that cannot act now looks it: the button itself or, for its label and face
// pieces, the button it belongs to is not interactable.
bool refusing(const Object& o)
{
    for (const Object* at = &o; at; at = at->transform().parent()) {
        if (const Button* b = at->get<Button>())
            return !b->interactable;
        if (at->get<Canvas>())
            return false;
    }
    return false;
}

} // namespace

void UiDrawer::image(const Image& img, const Rect& r, const glm::vec4& colour, FlatBatch& batch) const
{
    const float fill = img.fillAmount();
    if (fill <= 0.0f)
        return;
    if (fill >= 1.0f) {
        // A full round gauge is its ellipse; anything else full is its picture.
        if (img.fillMethod == Image::FillMethod::Radial && patternOf(img.picture) == Plain)
            batch.rect(r, colour, Ellipse);
        else
            drawPicture(batch, img.picture, r, colour);
        return;
    }
    // A partly filled bar is a shorter rectangle with the picture's pattern, growing from the left
    // or from the bottom.
    const int kind = patternOf(img.picture);
    const glm::vec2 size = r.size();
    switch (img.fillMethod) {
    case Image::FillMethod::Horizontal:
        batch.rect({r.min, {r.min.x + size.x * fill, r.max.y}}, colour, kind);
        break;
    case Image::FillMethod::Vertical:
        batch.rect({r.min, {r.max.x, r.min.y + size.y * fill}}, colour, kind);
        break;
    case Image::FillMethod::Radial: {
        // A pie round from the top, clockwise, of the rectangle's inscribed ellipse.
        const glm::vec2 c = r.center();
        const glm::vec2 half = size * 0.5f;
        // Slices follow the fill, so their angle stays near 7.5 degrees: a fill of 0.25 gives 12
        // slices over a quarter turn. Tiny fills still get two.
        const int steps = std::max(2, static_cast<int>(static_cast<float>(kPieSteps) * fill));
        const float sweep = 2.0f * std::numbers::pi_v<float> * fill;
        for (int i = 0; i < steps; ++i) {
            const float a0 = sweep * static_cast<float>(i) / static_cast<float>(steps);
            const float a1 = sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
            // Sine for x and cosine for y put angle 0 at the top and turn clockwise. Neighbouring
            // slices share an edge, and the later angle comes first to wind each triangle
            // counter-clockwise with y up.
            batch.triangle(c, c + half * glm::vec2(std::sin(a1), std::cos(a1)), c + half * glm::vec2(std::sin(a0), std::cos(a0)), colour);
        }
        break;
    }
    }
}

void UiDrawer::slider(const Slider& s, const Object& o, const Rect& r, FlatBatch& batch) const
{
    // With no child graphics of its own, a slider draws a track and its fill.
    if (!o.transform().children().empty())
        return;
    batch.rect(r, kTrackColour);
    Rect filled = r;
    // Clamped so that the fill stays on the track: from 100 to 300 across, a value of 0.25 ends it
    // at 150.
    filled.max.x = r.min.x + r.size().x * std::clamp(s.normalizedValue(), 0.0f, 1.0f);
    batch.rect(filled, kFillColour);
}

void UiDrawer::glyphs(const std::vector<GlyphQuad>& laid, glm::vec2 at, const glm::vec4& colour, FlatBatch& batch)
{
    for (const GlyphQuad& g : laid)
        batch.quad({at + g.min, 0.0f}, {g.max.x - g.min.x, 0, 0}, {0, g.max.y - g.min.y, 0}, g.uvMin, g.uvMax, colour, Glyph);
}

void UiDrawer::text(const Text& t, float size, const Rect& r, const glm::vec4& colour, FlatBatch& batch)
{
    if (t.text.empty() || !font_.baked() || size <= 0.0f)
        return;
    const glm::vec2 room = r.size();
    const int alignment = static_cast<int>(t.alignment);
    Laid& laid = laid_[&t];
    if (laid.words != t.text || laid.size != size || laid.room != room || laid.alignment != alignment) {
        laid.words = t.text;
        laid.size = size;
        laid.room = room;
        laid.alignment = alignment;
        font_.layout(t.text, size, Rect{glm::vec2(0.0f), room}, alignment, laid.glyphs);
    }
    laid.shownAt = frame_;
    glyphs(laid.glyphs, r.min, colour, batch);
}

void UiDrawer::forgetUnshown()
{
    if (frame_ % kForgetAfterFrames != 0)
        return;
    for (auto it = laid_.begin(); it != laid_.end();)
        it = frame_ - it->second.shownAt >= kForgetAfterFrames ? laid_.erase(it) : std::next(it);
}

bool UiDrawer::canvases(Scene& scene, FlatBatch& batch)
{
    ++frame_;
    forgetUnshown();
    list_.clear();
    scene.firstComponent<Canvas>([&](Canvas& c) {
        if (c.isActiveAndEnabled())
            list_.push_back(&c);
        return false;
    });
    if (list_.empty())
        return false;
    // Higher sort orders on top; equal ones keep their order in the scene (an insertion sort:
    // stable, and a library's stable sort would take a buffer from the heap every frame).
    for (std::size_t i = 1; i < list_.size(); ++i)
        for (std::size_t j = i; j > 0 && list_[j - 1]->sortOrder > list_[j]->sortOrder; --j)
            std::swap(list_[j - 1], list_[j]);
    for (const Canvas* canvas : list_) {
        canvas->visit([&](Object& o, const Placement& place) {
            // A button held down shows it: its face a little smaller and darker.
            const Selectable* widget = o.get<Selectable>();
            const bool held = widget && widget->interactable && widget->isPressed();
            const Rect whole = place.rect();
            const glm::vec2 inset = held ? whole.size() * (1.0f - kHeldScale) * 0.5f : glm::vec2(0.0f);
            const Rect r{whole.min + inset, whole.max - inset};
            const glm::vec4 fade{1.0f, 1.0f, 1.0f, refusing(o) ? kRefusedFade : 1.0f};
            for (const auto& component : o.components()) {
                if (component->destroyed() || !component->enabled())
                    continue;
                if (const auto* img = dynamic_cast<const Image*>(component.get()))
                    image(*img, r, (held ? glm::vec4(glm::vec3(img->colour) * kHeldShade, img->colour.a) : img->colour) * fade, batch);
                else if (const auto* s = dynamic_cast<const Slider*>(component.get()))
                    slider(*s, o, r, batch);
                else if (const auto* txt = dynamic_cast<const Text*>(component.get()))
                    text(*txt, txt->fontSize * place.scale, r, txt->colour * fade, batch);
            }
        });
    }
    return true;
}

void UiDrawer::panel(std::string_view lines, int height, FlatBatch& batch)
{
    if (!font_.baked())
        return;
    const float px = kOverlayTextPixels * std::max(1.0f, static_cast<float>(height) / 720.0f);
    const glm::vec2 block = font_.measure(lines, px);
    const float pad = px * 0.6f;
    const float top = static_cast<float>(height) - pad;
    const Rect box{{2.0f * pad, top - pad - block.y}, {2.0f * pad + block.x + 1.0f, top - pad}};
    batch.rect({{pad, box.min.y - pad}, {box.max.x + pad, top}}, kPanelColour);
    font_.layout(lines, px, box, static_cast<int>(TextAlignment::UpperLeft), panelGlyphs_);
    glyphs(panelGlyphs_, glm::vec2(0.0f), kPanelTextColour, batch);
}

} // namespace tb::render
