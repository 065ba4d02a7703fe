/*
 * Puts the player's key bindings into the input map and writes them into the hint lines and the
 * key caps. awake() loads the stored bindings and passes them to use(), which can be called again
 * later with new ones. Separately, lateUpdate() searches each frame for a place where the hints'
 * backing does not cover the listed buttons.
 */
#include "fight/FightKeys.hpp"

#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace tb {
namespace {

using Action = KeyBindings::Action;

constexpr std::string_view kHintGap = "   ";
constexpr float kHintsMargin = 24.0f; // reference units from the safe area's edges and from the buttons
constexpr float kHintsRise = 40.0f;   // reference units between the spots tried, bottom up
constexpr float kHintsHighest = 0.5f; // of the canvas's height: the hints stay in the lower half

// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The hints' two lines: the walk and the strikes and guards, then the exchanges and pause.
constexpr std::array<std::pair<Action, std::string_view>, 4> kFirstLine{
    {{Action::Punch, "punch"}, {Action::Kick, "kick"}, {Action::Block, "block"}, {Action::Dodge, "dodge"}}};
constexpr std::array<std::pair<Action, std::string_view>, 5> kSecondLine{{{Action::Combo, "combo"},
                                                                          {Action::Throw, "throw"},
                                                                          {Action::Hammer, "hammer"},
                                                                          {Action::Partner, "partner"},
                                                                          {Action::Pause, "pause"}}};

void addHint(std::string& line, const std::string& keys, std::string_view verb)
{
    if (keys.empty())
        return; // an action with no key of its own says nothing
    if (!line.empty())
        line += kHintGap;
    line += keys;
    line += ' ';
    line += verb;
}

std::string hintText(const KeyBindings& b)
{
    std::string first;
    addHint(first, b.walkLabel(), "walk");
    for (const auto& [action, verb] : kFirstLine)
        addHint(first, b.keysLabel(action), verb);
    std::string second;
    for (const auto& [action, verb] : kSecondLine)
        addHint(second, b.keysLabel(action), verb);
    return first + '\n' + second;
}

} // namespace

void FightKeys::awake() { use(KeyBindings::load(world().prefs())); }

// After every control has been laid this frame.
void FightKeys::lateUpdate()
{
    Object* backing = hintsBacking.get();
    if (!backing || !backing->activeInHierarchy())
        return;
    RectTransform* rt = backing->get<RectTransform>();
    if (!rt)
        return;
    const Input& device = world().input();
    const Rect safe = Canvas::safeRect(device.screenSize(), device.safeArea());
    const glm::vec2 size = RectTransform::placementOf(*backing).rect().size();
    // Each button is grown by the margin before the test: one whose left edge is at 500 keeps
    // hints beside it from reaching past 476. Empty references are skipped.
    const auto clear = [&](const Rect& spot) {
        for (const Ref<Object>& b : keptClearOf)
            if (b) {
                Rect keep = RectTransform::placementOf(*b).rect();
                keep.min -= glm::vec2(kHintsMargin);
                keep.max += glm::vec2(kHintsMargin);
                if (overlaps(spot, keep))
                    return false;
            }
        return true;
    };
    // The order is the preference: at each height the left is tried first, then the right, then
    // the middle, before the search rises.
    const float lefts[] = {safe.min.x + kHintsMargin, safe.max.x - kHintsMargin - size.x,
                           (safe.min.x + safe.max.x - size.x) * 0.5f};
    // The highest bottom edge that keeps the backing's top within the lower half of the safe area.
    // With a safe area from 0 to 1080 and a backing 100 high it is 440, so the bottoms tried are
    // 24, 64 and so on up to 424.
    const float highest = safe.min.y + (safe.max.y - safe.min.y) * kHintsHighest - size.y;
    // This bottom left spot is also the fallback when no place is clear, or when the backing is
    // too tall for any to be tried.
    glm::vec2 spot{lefts[0], safe.min.y + kHintsMargin};
    bool found = false;
    for (float bottom = spot.y; bottom <= highest && !found; bottom += kHintsRise)
        for (float left : lefts)
            if (!found && clear({{left, bottom}, glm::vec2(left, bottom) + size})) {
                spot = {left, bottom};
                found = true;
            }
    // spot is the lower left corner, and adding size times pivot gives the pivot's point: a 400 by
    // 100 backing at (24, 24) with a centred pivot goes to (224, 74).
    rt->setCanvasPosition(spot + size * rt->pivot);
}

void FightKeys::use(const KeyBindings& bindings)
{
    bindings.apply(world().input());
    if (Text* line = hints.get())
        line->text = hintText(bindings);
    for (const Cap& cap : caps) {
        Text* t = cap.text.get();
        if (!t)
            continue;
        t->text.clear();
        // The cap has room for one key, so the first slot that gives a label wins. An action with
        // no key leaves the cap empty, since the old text was cleared above.
        for (std::size_t slot = 0; slot < KeyBindings::kKeySlots && t->text.empty(); ++slot)
            if (const std::optional<Key> k = bindings.key(cap.action, slot))
                t->text = keyLabel(*k);
    }
}

} // namespace tb
