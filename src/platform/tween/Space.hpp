#pragma once

namespace tb {

// Whether a motion's values are relative to the object's parent (local) or to the world.
enum class Space { Local, World };

} // namespace tb
