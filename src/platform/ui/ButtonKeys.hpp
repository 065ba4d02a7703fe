#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/Button.hpp"

#include <string>
#include <vector>

namespace tb {

// Named input buttons (keys, a gamepad's buttons) that work on-screen buttons as a finger
// would: a key's press presses its button and its release releases and clicks it. A key
// reaches its button only where a finger tapping the button's middle would, so a hidden
// button or one under a dialog does nothing, and of several buttons on one key the one a
// finger could reach acts; when none can, each of them is refused (Button::onRefused).
// Held keys are released with the behaviour.
class ButtonKeys : public Behaviour {
public:
    struct Binding {
        std::string input; // the input map's button name
        Ref<Button> button;
    };
    std::vector<Binding> bindings;

protected:
    void update() override;
    void onDisable() override;

private:
    bool reachable(const Button& button) const;
    bool actedOn(const std::string& name) const; // a button of this input is held by its key

    std::vector<Ref<Button>> held_; // pressed by a key and not yet released, by binding
};

} // namespace tb
