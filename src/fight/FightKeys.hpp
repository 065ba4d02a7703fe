#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/Text.hpp"
#include "state/KeyBindings.hpp"

#include <vector>

namespace tb {

// The player's keys for the fight: the stored `KeyBindings` go into the input map when the
// fight scene wakes, and the keyboard scheme's hints say the keys as bound: the fight's in two
// lines, and each exchange button's key cap beside it.
class FightKeys : public Behaviour {
public:
    struct Cap {
        KeyBindings::Action action = KeyBindings::Action::Count;
        Ref<Text> text;
    };
    Ref<Text> hints;
    std::vector<Cap> caps;

    // Puts `bindings` in force at once (the controls screen over a paused fight).
    void use(const KeyBindings& bindings);

    void awake() override;
};

} // namespace tb
