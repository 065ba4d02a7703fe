/*
 * Loads the stored bindings when the scene wakes, puts them in the input map and writes the same
 * bindings into the on-screen texts, so the keys shown match the keys in force. Waking and a later
 * change both go through `use`, which rebuilds the texts from scratch and can therefore run again
 * at any time. A text that is not set is skipped; the bindings still apply.
 */
#include "fight/FightKeys.hpp"

#include "platform/World.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace tb {
namespace {

using Action = KeyBindings::Action;

constexpr std::string_view kHintGap = "   ";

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
    // The gap goes in only once the line has text, so skipped actions leave no leading blanks: "J"
    // and "punch" give "J punch", then "K" and "kick" make it "J punch   K kick".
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

void FightKeys::use(const KeyBindings& bindings)
{
    bindings.apply(world().input());
    if (Text* line = hints.get())
        line->text = hintText(bindings);
    for (const Cap& cap : caps) {
        Text* t = cap.text.get();
        if (!t)
            continue;
        // Cleared first because the loop runs only while the text is empty. The cap then shows the
        // lowest slot that holds a key, or stays blank.
        t->text.clear();
        for (std::size_t slot = 0; slot < KeyBindings::kKeySlots && t->text.empty(); ++slot)
            if (const std::optional<Key> k = bindings.key(cap.action, slot))
                t->text = keyLabel(*k);
    }
}

} // namespace tb
