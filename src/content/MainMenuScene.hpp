#pragma once

namespace tb {

class Scene;
struct LinkSettings;

// "MainMenu": play, wrestlers and modes, coins, the settings and exit dialogs, and the
// outside links.
void buildMainMenu(Scene& scene);
void buildMainMenu(Scene& scene, const LinkSettings& links);

} // namespace tb
