#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/Text.hpp"
#include "state/KeyBindings.hpp"

#include <vector>

namespace tb {

// The player's keys for the fight: the stored `KeyBindings` go into the input map when the
// fight scene wakes, and the keyboard scheme's hints say the keys as bound: the fight's in two
// lines on a backing, and each exchange button's key cap on the button. The backing is kept
// clear of the buttons wherever the layout puts them: the first spot clear of all of them,
// rising from the bottom, on the left, the right or the middle.
class FightKeys : public Behaviour {
public:
    struct Cap {
        KeyBindings::Action action = KeyBindings::Action::Count;
        Ref<Text> text;
    };
    Ref<Text> hints;
    Ref<Object> hintsBacking;          // holds the hint lines; moved clear of `keptClearOf`
    std::vector<Ref<Object>> keptClearOf; // the buttons shown with the hints
    std::vector<Cap> caps;

    // Puts `bindings` in force at once (the controls screen over a paused fight).
    void use(const KeyBindings& bindings);

    void awake() override;

protected:
    void lateUpdate() override;
};

} // namespace tb
