/*
 * Holds which keys do which action, in keyboard slots and one gamepad slot each, and hands them to
 * the platform's `Input`. A rebind exchanges keys instead of copying them, and is refused when it
 * would take an action's last keyboard key: `leftWithoutKey` tries it on a copy before `bind`
 * makes it. Stored text can break both rules, so `decode` lays it over the defaults, clears
 * repeated keys and lets `giveEveryActionAKey` fill the gaps. Changes to the table reach the
 * game's input only through `apply`.
 */
#include "state/KeyBindings.hpp"

#include "platform/input/Input.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

#include <algorithm>
#include <vector>

namespace tb {
namespace {

// Marks a slot the player left empty. `split` drops empty pieces, so without a visible mark the
// keys after it would move up a slot, and an empty slot would look like a missing field, which
// keeps its default.
constexpr std::string_view kEmptySlot = "-";
constexpr char kEntrySeparator = ';';
constexpr char kFieldSeparator = ' ';

std::size_t indexOf(KeyBindings::Action action) { return static_cast<std::size_t>(action); }

const KeyBindings::Named* namedAction(std::string_view name)
{
    for (const KeyBindings::Named& a : KeyBindings::kActions)
        if (a.name == name)
            return &a;
    return nullptr;
}

// Gamepad buttons go in the pad slot and nowhere else, other keys anywhere but there. The back key
// fits no slot; `apply` gives it to Pause.
bool fitsSlot(Key key, std::size_t slot)
{
    return key != KeyBindings::kBackKey && key != Key::Count &&
           isGamepadButton(key) == (slot == KeyBindings::kPadSlot);
}

// Splits at `separator`, keeping empty pieces out.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(separator), text.size());
        if (end > 0)
            pieces.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return pieces;
}

} // namespace

KeyBindings KeyBindings::defaults()
{
    const Input standard;
    KeyBindings b;
    for (const Named& a : kActions) {
        // The defaults are read from a fresh `Input`, so they are not listed a second time here.
        // An axis action takes the keys of its own side, by the sign of `direction`.
        const std::vector<Key> keys = a.direction == 0 ? standard.buttonKeys(a.input)
                                                       : standard.axisKeys(a.input, a.direction > 0);
        Slots& slots = b.slots_[indexOf(a.action)];
        std::size_t nextKeySlot = 0;
        for (Key k : keys) {
            // The first gamepad button takes the pad slot. A second one fails `fitsSlot` for a
            // keyboard slot and is left out, as are the back key and keys beyond kKeySlots.
            if (isGamepadButton(k) && !slots[kPadSlot])
                slots[kPadSlot] = k;
            else if (fitsSlot(k, 0) && nextKeySlot < kKeySlots)
                slots[nextKeySlot++] = k;
        }
    }
    return b;
}

std::optional<Key> KeyBindings::key(Action action, std::size_t slot) const
{
    if (indexOf(action) >= kActionCount || slot >= kSlots)
        return std::nullopt;
    return slots_[indexOf(action)][slot];
}

// The key's kind outweighs the slot asked for: a gamepad button goes to the pad slot, and a
// keyboard key offered there goes to slot 0. kSlots is the answer for a refusal, which callers
// test with `slot >= kSlots`.
std::size_t KeyBindings::slotFor(std::size_t slot, Key key)
{
    if (slot >= kSlots || key == kBackKey || key == Key::Count)
        return kSlots;
    if (isGamepadButton(key))
        return kPadSlot;
    return slot == kPadSlot ? 0 : slot;
}

// Whoever held `key` gets what this slot held, possibly nothing: with one action on J and another
// on K, giving K to the first leaves the second on J. The slot must come from `slotFor`, so that
// both keys are of one kind and the one handed back fits where it lands.
void KeyBindings::swapIn(Action action, std::size_t slot, Key key)
{
    std::optional<Key>& target = slots_[indexOf(action)][slot];
    const std::optional<Key> given = target;
    for (Slots& slots : slots_)
        for (std::optional<Key>& other : slots)
            if (other == key)
                other = given;
    target = key;
}

bool KeyBindings::hasKeyboardKey(Action action) const
{
    for (std::size_t slot = 0; slot < kKeySlots; ++slot)
        if (key(action, slot))
            return true;
    return false;
}

