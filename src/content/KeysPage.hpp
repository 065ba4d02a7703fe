#pragma once

#include "content/UiKit.hpp"

namespace tb {

class KeysEditor;

// The CONTROLS screen's KEYS page over `parent` (the screen's backdrop), hidden until its
// editor's "OpenKeys": the fight's actions in two columns, each with its two keys and its
// pad button as buttons that wait for a new one.
KeysEditor& buildKeysPage(ui::Kit& kit, Object& parent);

} // namespace tb
