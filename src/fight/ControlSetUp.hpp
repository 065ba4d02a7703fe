#pragma once

namespace tb {

// The control scheme of the local fighter.
enum class ControlSetUp { Keyboard = 0, Mobile = 1 };

} // namespace tb