// The first action this change would leave with no keyboard key. That happens when the target slot
// is empty and `key` is another action's only one, as the exchange then hands nothing back. An
// action that has none already does not count against the change.
std::optional<KeyBindings::Action> KeyBindings::leftWithoutKey(Action action, std::size_t slot, Key key) const
{
    slot = slotFor(slot, key);
    if (indexOf(action) >= kActionCount || slot >= kSlots)
        return std::nullopt;
    KeyBindings changed = *this;
    changed.swapIn(action, slot, key);
    for (const Named& a : kActions)
        if (hasKeyboardKey(a.action) && !changed.hasKeyboardKey(a.action))
            return a.action;
    return std::nullopt;
}

bool KeyBindings::bind(Action action, std::size_t slot, Key key)
{
    slot = slotFor(slot, key);
    if (indexOf(action) >= kActionCount || slot >= kSlots || leftWithoutKey(action, slot, key))
        return false;
    swapIn(action, slot, key);
    return true;
}

void KeyBindings::apply(Input& input) const
{
    const auto keysOf = [&](Action action) {
        std::vector<Key> keys;
        for (const std::optional<Key>& k : slots_[indexOf(action)])
            if (k)
                keys.push_back(*k);
        // Added here because no slot may hold it, so Pause keeps the back key whatever is bound.
        if (action == Action::Pause)
            keys.push_back(kBackKey);
        return keys;
    };
    for (const Named& a : kActions) {
        // An axis is bound once, both sides together, when its negative action comes up; positive
        // actions are passed over. Each negative action in kActions therefore needs a positive one
        // with the same `input`, as the search result is used directly.
        if (a.direction == 0)
            input.bindButton(a.input, keysOf(a.action));
        else if (a.direction < 0) {
            // The axis's positive side is the action of the same input with direction +1.
            const auto positive = std::find_if(kActions.begin(), kActions.end(), [&](const Named& p) {
                return p.input == a.input && p.direction > 0;
            });
            input.bindAxis(a.input, keysOf(a.action), keysOf(positive->action));
        }
    }
}

std::string KeyBindings::keysLabel(Action action) const
{
    std::string label;
    const auto add = [&](Key k) {
        if (!label.empty())
            label += " / ";
        label += keyLabel(k);
    };
    // Only the keyboard slots are told; the gamepad button is not part of this label.
    for (std::size_t slot = 0; slot < kKeySlots; ++slot)
        if (const std::optional<Key> k = key(action, slot))
            add(*k);
    if (action == Action::Pause)
        add(kBackKey);
    return label;
}

std::string KeyBindings::walkLabel() const
{
    static constexpr std::array<Action, 4> kOrder{Action::Up, Action::Left, Action::Down, Action::Right};
    static constexpr std::array<Key, 4> kArrows{Key::Up, Key::Left, Key::Down, Key::Right};
    std::string label;
    for (std::size_t slot = 0; slot < kKeySlots; ++slot) {
        std::vector<std::string_view> words;
        bool arrows = true;
        bool letters = true;
        for (std::size_t i = 0; i < kOrder.size(); ++i) {
            const std::optional<Key> k = key(kOrder[i], slot);
            // An empty slot equals no arrow, so "ARROWS" needs all four directions in place.
            // `letters` looks only at the keys present: labels of one character are run together,
            // as in "WASD", and a longer one puts spaces between them all.
            arrows = arrows && k == kArrows[i];
            if (!k)
                continue;
            words.push_back(keyLabel(*k));
            letters = letters && words.back().size() == 1;
        }
        if (words.empty())
            continue;
        if (!label.empty())
            label += " / ";
        if (arrows) {
            label += "ARROWS";
            continue;
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0 && !letters)
                label += ' ';
            label += words[i];
        }
    }
    return label;
}

std::string KeyBindings::encode() const
{
    std::string out;
    for (const Named& a : kActions) {
        if (!out.empty())
            out += kEntrySeparator;
        out += a.name;
        // Every slot is written, empty or not, because `decode` tells slots by position.
        for (const std::optional<Key>& k : slots_[indexOf(a.action)]) {
            out += kFieldSeparator;
            out += k ? keyName(*k) : kEmptySlot;
        }
    }
    return out;
}

