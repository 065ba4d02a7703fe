#pragma once

#include "platform/Behaviour.hpp"
#include "platform/ui/Image.hpp"

#include <glm/glm.hpp>

#include <string>

namespace tb {

// The look of an On/Off pair of the settings: the side the stored switch reads is lit in its
// own colour, the other one dim. It reads the store every frame, so it follows a change made
// by its buttons or by anyone else from the frame it is shown.
class SettingSwitch : public Behaviour {
public:
    std::string key;   // a string key that reads "On" or "Off"
    bool onUnlessOff = false; // the switch is on while the key is absent (the coach)
    Ref<Image> onFace; // the On button's face
    Ref<Image> offFace;
    glm::vec4 onColour{1.0f};   // On, when the switch is on
    glm::vec4 offColour{1.0f};  // Off, when it is off
    glm::vec4 idleColour{0.5f}; // the side not chosen

protected:
    void update() override;
};

} // namespace tb
