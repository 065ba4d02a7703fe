#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "state/KeyBindings.hpp"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace tb {

class FightKeys;

// The CONTROLS screen's KEYS page: each fight action with its two keys and its gamepad
// button. Tapping one waits for the next key or pad button pressed, which takes its place (a
// key another action holds is swapped, and the page says so; one that is another action's
// only key is refused, and the page waits for another); BACK or the back key while waiting
// leaves the key as it was. RESET brings back the standard keys. Every change is stored
// at once and put in force at once, in the paused fight too.
class KeysEditor : public Behaviour {
public:
    // A key's place on the page: cell action x kSlots + slot, as "Choose" takes it.
    struct Cell {
        KeyBindings::Action action = KeyBindings::Action::Count;
        std::size_t slot = 0;
        Ref<Text> caption;
        Ref<Image> face;
    };
    Ref<Object> page;           // shown while the page is open
    std::vector<Cell> cells;
    Ref<Text> message;          // what to press, or what the last choice swapped
    Ref<FightKeys> fightKeys;   // the paused fight's keys; none in the menu
    glm::vec4 waitingColour{1.0f};
    glm::vec4 cellColour{0.5f};

    static constexpr std::string_view kNoKey = "-";

    static void declare(Operations& ops);
    void OpenKeys();
    void CloseKeys();
    void ResetKeys();
    void Choose(int cell);
    // BACK, and the back key: stops waiting for a key, or else leaves the page.
    void Back();

    bool isOpen() const;
    bool waiting() const { return waiting_ >= 0; }
    const KeyBindings& bindings() const { return bindings_; }

protected:
    void update() override;

private:
    void use(const KeyBindings& bindings);
    void refresh();
    void say(std::string words);

    KeyBindings bindings_;
    int waiting_ = -1; // the cell waiting for a key; -1 none
};

} // namespace tb
