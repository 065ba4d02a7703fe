/*
 * Waits for one key press on behalf of a chosen cell and turns it into a changed set of bindings.
 * Choose stores the cell's index in waiting_, and update then scans the keys each frame until one
 * is accepted or Back or CloseKeys clears the wait. An accepted key and a reset both go through
 * use, which stores the bindings, puts them in force and redraws the cells. The cells are drawn
 * from bindings_ and waiting_, so both must be set before refresh runs.
 */
#include "menus/KeysEditor.hpp"

#include "fight/FightKeys.hpp"
#include "platform/World.hpp"
#include "platform/input/Input.hpp"

#include <optional>

namespace tb {
namespace {

constexpr std::string_view kWaitingCaption = "PRESS...";

std::string_view actionLabel(KeyBindings::Action action)
{
    // The enum value is the index, so kActions must keep the order of the enum.
    return KeyBindings::kActions[static_cast<std::size_t>(action)].label;
}

// Where an action other than `mine` holds `key`, if one does.
struct Holder {
    KeyBindings::Action action;
    std::size_t slot;
};
// Skips both slots of `mine`, so a key moved between an action's own two slots reports no holder.
std::optional<Holder> holderOf(const KeyBindings& b, Key key, KeyBindings::Action mine)
{
    for (const KeyBindings::Named& a : KeyBindings::kActions)
        for (std::size_t slot = 0; slot < KeyBindings::kSlots; ++slot)
            if (a.action != mine && b.key(a.action, slot) == key)
                return Holder{a.action, slot};
    return std::nullopt;
}

} // namespace

void KeysEditor::declare(Operations& ops)
{
    ops.on("OpenKeys", &KeysEditor::OpenKeys);
    ops.on("CloseKeys", &KeysEditor::CloseKeys);
    ops.on("ResetKeys", &KeysEditor::ResetKeys);
    ops.on("Choose", &KeysEditor::Choose);
    ops.on("Back", &KeysEditor::Back);
}

bool KeysEditor::isOpen() const { return page && page->activeSelf(); }

void KeysEditor::OpenKeys()
{
    if (!page)
        return;
    page->setActive(true);
    waiting_ = -1;
    bindings_ = KeyBindings::load(world().prefs());
    say("Tap a key to change it, then press the new key or pad button");
    refresh();
}

// Nothing is saved here, since use has already stored each change.
void KeysEditor::CloseKeys()
{
    waiting_ = -1;
    if (page)
        page->setActive(false);
}

void KeysEditor::ResetKeys()
{
    waiting_ = -1;
    use(KeyBindings::defaults());
    say("The standard keys are back");
}

void KeysEditor::Choose(int cell)
{
    // The negative test comes first: cast to size_t, -1 would become a huge index.
    if (!isOpen() || cell < 0 || static_cast<std::size_t>(cell) >= cells.size())
        return;
    waiting_ = cell;
    const Cell& c = cells[static_cast<std::size_t>(cell)];
    say("Press the new key for " + std::string(actionLabel(c.action)) + "  (ESC keeps it)");
    refresh();
}

void KeysEditor::Back()
{
    if (!waiting()) {
        CloseKeys();
        return;
    }
    waiting_ = -1;
    say("");
    refresh();
}

void KeysEditor::update()
{
    if (!isOpen() || !waiting())
        return;
    const Input& input = world().input();
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        if (k == KeyBindings::kBackKey || !input.getKeyDown(k))
            continue;
        const Cell& c = cells[static_cast<std::size_t>(waiting_)];
        const std::string pressed(keyLabel(k));
        // Still waiting: another key may do.
        if (const std::optional<KeyBindings::Action> keyless = bindings_.leftWithoutKey(c.action, c.slot, k)) {
            say(pressed + " is " + std::string(actionLabel(*keyless)) + "'s only key: press another for " +
                std::string(actionLabel(c.action)) + "  (ESC keeps it)");
            return;
        }
        KeyBindings changed = bindings_;
        // Looked up in the old bindings, because after bind the key belongs to the waiting action.
        // The same slot is read again from `changed` below: if it now holds a key the message says
        // the other action takes it, and if it is empty, that the action lost its key.
        const std::optional<Holder> holder = holderOf(bindings_, k, c.action);
        if (!changed.bind(c.action, c.slot, k))
            continue;
        // Cleared before use, whose refresh would otherwise still draw this cell as waiting.
        waiting_ = -1;
        std::string words = pressed + " is " + std::string(actionLabel(c.action));
        if (holder) {
            const std::string other(actionLabel(holder->action));
            const std::optional<Key> taken = changed.key(holder->action, holder->slot);
            words += taken ? "; " + other + " takes " + std::string(keyLabel(*taken)) : ", no longer " + other;
        }
        say(std::move(words));
        use(changed);
        return;
    }
}

void KeysEditor::use(const KeyBindings& bindings)
{
    bindings_ = bindings;
    bindings_.save(world().prefs());
    // With a fight present the keys go through it; otherwise they are applied straight to the
    // input.
    if (FightKeys* fight = fightKeys.get())
        fight->use(bindings_);
    else
        bindings_.apply(world().input());
    refresh();
}

void KeysEditor::refresh()
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        // With waiting_ at -1 no index matches, so every cell shows its key, or kNoKey for an
        // empty slot.
        const bool isWaiting = static_cast<int>(i) == waiting_;
        if (Text* t = c.caption.get()) {
            const std::optional<Key> k = bindings_.key(c.action, c.slot);
            t->text = isWaiting ? std::string(kWaitingCaption) : k ? std::string(keyLabel(*k)) : std::string(kNoKey);
        }
        if (Image* face = c.face.get())
            face->colour = isWaiting ? waitingColour : cellColour;
    }
}

void KeysEditor::say(std::string words)
{
    if (message)
        message->text = std::move(words);
}

} // namespace tb
