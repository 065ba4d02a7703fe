#include "fight/TouchLayout.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <array>

namespace tb {
namespace {

constexpr std::string_view kStickRing = "JoyStickBackground";
// The most rectangles the free view is cut around: the controls, the kept-clear targets and
// the covering widgets of one fight screen, with room to spare.
constexpr std::size_t kMostCovers = 48;
constexpr std::string_view kStickRest = "JoyStickRest";

Object* findBelow(Object& root, std::string_view name)
{
    for (Object* child : root.transform().children()) {
        if (child->name() == name)
            return child;
        if (Object* found = findBelow(*child, name))
            return found;
    }
    return nullptr;
}

void collectGraphics(Object& o, std::vector<Graphic*>& out)
{
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            out.push_back(g);
    for (Object* child : o.transform().children())
        collectGraphics(*child, out);
}

} // namespace

void TouchLayout::setLayout(const ControlLayout& layout)
{
    wanted_ = layout;
    apply(true);
}

void TouchLayout::showCarried(const ControlLayout& layout)
{
    wanted_ = layout;
    apply(false);
}

void TouchLayout::start()
{
    wanted_ = ControlLayout::load(world().prefs());
    apply(true);
}

// The screen turned, the window changed shape or the safe area moved: the controls follow,
// checked anew.
void TouchLayout::update()
{
    const Input& device = world().input();
    const SafeArea insets = device.safeArea();
    if (device.screenSize() != laidFor_ || insets.left != laidInsets_.left || insets.right != laidInsets_.right ||
        insets.top != laidInsets_.top || insets.bottom != laidInsets_.bottom)
        apply(true);
    // The notice's seconds count while the player can read it.
    if (noticeLeft_ > 0.0f && notice && notice->object().activeInHierarchy()) {
        noticeLeft_ -= world().time().unscaledDeltaTime();
        if (noticeLeft_ <= 0.0f)
            notice->text.clear();
    }
}

glm::vec2 TouchLayout::canvasSize() const { return Canvas::referenceSize(world().input().screenSize()); }

Rect TouchLayout::safeRect() const { return Canvas::safeRect(world().input().screenSize(), world().input().safeArea()); }

ControlLayout::Screen TouchLayout::screen() const
{
    ControlLayout::Screen s{standard_, canvasSize(), safeRect(), {}};
    // Kept clear whether shown now or not: a layout is the same in every kind of match.
    for (const KeptClear& k : keptClear)
        if (k.widget)
            s.fixed.push_back({k.label, RectTransform::placementOf(*k.widget).rect()});
    return s;
}

void TouchLayout::collect()
{
    collected_ = true;
    for (const ControlLayout::Named& named : ControlLayout::kControls) {
        Object* o = findBelow(object(), named.name);
        const RectTransform* rt = o ? o->get<RectTransform>() : nullptr;
        if (!rt)
            continue; // a scene without that control lays out the rest
        Built b;
        b.object = Ref<Object>(*o);
        b.name = named.name;
        b.anchorMin = rt->anchorMin;
        b.anchorMax = rt->anchorMax;
        b.anchoredPosition = rt->anchoredPosition;
        b.pivot = rt->pivot;
        b.scale = o->transform().localScale();
        if (Object* ring = findBelow(*o, kStickRing)) {
            b.restMarker = Ref<Object>(findBelow(*o, kStickRest));
            b.ringSize = RectTransform::placementOf(*ring).rect().size();
            for (Object* child : o->transform().children())
                if (const RectTransform* inner = child->get<RectTransform>())
                    b.inside.emplace_back(Ref<Object>(*child), inner->anchoredPosition);
        }
        built_.push_back(b);

        std::vector<Graphic*> graphics;
        collectGraphics(*o, graphics);
        for (Graphic* g : graphics)
            tints_.push_back({Ref<Graphic>(*g), g->colour.a});
    }
}

void TouchLayout::restore()
{
    for (const Built& b : built_) {
        if (!b.object)
            continue;
        RectTransform* rt = b.object->get<RectTransform>();
        rt->anchorMin = b.anchorMin;
        rt->anchorMax = b.anchorMax;
        rt->anchoredPosition = b.anchoredPosition;
        rt->pivot = b.pivot;
        b.object->transform().setLocalScale(b.scale);
        for (const auto& [child, at] : b.inside)
            if (child)
                child->get<RectTransform>()->anchoredPosition = at;
    }
}

// Left for right on any screen shape: the anchors, the pivot and the offset flip across the
// screen's middle, and the joystick's ring and knob across the middle of its area.
void TouchLayout::mirror(const Built& b)
{
    RectTransform& rt = *b.object->get<RectTransform>();
    const float left = rt.anchorMin.x;
    rt.anchorMin.x = 1.0f - rt.anchorMax.x;
    rt.anchorMax.x = 1.0f - left;
    rt.pivot.x = 1.0f - rt.pivot.x;
    rt.anchoredPosition.x = -rt.anchoredPosition.x;
    for (const auto& [child, at] : b.inside)
        if (child) {
            RectTransform& inner = *child->get<RectTransform>();
            inner.anchoredPosition.x = -inner.anchoredPosition.x;
            const float innerLeft = inner.anchorMin.x;
            inner.anchorMin.x = 1.0f - inner.anchorMax.x;
            inner.anchorMax.x = 1.0f - innerLeft;
            inner.pivot.x = 1.0f - inner.pivot.x;
        }
}

// The control's rectangle as the player sees it: a button's own, the joystick's ring at rest.
Rect TouchLayout::standardRect(const Built& b) const
{
    if (b.restMarker) {
        const glm::vec2 centre = RectTransform::placementOf(*b.restMarker).rect().center();
        return {centre - b.ringSize * 0.5f, centre + b.ringSize * 0.5f};
    }
    return RectTransform::placementOf(*b.object).rect();
}

// Read while the controls stand where the scene put them, before any mirroring or move.
void TouchLayout::measureStandard()
{
    standard_.clear();
    for (const Built& b : built_)
        if (b.object)
            standard_.push_back({b.name, standardRect(b), RectTransform::placementOf(*b.object).rect()});
}

const ControlLayout::Laid* TouchLayout::laidOf(std::string_view name) const
{
    for (std::size_t i = 0; i < standard_.size() && i < laid_.size(); ++i)
        if (standard_[i].name == name)
            return &laid_[i];
    return nullptr;
}

Rect TouchLayout::shownRect(std::string_view name) const
{
    const ControlLayout::Laid* laid = laidOf(name);
    return laid ? laid->shown : Rect{};
}

Rect TouchLayout::freeView() const
{
    const Rect whole{glm::vec2(0.0f), glm::vec2(1.0f)};
    if (!object().activeInHierarchy())
        return whole;
    std::array<Rect, kMostCovers> covers;
    std::size_t count = 0;
    const auto cover = [&](const Rect& r) {
        if (count < covers.size() && r.max.x > r.min.x && r.max.y > r.min.y)
            covers[count++] = r;
    };
    std::size_t i = 0;
    for (const Built& b : built_) {
        if (!b.object)
            continue;
        const Object* parent = b.object->transform().parent();
        if (i < laid_.size() && (b.object->activeInHierarchy() || (parent && parent->activeInHierarchy())))
            cover(laid_[i].shown);
        ++i;
    }
    for (const KeptClear& k : keptClear)
        if (k.widget && k.widget->activeInHierarchy())
            cover(RectTransform::placementOf(*k.widget).rect());
    for (const Ref<Object>& w : covering)
        if (w && w->activeInHierarchy())
            cover(RectTransform::placementOf(*w).rect());

    // The best window's sides lie on the safe area's or on a cover's: for each pair of sides
    // across, the covers that reach between them leave gaps up the screen, each a window.
    const Rect safe = safeRect();
    std::array<float, kMostCovers + 1> lefts{}, rights{};
    std::size_t nLefts = 0, nRights = 0;
    lefts[nLefts++] = safe.min.x;
    rights[nRights++] = safe.max.x;
    for (std::size_t c = 0; c < count; ++c) {
        if (covers[c].max.x > safe.min.x && covers[c].max.x < safe.max.x)
            lefts[nLefts++] = covers[c].max.x;
        if (covers[c].min.x > safe.min.x && covers[c].min.x < safe.max.x)
            rights[nRights++] = covers[c].min.x;
    }
    Rect best = safe;
    float bestScore = -1.0f;
    std::array<glm::vec2, kMostCovers> spans{};
    for (std::size_t l = 0; l < nLefts; ++l)
        for (std::size_t r = 0; r < nRights; ++r) {
            const float left = lefts[l], right = rights[r];
            if (right <= left)
                continue;
            std::size_t nSpans = 0;
            for (std::size_t c = 0; c < count; ++c)
                if (covers[c].min.x < right && covers[c].max.x > left)
                    spans[nSpans++] = {covers[c].min.y, covers[c].max.y};
            std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(nSpans),
                      [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
            float from = safe.min.y;
            const auto window = [&](float to) {
                const float score = std::min(right - left, (to - from) * kPairShape);
                if (score > bestScore) {
                    bestScore = score;
                    best = {{left, from}, {right, to}};
                }
            };
            for (std::size_t k = 0; k < nSpans && from < safe.max.y; ++k) {
                if (spans[k].x > from)
                    window(std::min(spans[k].x, safe.max.y));
                from = std::max(from, spans[k].y);
            }
            if (from < safe.max.y)
                window(safe.max.y);
        }
    const glm::vec2 canvas = canvasSize();
    if (canvas.x <= 0.0f || canvas.y <= 0.0f)
        return whole;
    return {best.min / canvas, best.max / canvas};
}

// Told once: the same controls going back again on the next laying say nothing new.
void TouchLayout::tell(const std::vector<std::string_view>& labels)
{
    const bool news = !labels.empty() && labels != wentBack_;
    wentBack_ = labels;
    if (!news || !notice)
        return;
    notice->text = ControlLayout::wentBackNotice(labels);
    noticeLeft_ = noticeSeconds;
}

void TouchLayout::apply(bool check)
{
    if (!collected_)
        collect();
    laidFor_ = world().input().screenSize();
    laidInsets_ = world().input().safeArea();
    restore();
    measureStandard();
    const ControlLayout::Screen here = screen();
    layout_ = wanted_;
    if (check)
        tell(layout_.fit(here));
    laid_ = layout_.arrange(here);

    // A control the player never moved keeps the scene's anchoring, so it follows the screen's
    // edges on any shape; a moved one keeps its share of the screen.
    std::size_t i = 0;
    for (const Built& b : built_) {
        if (!b.object)
            continue;
        if (layout_.leftHanded())
            mirror(b);
        const Rect& standard = here.controls[i].standard;
        const Rect& target = laid_[i++].shown;
        Object& o = *b.object;
        RectTransform& rt = *o.get<RectTransform>();
        if (!layout_.edited(b.name)) {
            // Kept inside the safe area (a no-op where the scene's place already is).
            rt.setCanvasPosition(rt.canvasPosition() + target.center() - standardRect(b).center());
            continue;
        }
        const float scale = standard.size().x > 0.0f ? target.size().x / standard.size().x : 1.0f;
        // The widget's pivot goes where the control's own centre must land; for the joystick
        // that is the area's centre, the ring's rest offset (scaled) away from the ring.
        const glm::vec2 offset = RectTransform::placementOf(o).rect().center() - standardRect(b).center();
        const glm::vec2 centre = target.center() + offset * scale;
        const Rect within = o.transform().parent() ? RectTransform::placementOf(*o.transform().parent()).rect()
                                                   : Rect{glm::vec2(0.0f), here.canvas};
        const glm::vec2 span = within.size();
        rt.pivot = glm::vec2(0.5f);
        rt.anchoredPosition = glm::vec2(0.0f);
        rt.anchorMin = rt.anchorMax = span.x > 0.0f && span.y > 0.0f ? (centre - within.min) / span : glm::vec2(0.5f);
        o.transform().setLocalScale(b.scale * scale);
    }
    for (const Tint& t : tints_)
        if (t.graphic)
            t.graphic->colour.a = t.alpha * layout_.opacity();
}

} // namespace tb
