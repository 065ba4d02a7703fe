#pragma once

#include "platform/Behaviour.hpp"
#include "platform/ui/Text.hpp"

namespace tb {

class Preferences;

// The settings' 3D detail button: each press steps "RenderScale" on through automatic, 100 %,
// 75 % and 50 % and back; its caption shows the stored choice.
class RenderScaleSwitch : public Behaviour {
public:
    Ref<Text> caption;

    static void declare(Operations& ops);
    void Next();

    // The stored choice: one of keys::RenderScales, or automatic for an absent, unreadable
    // or unknown value.
    static int stored(const Preferences& prefs);

protected:
    void start() override;

private:
    void show();
};

} // namespace tb