KeyBindings KeyBindings::decode(std::string_view text)
{
    // Starting from the defaults gives an action or slot missing from the text its standard key.
    KeyBindings b = defaults();
    // Marks the slots the text decided, those it left empty included, so that the pass below can
    // put them ahead of the defaults.
    std::array<std::array<bool, kSlots>, kActionCount> stored{};
    for (std::string_view entry : split(text, kEntrySeparator)) {
        const std::vector<std::string_view> fields = split(entry, kFieldSeparator);
        const Named* action = fields.empty() ? nullptr : namedAction(fields.front());
        if (!action)
            continue; // an action this game does not know: from a later version, or damaged
        Slots& slots = b.slots_[indexOf(action->action)];
        for (std::size_t slot = 0; slot < kSlots && slot + 1 < fields.size(); ++slot) {
            const std::string_view field = fields[slot + 1];
            const std::optional<Key> k = keyFromName(field);
            if (field == kEmptySlot)
                slots[slot].reset();
            else if (k && fitsSlot(*k, slot))
                slots[slot] = k;
            else
                continue; // an unknown key, or one that cannot go there: the default stays
            stored[indexOf(action->action)][slot] = true;
        }
    }

    // A key is held once: the stored choices first, in the order of the actions, then the
    // defaults left standing.
    std::vector<Key> taken;
    // If the text gives one action a key that is another's default, the first pass claims it for
    // the stored choice and the second clears the default, even when that action comes earlier.
    for (bool fromStore : {true, false})
        for (std::size_t a = 0; a < kActionCount; ++a)
            for (std::size_t slot = 0; slot < kSlots; ++slot) {
                std::optional<Key>& k = b.slots_[a][slot];
                if (stored[a][slot] != fromStore || !k)
                    continue;
                if (std::find(taken.begin(), taken.end(), *k) != taken.end())
                    k.reset();
                else
                    taken.push_back(*k);
            }
    // Clearing repeats can leave an action without a keyboard key. If that cannot be mended, the
    // whole text is given up for the defaults.
    return b.giveEveryActionAKey() ? b : defaults();
}

// Fills the first keyboard slot of each action that has no keyboard key, in the order of kActions.
// On false the earlier fills remain, so the caller must discard the table.
bool KeyBindings::giveEveryActionAKey()
{
    const KeyBindings standard = defaults();
    // The action holding `k` at a keyboard slot: its index, or kActionCount for none.
    const auto holderOf = [&](Key k) {
        for (std::size_t a = 0; a < kActionCount; ++a)
            for (std::size_t slot = 0; slot < kKeySlots; ++slot)
                if (slots_[a][slot] == k)
                    return a;
        return kActionCount;
    };
    const auto firstFree = [&](const std::vector<Key>& keys) {
        const auto free = std::find_if(keys.begin(), keys.end(), [&](Key k) { return holderOf(k) == kActionCount; });
        return free == keys.end() ? std::optional<Key>() : std::optional<Key>(*free);
    };
    // The last resort: the default keyboard keys of all actions, of which the first that nobody
    // holds is taken.
    std::vector<Key> everyDefault;
    for (const Named& other : kActions)
        for (std::size_t slot = 0; slot < kKeySlots; ++slot)
            if (const std::optional<Key> k = standard.key(other.action, slot))
                everyDefault.push_back(*k);
    for (const Named& a : kActions) {
        if (hasKeyboardKey(a.action))
            continue;
        std::optional<Key>& empty = slots_[indexOf(a.action)][0];
        std::vector<Key> own;
        for (std::size_t slot = 0; slot < kKeySlots; ++slot)
            if (const std::optional<Key> k = standard.key(a.action, slot))
                own.push_back(*k);
        // Its own default key: free, or from an action that keeps another; else any default
        // key nobody holds.
        empty = firstFree(own);
        for (std::size_t i = 0; i < own.size() && !empty; ++i) {
            // No default key of this action was free, or `empty` would be set, so each has a
            // holder and the index is valid.
            const std::size_t holder = holderOf(own[i]);
            Slots& theirs = slots_[holder];
            if (!theirs[0] || !theirs[1])
                continue; // the holder's only key
            // The holder gives the key up before it is assigned here, so it is held once, and the
            // holder still has its other key.
            for (std::size_t at = 0; at < kKeySlots; ++at)
                if (theirs[at] == own[i])
                    theirs[at].reset();
            empty = own[i];
        }
        if (!empty)
            empty = firstFree(everyDefault);
        if (!empty)
            return false;
    }
    return true;
}

// The text goes through `decode`, so repeated keys and actions without a key are settled before
// the table is used.
KeyBindings KeyBindings::load(const Preferences& prefs) { return decode(prefs.getString(keys::ControlsKeys)); }

void KeyBindings::save(Preferences& prefs) const { prefs.setString(keys::ControlsKeys, encode()); }

} // namespace tb
