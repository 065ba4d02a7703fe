#pragma once

namespace tb {

class Scene;

// "Modes Selection": Easy, Medium or Hard, the stored one marked, then on to the levels.
void buildModesSelection(Scene& scene);

} // namespace tb
