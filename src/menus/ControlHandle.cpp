/*
 * Passes each pointer event straight on to the editor, which tells fingers apart by pointer id;
 * without an editor, events are dropped.
 */
#include "menus/ControlHandle.hpp"

#include "menus/ControlsEditor.hpp"

namespace tb {

void ControlHandle::onPointerDown(const PointerEvent& e)
{
    if (editor)
        editor->grab(control, e);
}

void ControlHandle::onDrag(const PointerEvent& e)
{
    if (editor)
        editor->drag(e);
}

void ControlHandle::onPointerUp(const PointerEvent& e)
{
    if (editor)
        editor->letGo(e);
}

} // namespace tb
