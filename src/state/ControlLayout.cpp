/*
 * Places the fight's movable controls on whatever screen it is given, from fractions of the canvas
 * and scales, and turns those places to and from preference text. Places are held unmirrored;
 * `placed` alone makes rectangles of them, applying the scale limits, the mirror and the safe area
 * in that order. `arrange`, `refusal` and `fit` all go through it, so a drop is judged by the
 * rectangles that would be laid. `refusal` tries a move on a copy, while `fit` erases from the
 * layout itself, so a later `save` no longer holds what went back. `decode` checks the text's form
 * but knows no screen, so overlaps in a loaded layout stay until `fit` runs.
 */
#include "state/ControlLayout.hpp"

#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tb {
namespace {

constexpr int kPlaceUnits = 1000; // a centre's stored fraction, in thousandths
constexpr int kScaleUnits = 100;  // a scale, in hundredths
constexpr int kOpacityUnits = 100;

bool overlaps(const Rect& a, const Rect& b)
{
    // Strict on every side, so neighbours that share an edge do not overlap: one ending at x 200
    // and one starting at 200 are apart.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool inside(const Rect& r, const Rect& area)
{
    constexpr float kSlack = 0.5f; // reference units: rounding of a stored place
    return r.min.x >= area.min.x - kSlack && r.min.y >= area.min.y - kSlack && r.max.x <= area.max.x + kSlack &&
           r.max.y <= area.max.y + kSlack;
}

// The rectangle moved, not resized, to lie inside `area` (centred on it when too big).
Rect keptInside(Rect r, const Rect& area)
{
    for (int axis = 0; axis < 2; ++axis) {
        const float size = r.max[axis] - r.min[axis];
        float shift = 0.0f;
        // Size comes first, because a piece longer than the area cannot meet both edges. In an
        // area of 0 to 100, a piece at 90 to 120 moves by -10 to 70 to 100, while one 120 long
        // ends at -10 to 110.
        if (size > area.max[axis] - area.min[axis])
            shift = (area.min[axis] + area.max[axis]) * 0.5f - (r.min[axis] + r.max[axis]) * 0.5f;
        else if (r.min[axis] < area.min[axis])
            shift = area.min[axis] - r.min[axis];
        else if (r.max[axis] > area.max[axis])
            shift = area.max[axis] - r.max[axis];
        r.min[axis] += shift;
        r.max[axis] += shift;
    }
    return r;
}

Rect around(glm::vec2 centre, glm::vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

// The whole field must be one number that fits an int: "", "12x" and a value too large all fail.
bool readInt(std::string_view text, int& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

// Rests on every entry of kControls having a label that is not empty; a control without one would
// be ignored by `place` and dropped by `decode`.
bool ControlLayout::isControl(std::string_view name) { return !labelOf(name).empty(); }

std::string_view ControlLayout::labelOf(std::string_view name)
{
    for (const Named& c : kControls)
        if (c.name == name)
            return c.label;
    return {};
}

// The scale at which the shorter side comes down to kMinSide, held between kMinScale and 1. A side
// of 200 gives 140 / 200 = 0.7; one of 400 gives 0.35, raised to 0.6; one of 100 gives 1.4, cut to
// 1. A side of zero or less has no ratio and answers 1.
float ControlLayout::minScale(glm::vec2 standardSize)
{
    const float side = std::min(standardSize.x, standardSize.y);
    if (side <= 0.0f)
        return 1.0f;
    return std::clamp(kMinSide / side, kMinScale, 1.0f);
}

void ControlLayout::setOpacity(float opacity) { opacity_ = std::clamp(opacity, kMinOpacity, 1.0f); }

void ControlLayout::place(std::string_view name, Place place)
{
    if (!isControl(name))
        return;
    // Stored unmirrored: a drop seen at x 0.8 on a left-handed screen is kept as 0.2, and `placed`
    // flips it back to 0.8. Changing hands therefore leaves the stored places alone.
    if (leftHanded_)
        place.centre.x = 1.0f - place.centre.x;
    place.centre = glm::clamp(place.centre, glm::vec2(0.0f), glm::vec2(1.0f));
    // Only the general limits, as the control's standard size is not known here; `placed` applies
    // that control's own minimum.
    place.scale = std::clamp(place.scale, kMinScale, kMaxScale);
    places_[std::string(name)] = place;
}

void ControlLayout::reset()
{
    places_.clear();
    leftHanded_ = false;
    opacity_ = 1.0f;
}

// A control's rectangles follow one move: the touch area keeps its offset from the face
// (mirrored with it) and grows with it; together they are kept inside the safe area.
ControlLayout::Laid ControlLayout::placed(const Control& control, const Screen& screen) const
{
    const glm::vec2 standardSize = control.standard.size();
    glm::vec2 centre = control.standard.center();
    float scale = 1.0f;
    // Mirrored, a moved control flips across the screen (its place is a share of it), a
    // standard one across the safe area it is anchored in.
    float mirrorLine = screen.safe.min.x + screen.safe.max.x;
    if (const auto it = places_.find(control.name); it != places_.end()) {
        centre = it->second.centre * screen.canvas;
        // `minScale` never exceeds 1, so the clamp's bounds stay in order. A stored 0.6 on a
        // control whose shorter side is 160 is laid at 140 / 160 = 0.875.
        scale = std::clamp(it->second.scale, minScale(standardSize), kMaxScale);
        mirrorLine = screen.canvas.x;
    }
    glm::vec2 touchOffset = control.touch.center() - control.standard.center();
    if (leftHanded_) {
        // With a safe area from 100 to 2000 the line is 2100, so a standard centre at 300 goes to
        // 1800, still 200 from the edge it is nearest. On a canvas 2000 wide a moved centre at 400
        // goes to 1600.
        centre.x = mirrorLine - centre.x;
        touchOffset.x = -touchOffset.x;
    }
    Laid laid{around(centre, standardSize * scale), around(centre + touchOffset * scale, control.touch.size() * scale)};
    // One shift, found from the rectangle that bounds both, moves face and touch area together;
    // shifting each by itself would pull them apart at an edge.
    const Rect both{glm::min(laid.shown.min, laid.touch.min), glm::max(laid.shown.max, laid.touch.max)};
    const glm::vec2 shift = keptInside(both, screen.safe).min - both.min;
    for (Rect* r : {&laid.shown, &laid.touch}) {
        r->min += shift;
        r->max += shift;
    }
    return laid;
}

std::vector<ControlLayout::Laid> ControlLayout::arrange(const Screen& screen) const
{
    std::vector<Laid> laid;
    laid.reserve(screen.controls.size());
    for (const Control& c : screen.controls)
        laid.push_back(placed(c, screen));
    return laid;
}

// Needs `laid` in the order of `screen.controls`, since one index serves both. Other controls are
// tried before the fixed targets and the first hit is named. An empty answer means no clash, so
// what is hit must have a label.
std::string_view ControlLayout::clash(const Screen& screen, const std::vector<Laid>& laid, std::size_t index)
{
    const Rect& mine = laid[index].touch;
    for (std::size_t i = 0; i < laid.size(); ++i)
        if (i != index && overlaps(mine, laid[i].touch))
            return labelOf(screen.controls[i].name);
    for (const Fixed& f : screen.fixed)
        if (overlaps(mine, f.rect))
            return f.label;
    return {};
}

std::string ControlLayout::refusal(const Screen& screen, std::string_view name, Place place) const
{
    const auto& controls = screen.controls;
    const auto moving = std::find_if(controls.begin(), controls.end(), [&](const Control& c) { return c.name == name; });
    if (moving == controls.end())
        return "That is not one of the fight's controls";
    const glm::vec2 standardSize = moving->standard.size();
    // The small tolerance on both limits lets through a scale that reached its limit by float
    // arithmetic.
    if (place.scale < minScale(standardSize) - 1e-3f)
        return std::string(kTooSmall);
    if (place.scale > kMaxScale + 1e-3f)
        return std::string(kTooBig);
    // Tests the face where it was dropped, before `placed` can pull it into the safe area; tested
    // afterwards, a drop past the edge would look fine.
    if (!inside(around(place.centre * screen.canvas, standardSize * place.scale), screen.safe))
        return std::string(kOffScreen);
    // The copy keeps this layout unchanged. `place` takes the mirror out and `arrange` puts it
    // back, so the clash is judged on the screen as the player sees it.
    ControlLayout tried = *this;
    tried.place(name, place);
    const std::string_view covered =
        clash(screen, tried.arrange(screen), static_cast<std::size_t>(moving - controls.begin()));
    return covered.empty() ? std::string() : std::string(kCovers) + std::string(covered);
}

std::vector<std::string_view> ControlLayout::fit(const Screen& screen)
{
    std::vector<bool> sentBack(screen.controls.size(), false);
    // Of two moved controls over each other, the later one goes back (the stick and the
    // strikes come first). Each sent back may land on another moved one: judge again until
    // all fit.
    for (bool changed = true; changed;) {
        changed = false;
        const std::vector<Laid> laid = arrange(screen);
        // Runs from the last control to the first and stops at one erasure, since `laid` is out of
        // date from then on. Only moved controls are judged, so two standard ones over each other
        // stay. Each further pass has one place fewer, so the loop ends.
        for (std::size_t i = screen.controls.size(); i-- > 0 && !changed;) {
            const std::string_view name = screen.controls[i].name;
            if (edited(name) && !clash(screen, laid, i).empty()) {
                places_.erase(places_.find(name));
                sentBack[i] = changed = true;
            }
        }
    }
    std::vector<std::string_view> labels;
    for (std::size_t i = 0; i < sentBack.size(); ++i)
        if (sentBack[i])
            labels.push_back(labelOf(screen.controls[i].name));
    return labels;
}

std::string ControlLayout::wentBackNotice(const std::vector<std::string_view>& labels)
{
    if (labels.empty())
        return {};
    std::string names;
    for (std::string_view label : labels)
        names += (names.empty() ? "" : ", ") + std::string(label);
    return "Your layout did not fit this screen: " + names + " went back";
}

// A centre of 0.25, 0.5 at scale 1.2 is written as "KickButton 250 500 120". The map is sorted by
// name, so equal layouts give equal text.
std::string ControlLayout::encode() const
{
    std::string out;
    for (const auto& [name, p] : places_) {
        if (!out.empty())
            out += ';';
        out += name + ' ' + std::to_string(static_cast<int>(std::lround(p.centre.x * kPlaceUnits))) + ' ' +
               std::to_string(static_cast<int>(std::lround(p.centre.y * kPlaceUnits))) + ' ' +
               std::to_string(static_cast<int>(std::lround(p.scale * kScaleUnits)));
    }
    return out;
}

ControlLayout ControlLayout::decode(std::string_view text)
{
    ControlLayout layout;
    while (!text.empty()) {
        // `find` answers npos when no separator is left, and the minimum turns that into the rest
        // of the text. The same guard below keeps `remove_prefix` within the view, which it
        // requires.
        const std::size_t end = std::min(text.find(';'), text.size());
        std::string_view entry = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));

        std::string_view fields[4];
        std::size_t count = 0;
        while (!entry.empty() && count < 4) {
            const std::size_t space = std::min(entry.find(' '), entry.size());
            fields[count++] = entry.substr(0, space);
            entry.remove_prefix(std::min(space + 1, entry.size()));
        }
        int x = 0, y = 0, scale = 0;
        // Text left in `entry` after four fields means there was a fifth, and the entry is
        // refused. Two spaces in a row make an empty field, which is refused as well.
        if (count != 4 || !entry.empty() || !isControl(fields[0]) || !readInt(fields[1], x) || !readInt(fields[2], y) ||
            !readInt(fields[3], scale))
            continue; // a damaged entry leaves that control standard
        if (x < 0 || x > kPlaceUnits || y < 0 || y > kPlaceUnits)
            continue;
        Place p;
        p.centre = {static_cast<float>(x) / kPlaceUnits, static_cast<float>(y) / kPlaceUnits};
        // A scale out of range is pulled to the limit, whereas a centre out of range has already
        // dropped the entry.
        p.scale = std::clamp(static_cast<float>(scale) / kScaleUnits, kMinScale, kMaxScale);
        // Of two good entries for one name, the later wins.
        layout.places_[std::string(fields[0])] = p;
    }
    return layout;
}

ControlLayout ControlLayout::load(const Preferences& prefs)
{
    ControlLayout layout = decode(prefs.getString(keys::ControlsLayout));
    layout.leftHanded_ = prefs.getInt(keys::ControlsLeftHanded) == keys::ControlsLeftHandedOn;
    const int opacity = prefs.getInt(keys::ControlsOpacity);
    // Zero or less reads as full opacity, not as the faintest. `save` cannot write such a value,
    // as `opacity_` stays at kMinOpacity or above and so is stored as 20 or more.
    layout.opacity_ = opacity <= 0 ? 1.0f
                                   : std::clamp(static_cast<float>(opacity) / kOpacityUnits, kMinOpacity, 1.0f);
    return layout;
}

void ControlLayout::save(Preferences& prefs) const
{
    Preferences::Entry layout;
    layout.key = std::string(keys::ControlsLayout);
    layout.type = Preferences::Entry::Type::String;
    layout.stringValue = encode();
    Preferences::Entry left;
    left.key = std::string(keys::ControlsLeftHanded);
    left.intValue = leftHanded_ ? keys::ControlsLeftHandedOn : keys::ControlsRightHanded;
    Preferences::Entry opacity;
    opacity.key = std::string(keys::ControlsOpacity);
    opacity.intValue = static_cast<int>(std::lround(opacity_ * kOpacityUnits));
    prefs.setBatch({layout, left, opacity});
}

} // namespace tb
