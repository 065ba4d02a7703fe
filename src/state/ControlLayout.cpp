/*
 * Keeps the player's arrangement of the fight controls and turns it into rectangles for the
 * current canvas. Moved controls are held as right-handed screen fractions and scales; mirroring
 * is undone when a place is stored and applied again when it is arranged. A proposed move is
 * tested on a copy of the layout through that same path, so the check sees what would be drawn.
 * Stored text is parsed entry by entry, and bad entries are skipped.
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
    // Strict comparisons, so controls that only touch along an edge do not overlap.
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
        // Each axis is settled alone: in an area from 0 to 100, a span of 90 to 120 shifts by -20
        // to 70 to 100.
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

bool readInt(std::string_view text, int& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must use up the whole text, so "12a" and an empty field both fail.
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

bool ControlLayout::isControl(std::string_view name) { return !labelOf(name).empty(); }

std::string_view ControlLayout::labelOf(std::string_view name)
{
    for (const Named& c : kControls)
        if (c.name == name)
            return c.label;
    return {};
}

float ControlLayout::minScale(glm::vec2 standardSize)
{
    const float side = std::min(standardSize.x, standardSize.y);
    if (side <= 0.0f)
        return 1.0f;
    // A side of 200 may shrink to 140 / 200 = 0.7; a side of 400 stops at kMinScale, and a side of
    // 100 stays at 1.
    return std::clamp(kMinSide / side, kMinScale, 1.0f);
}

void ControlLayout::setOpacity(float opacity) { opacity_ = std::clamp(opacity, kMinOpacity, 1.0f); }

void ControlLayout::place(std::string_view name, Place place)
{
    if (!isControl(name))
        return;
    // The place comes as seen on the mirrored screen and is stored unmirrored: 0.2 across becomes
    // 0.8, which placed() flips back. Changing hands therefore needs no rewriting of places_.
    if (leftHanded_)
        place.centre.x = 1.0f - place.centre.x;
    place.centre = glm::clamp(place.centre, glm::vec2(0.0f), glm::vec2(1.0f));
    // The standard size is not known here, so the limit that depends on it is applied in placed().
    place.scale = std::clamp(place.scale, kMinScale, kMaxScale);
    places_[std::string(name)] = place;
}

void ControlLayout::reset()
{
    places_.clear();
    leftHanded_ = false;
    opacity_ = 1.0f;
}

Rect ControlLayout::placed(const Control& control, glm::vec2 canvas, const Rect& safe) const
{
    const glm::vec2 standardSize = control.standard.size();
    glm::vec2 centre = control.standard.center();
    glm::vec2 size = standardSize;
    if (const auto it = places_.find(control.name); it != places_.end()) {
        centre = it->second.centre * canvas;
        size = standardSize * std::clamp(it->second.scale, minScale(standardSize), kMaxScale);
    }
    if (leftHanded_)
        centre.x = canvas.x - centre.x;
    return keptInside(around(centre, size), safe);
}

std::vector<Rect> ControlLayout::arrange(const std::vector<Control>& controls, glm::vec2 canvas, const Rect& safe) const
{
    std::vector<Rect> rects;
    rects.reserve(controls.size());
    for (const Control& c : controls)
        rects.push_back(placed(c, canvas, safe));
    return rects;
}

std::string ControlLayout::refusal(const std::vector<Control>& controls, glm::vec2 canvas, const Rect& safe,
                                   std::string_view name, Place place) const
{
    const auto moving = std::find_if(controls.begin(), controls.end(), [&](const Control& c) { return c.name == name; });
    if (moving == controls.end())
        return "That is not one of the fight's controls";
    const glm::vec2 standardSize = moving->standard.size();
    // The small tolerance lets a scale lying on the limit pass despite float rounding.
    if (place.scale < minScale(standardSize) - 1e-3f)
        return std::string(kTooSmall);
    if (place.scale > kMaxScale + 1e-3f)
        return std::string(kTooBig);
    // Not mirrored, because the place is already where the player sees it.
    const Rect wanted = around(place.centre * canvas, standardSize * place.scale);
    if (!inside(wanted, safe))
        return std::string(kOffScreen);
    ControlLayout tried = *this;
    tried.place(name, place);
    const std::vector<Rect> rects = tried.arrange(controls, canvas, safe);
    // arrange keeps the order given, so an index into controls also finds its rectangle.
    const Rect& mine = rects[static_cast<std::size_t>(moving - controls.begin())];
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].name != name && overlaps(mine, rects[i]))
            return std::string(kCovers) + std::string(labelOf(controls[i].name));
    return {};
}

std::string ControlLayout::encode() const
{
    std::string out;
    for (const auto& [name, p] : places_) {
        if (!out.empty())
            out += ';';
        // A PunchButton at 0.85 across and 0.2 up, scaled 1.25, is written as "PunchButton 850 200
        // 125".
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
        // With no further ';' the find gives npos, which the minimum turns into the rest of the
        // text.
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
        // A fifth field leaves something in entry and so rejects it as surely as a missing one.
        if (count != 4 || !entry.empty() || !isControl(fields[0]) || !readInt(fields[1], x) || !readInt(fields[2], y) ||
            !readInt(fields[3], scale))
            continue; // a damaged entry leaves that control standard
        if (x < 0 || x > kPlaceUnits || y < 0 || y > kPlaceUnits)
            continue;
        Place p;
        p.centre = {static_cast<float>(x) / kPlaceUnits, static_cast<float>(y) / kPlaceUnits};
        // An odd scale is pulled into range, whereas a centre off the screen drops the entry.
        p.scale = std::clamp(static_cast<float>(scale) / kScaleUnits, kMinScale, kMaxScale);
        layout.places_[std::string(fields[0])] = p;
    }
    return layout;
}

ControlLayout ControlLayout::load(const Preferences& prefs)
{
    ControlLayout layout = decode(prefs.getString(keys::ControlsLayout));
    layout.leftHanded_ = prefs.getInt(keys::ControlsLeftHanded) == keys::ControlsLeftHandedOn;
    const int opacity = prefs.getInt(keys::ControlsOpacity);
    // Zero or less means full opacity; save writes no such value, as opacity_ stays at kMinOpacity
    // or above.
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
    // One batch for all three keys, so that the places and the handedness are written together.
    prefs.setBatch({layout, left, opacity});
}

} // namespace tb
