#pragma once

namespace tb {

class Scene;

// The first scene of the build: the privacy notice on the first run, then the splash with
// its progress bar, the advertising start-up, and on to the main menu.
void buildSplash(Scene& scene);

} // namespace tb
