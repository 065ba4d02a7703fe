#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/PointerHandler.hpp"

#include <string>

namespace tb {

class ControlsEditor;

// One control of the CONTROLS screen's preview, as the player's finger takes it: hands the
// press, drag and release that land on it (through the pointer-event relay on its object)
// to the editor, named after the fight control it stands for.
class ControlHandle : public Behaviour, public PointerHandler {
public:
    Ref<ControlsEditor> editor;
    std::string control; // the fight control's object name, "PunchButton"

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
};

} // namespace tb
